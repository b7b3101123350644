/*
 * Keeps the frame's toolbars and dock stations, builds toolbars from their saved records, and
 * answers the toolbar commands. Make adds each toolbar to the vector, renumbers the command ids by
 * position and then applies a record read as hex text from the "Toolbars" section. Forget removes
 * a toolbar from every station and renumbers again. The command table calls ToggleByCommand and
 * the enabler for the id range, and calls RefreshButtons on each refresh; the main window's hide
 * and show events drive the floating frames.
 */
#include "tools/toolbar_list.h"

#include <QEvent>

#include "tools/command_table.h"
#include "tools/dock_station.h"
#include "tools/toolbar.h"
#include "tools/toolbar_button_gadget.h"
#include "tools/toolbar_gadgets.h"
#include "tools/window_placement.h"
#include "utils/profile_hex.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace kvt {

namespace {

// Maps an edge to its slot in the stations array (left, top, right, bottom); any value that is not
// left, right or bottom goes to slot 1, the top station.
size_t StationSlot(uint16_t edge) {
  switch (SingleEdgeBit(edge)) {
    case TBRS_ALIGN_LEFT: return 0;
    case TBRS_ALIGN_RIGHT: return 2;
    case TBRS_ALIGN_BOTTOM: return 3;
    default: return 1;
  }
}

}  // namespace

TToolbarList::TToolbarList(QMainWindow& frame, TKey settings, TCommandTable& commands)
    : frame(frame), settings(std::move(settings)), commands(commands) {
  for (uint16_t edge : {TBRS_ALIGN_LEFT, TBRS_ALIGN_TOP, TBRS_ALIGN_RIGHT, TBRS_ALIGN_BOTTOM})
    stations[StationSlot(edge)] = std::make_unique<TDockStation>(frame, edge);
  commands.RegisterRange(
      kFirstToolbarCommand, kLastToolbarCommand, [this](int32_t id) { ToggleByCommand(id); },
      [this](TCommandEnabler& ce) {
        // The enabler enables only ids that have a toolbar now, so with 3 toolbars only ids
        // 20310..20312 are enabled, and it checks those whose toolbar is not hidden.
        const int index = ce.Id() - kFirstToolbarCommand;
        ce.Enable(index < static_cast<int>(toolbars.size()));
        if (index < static_cast<int>(toolbars.size()))
          ce.SetCheck(toolbars[index]->IsHidden() ? kUnchecked : kChecked);
      });
  commands.AddRefreshHook(this, [this] { RefreshButtons(); });
  frame.installEventFilter(this);
}

bool TToolbarList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &frame && (event->type() == QEvent::Hide || event->type() == QEvent::Show)) {
    // A floating frame left on screen would keep the program running after its main window
    // closed; it keeps its toolbar's style and comes back with the main window.
    if (event->type() == QEvent::Hide) {
      for (TToolbar* toolbar : toolbars)
        if (toolbar->Frame() != nullptr) toolbar->Frame()->hide();
    } else {
      // Once the main window is on the screen, so that the frames stand over it and not under.
      QTimer::singleShot(0, this, [this] {
        // The main window may be hidden again before the timer fires; the frames then stay hidden.
        if (!frame.isVisible()) return;
        for (TToolbar* toolbar : toolbars)
          if (toolbar->Frame() != nullptr && toolbar->IsFloating()) toolbar->Frame()->ShowOnTop();
      });
    }
  }
  return QObject::eventFilter(watched, event);
}

void TToolbarList::RefreshButtons() {
  for (TToolbar* toolbar : toolbars)
    for (QWidget* gadget : toolbar->Gadgets().Gadgets())
      if (auto* button = dynamic_cast<TToolbarButtonGadget*>(gadget)) button->Refresh();
}

TToolbarList::~TToolbarList() {
  commands.Unregister(kFirstToolbarCommand);
  // Each toolbar saves its place and leaves the list as it goes.
  while (!toolbars.empty()) delete toolbars.back();
}

TDockStation& TToolbarList::Station(uint16_t edge) { return *stations[StationSlot(edge)]; }

TKey TToolbarList::ToolbarsKey(TKey::TAccess access) const {
  return TKey(settings, kToolbarsSection, access);
}

TToolbar* TToolbarList::Add(const QString& title, uint16_t style, bool rowStart) {
  return Make(title, style, rowStart, std::nullopt);
}

TToolbar* TToolbarList::AddNew(const QString& title, uint16_t style, bool rowStart) {
  QPoint at = FrameScreenRect().topLeft();
  if (QWidget* client = frame.centralWidget(); client != nullptr && client->isVisible())
    at = client->mapToGlobal(QPoint(0, 0));
  // A little inside, so the new frame reads as the program's own and not as part of an edge.
  return Make(title, style, rowStart, at + QPoint(4 * kBorderUnit, 4 * kBorderUnit));
}

TToolbar* TToolbarList::Make(const QString& title, uint16_t style, bool rowStart,
                             std::optional<QPoint> floatAt) {
  // Refused at 90 toolbars, since toolbar i takes id 20310 + i and the range ends at 20399.
  if (static_cast<int>(toolbars.size()) >= kMaxToolbars) return nullptr;
  // A style with no align bit is docked at the top.
  if ((style & TBRS_ALIGN_ANY) == 0) style |= TBRS_ALIGN_TOP;
  auto* toolbar = new TToolbar(*this, title, style, rowStart);
  toolbars.push_back(toolbar);
  // The new toolbar gets id 20310 + its index before its record is applied.
  Renumber();
  if (floatAt) toolbar->SetFloatPosition(*floatAt);

  const TKey key = ToolbarsKey(TKey::kRead);
  const std::string stored = key.QueryString(nullptr, title.toUtf8().constData());
  // The value is hex text; more than the read limit is not a record of ours.
  std::vector<uint8_t> bytes(std::min(stored.size() / 2, kToolbarRecordReadLimit));
  // The record is decoded only when the text has an even length of at most twice the read limit.
  // For example, 10 characters give 5 bytes and pass, while 11 characters also give 5 bytes but
  // fail the length check. Longer text caps the vector at the limit and fails the same way, and
  // empty text gives no bytes.
  if (!bytes.empty() && stored.size() == bytes.size() * 2 &&
      DecodeProfileHex(stored, bytes.data(), bytes.size())) {
    const QRect screen = ScreenRect();
    // DecodeToolbarRecord gets the screen size along with the bytes; a record it refuses leaves
    // the style and float position set by Make.
    if (auto record =
            DecodeToolbarRecord(bytes.data(), bytes.size(), screen.width(), screen.height()))
      toolbar->ApplyRecord(*record);
  }
  // Applies the final style, whether from the record or from the caller, passing false as the
  // second argument.
  toolbar->SetStyle(toolbar->Style(), false);
  return toolbar;
}

void TToolbarList::Forget(TToolbar* toolbar) {
  for (auto& station : stations) station->Forget(*toolbar);
  toolbars.erase(std::remove(toolbars.begin(), toolbars.end(), toolbar), toolbars.end());
  // Renumbering closes the gap: removing the second of three toolbars makes the former third one
  // answer to 20311.
  Renumber();
}

void TToolbarList::Renumber() {
  for (size_t i = 0; i < toolbars.size(); ++i)
    toolbars[i]->SetCommandId(kFirstToolbarCommand + static_cast<int32_t>(i));
}

int TToolbarList::FindByTitle(const QString& title) const {
  for (size_t i = 0; i < toolbars.size(); ++i)
    if (toolbars[i]->Title() == title) return static_cast<int>(i);
  return -1;
}

bool TToolbarList::ToggleByCommand(int32_t id) {
  // Ids in range that have no toolbar still return true, so the command counts as handled.
  if (id < kFirstToolbarCommand || id > kLastToolbarCommand) return false;
  const size_t index = static_cast<size_t>(id - kFirstToolbarCommand);
  if (index < toolbars.size()) {
    TToolbar& toolbar = *toolbars[index];
    // XOR flips only the hidden bit and keeps the dock edge and the other bits.
    toolbar.SetStyle(static_cast<uint16_t>(toolbar.Style() ^ TBRS_HIDDEN), true);
  }
  return true;
}

bool TToolbarList::LocateButton(int32_t id, QRect& rect, QPoint& menuPoint, bool hot) {
  TToolbarButtonGadget* found = nullptr;
  TToolbar* holder = nullptr;
  const QPoint mouse = QCursor::pos();
  for (TToolbar* toolbar : toolbars) {
    if (toolbar->IsHidden() || !toolbar->isVisible()) continue;
    for (QWidget* gadget : toolbar->Gadgets().Gadgets()) {
      auto* button = dynamic_cast<TToolbarButtonGadget*>(gadget);
      if (button == nullptr || button->CommandId() != id || !button->isVisible()) continue;
      const QRect r(button->mapToGlobal(QPoint(0, 0)), button->size());
      // The first visible match is kept unless a later one contains the cursor; when several
      // contain it, the last one wins.
      if (found == nullptr || r.contains(mouse)) {
        found = button;
        holder = toolbar;
      }
    }
  }
  if (found == nullptr) return false;
  rect = QRect(found->mapToGlobal(QPoint(0, 0)), found->size());
  // For a button at (100, 50) sized 24 x 22, a floating, top or bottom toolbar opens the menu
  // below at (100, 72); a toolbar docked left or right opens it to the right at (124, 50).
  const bool below =
      holder->IsFloating() || (holder->Style() & (TBRS_ALIGN_TOP | TBRS_ALIGN_BOTTOM)) != 0;
  menuPoint = below ? QPoint(rect.left(), rect.top() + rect.height())
                    : QPoint(rect.left() + rect.width(), rect.top());
  if (hot) {
    // A synthetic enter event one pixel inside the button makes it draw as if under the mouse.
    QEnterEvent enter(QPointF(1, 1), QPointF(rect.topLeft() + QPoint(1, 1)),
                      QPointF(rect.topLeft() + QPoint(1, 1)));
    QApplication::sendEvent(found, &enter);
  }
  return true;
}

bool TToolbarList::IsCommandPair(int32_t id1, int32_t id2) const {
  for (const TToolbar* toolbar : toolbars) {
    const auto& gadgets = toolbar->Gadgets().Gadgets();
    // Only neighbours in the same toolbar count; a separator between two buttons breaks the pair,
    // since it is no button gadget.
    for (size_t i = 0; i + 1 < gadgets.size(); ++i) {
      auto* first = dynamic_cast<TToolbarButtonGadget*>(gadgets[i]);
      auto* second = dynamic_cast<TToolbarButtonGadget*>(gadgets[i + 1]);
      if (first && second && first->CommandId() == id1 && second->CommandId() == id2) return true;
    }
  }
  return false;
}

bool TToolbarList::DeleteSavedLayout() { return settings.DeleteSubKey(kToolbarsSection); }

bool TToolbarList::IsFrameEnabled() const { return frame.isEnabled(); }

QRect TToolbarList::FrameScreenRect() const {
  // The area inside the frame that the stations and the central widget share: the frame's
  // client area without its menu and status bars.
  QRect r(frame.mapToGlobal(QPoint(0, 0)), frame.size());
  if (QWidget* menu = frame.menuWidget(); menu && menu->isVisible())
    r.setTop(menu->mapToGlobal(QPoint(0, menu->height())).y());
  if (auto* status = frame.findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
      status && status->isVisible())
    r.setBottom(status->mapToGlobal(QPoint(0, 0)).y() - 1);
  return r;
}

int TToolbarList::RunContextMenu(const QPoint& globalPos, QMenu** shown) {
  QMenu menu;
  for (TToolbar* toolbar : toolbars) {
    QAction* item = menu.addAction(toolbar->Title());
    item->setData(toolbar->CommandId());
    item->setCheckable(true);
    item->setChecked(!toolbar->IsHidden());
  }
  // The first toolbar's button size decides which size item is checked; with no toolbars the
  // default size is used.
  const int size = toolbars.empty() ? kDefaultButtonSize : toolbars.front()->ButtonSize();
  if (contextMenu) {
    menu.addSeparator();
    for (QAction* action : contextMenu->actions()) {
      QAction* copy = menu.addAction(action->text());
      if (action->isSeparator()) copy->setSeparator(true);
      copy->setData(action->data());
      // An item is checked when its id equals the button size divided by 6, so size 24 checks item
      // 4; items with id 0 or less are never checked.
      if (action->data().toInt() == size / 6 && action->data().toInt() >= 1) {
        copy->setCheckable(true);
        copy->setChecked(true);
      }
    }
  }
  // The pointer names a menu on the stack, so it is valid only while exec runs and is reset to
  // null afterwards.
  if (shown != nullptr) *shown = &menu;
  QAction* chosen = menu.exec(globalPos);
  if (shown != nullptr) *shown = nullptr;
  // Closing the menu without a choice returns 0.
  return chosen != nullptr ? chosen->data().toInt() : 0;
}

void TToolbarList::ContextMenuChoice(int id) {
  // Ids from 20310 up and the customize command are posted to the command table; ids 1..20 set
  // every toolbar's button size to id x 6, so 4 gives 24. Other ids do nothing.
  if (id > kFirstToolbarCommand - 1 || id == kCustomizeToolbarsCommand) {
    commands.Post(id);
  } else if (id >= 1 && id <= 20) {
    for (TToolbar* toolbar : toolbars) toolbar->SetButtonSize(id * 6);
  }
}

}  // namespace kvt
