/*
 * Helpers shared by the editing dialogs: key-spelling steps, where the respelling warning is
 * placed, the per-kind insert templates and the MIDI port slot names.
 */
#include "app/editor/edit_dialogs.h"

#include <algorithm>

#include "midi/devices/kv_midi.h"
#include "midi/devices/midi_manager.h"
#include "notation/files/text/item_text_copy.h"

namespace kvt {

namespace {
constexpr int kScreenMargin = 10;
}  // namespace

int KeySpellingSteps(int keyPreference) {
  switch (keyPreference) {
    case kKeyFavorFlats: return -1;
    case kKeyFavorSharps: return 1;
    default: return 0;
  }
}

QPoint PlaceRespellWarning(const QRect& screen, const QSize& dialog, const QRect& caret) {
  int x = screen.left() + (screen.width() - dialog.width()) / 2;
  const bool caretInLowerHalf = caret.center().y() > screen.center().y();
  int y = caretInLowerHalf ? caret.top() - dialog.height() : caret.bottom() + 1;
  // The margins win over the caret: a dialog never leaves the screen.
  const int right = screen.right() + 1 - kScreenMargin - dialog.width();
  // QRect's right and bottom are inclusive, hence the +1. On a 1920x1080 screen a 400x200 dialog
  // may start at most at x 1510, y 870. A lower-half caret with top 890 puts it at 760, 690.
  const int bottom = screen.bottom() + 1 - kScreenMargin - dialog.height();
  x = std::max(screen.left() + kScreenMargin, std::min(x, right));
  y = std::max(screen.top() + kScreenMargin, std::min(y, bottom));
  return {x, y};
}

const TNotatedItem* TInsertTemplates::Get(int kind) const {
  if (kind < 0 || kind >= kItemTypeCount) return nullptr;
  return items[static_cast<size_t>(kind)].get();
}

// Replaces the earlier template of that kind, which frees it and invalidates any pointer Get
// returned for it. An item of a kind outside the table is dropped.
void TInsertTemplates::Keep(const TNotatedItem& item) {
  const int kind = item.GetType();
  if (kind < 0 || kind >= kItemTypeCount) return;
  items[static_cast<size_t>(kind)] = CloneItem(item);
}

std::vector<std::string> TEditDialogs::PortSlots() const {
  std::vector<std::string> names = portSlotNames ? portSlotNames() : std::vector<std::string>();
  // Pads the list to kMidiPorts with the unavailable name, or cuts extra names, so every port has
  // a slot.
  names.resize(kMidiPorts, kUnavailablePortName);
  for (std::string& name : names)
    if (name.empty()) name = kUnavailablePortName;
  return names;
}

std::string TEditDialogs::PortDeviceName(int port) const {
  if (port < 0 || port >= kMidiPorts) return std::string();
  std::string name = PortSlots()[size_t(port)];
  return name == kUnavailablePortName ? std::string() : name;
}

}  // namespace kvt
