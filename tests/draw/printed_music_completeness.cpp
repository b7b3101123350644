#include "tests/draw/printed_music_completeness.h"

#include <algorithm>

#include "notation/items/bar_line_data.h"
#include "notation/items/item_cast.h"
#include "notation/items/notated_item.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "utils/bool_array.h"

namespace kvt {

namespace printed_music {

void TallyPrintedItems(const TSystem& system, int number, TPrintedItems& printed) {
  for (const TRecordedOp* op : system.ops) {
    const TDrawnSource& source = op->source;
    if (source.staff < 0 || source.item < 0) continue;
    std::map<std::pair<int, int>, std::vector<int>>* tally = nullptr;
    if (source.part == TDrawnPart::kNote || source.part == TDrawnPart::kMultiBarRest)
      tally = &printed.notes;
    else if (source.part == TDrawnPart::kBarLine)
      tally = &printed.bars;
    if (!tally) continue;
    std::vector<int>& systems = (*tally)[{source.staff, source.item}];
    if (systems.empty() || systems.back() != number) systems.push_back(number);
  }
}

}  // namespace printed_music

namespace {

constexpr size_t kDescribedMisses = 6;

enum class TPrintedKind { kNone, kNote, kMultiBarRest, kBar };

// What the score shows of an item on any system, and so must find printed.
TPrintedKind ShownKind(const TMusicStaff& staff, int index) {
  const TNotatedItem& item = *staff.GetItem(index);
  const int visibility = item.GetVisibility();
  const bool always = visibility == kVisDefault || visibility == kVisAlways;
  switch (item.GetType()) {
    case kItemNote:
    case kItemRest:
    case kItemChord:
    case kItemRestChord: return always ? TPrintedKind::kNote : TPrintedKind::kNone;
    // Shown as one rest or bar by bar, as the system has it: printed either way.
    case kItemMultiBarRest:
      return visibility == kVisNever ? TPrintedKind::kNone : TPrintedKind::kMultiBarRest;
    case kItemBarLine:
      // A staff's first bar line opens it and is never drawn.
      if (index == 0) return TPrintedKind::kNone;
      if (visibility == kVisAlways || (visibility == kVisDefault && staff.GetLines() > 0))
        return TPrintedKind::kBar;
      return TPrintedKind::kNone;
    default: return TPrintedKind::kNone;
  }
}

bool OneAfterAnother(const std::vector<int>& systems) {
  for (size_t i = 1; i < systems.size(); ++i)
    if (systems[i] != systems[i - 1] + 1) return false;
  return true;
}

std::string SystemsText(const std::vector<int>& systems) {
  std::string text;
  for (size_t i = 0; i < systems.size(); ++i)
    text += (i == 0 ? "" : i + 1 == systems.size() ? " and " : ", ") + std::to_string(systems[i]);
  return text;
}

}  // namespace

std::vector<std::string> CheckEveryItemPrinted(const TPrintedMusicCheck& check,
                                               const TMusicScore& score,
                                               const TKVBoolArray& staves) {
  static const std::vector<int> kNowhere;
  std::vector<std::string> faults;
  int missed = 0, chosen = 0;
  const TMusicStaff* above = nullptr;
  for (int s = 0; s < score.GetStaffCount() && s < staves.GetBitCount(); ++s) {
    if (!staves.Get(s)) continue;
    if (++chosen > 64) break;  // a page holds the first 64 chosen staves
    const TMusicStaff& staff = *score.GetStaff(s);
    // A staff layered under the one above shares that staff's bar lines, which it draws.
    const bool layeredUnder = above && score.GetAllowLayering() && above->GetLayerWithNext();
    above = &staff;
    // The last system that shows the staff's music, where its closing bar belongs.
    int lastMusic = 0;
    for (auto it = check.printed.notes.lower_bound({s, 0});
         it != check.printed.notes.end() && it->first.first == s; ++it)
      if (!it->second.empty()) lastMusic = std::max(lastMusic, it->second.back());
    for (int i = 0; i <= staff.GetLastIndex(); ++i) {
      const TNotatedItem& item = *staff.GetItem(i);
      const TPrintedKind kind = ShownKind(staff, i);
      if (kind == TPrintedKind::kNone || (kind == TPrintedKind::kBar && layeredUnder)) continue;
      const auto& tally = kind == TPrintedKind::kBar ? check.printed.bars : check.printed.notes;
      const auto found = tally.find({s, i});
      const std::vector<int>& systems = found == tally.end() ? kNowhere : found->second;
      bool once = systems.size() == 1;
      if (kind == TPrintedKind::kMultiBarRest) once = !systems.empty() && OneAfterAnother(systems);
      if (kind == TPrintedKind::kBar && systems.size() == 2 && OneAfterAnother(systems)) {
        const auto* bar = ItemAs<TBarLineData>(&item);
        once = bar && bar->IsOpening();
      }
      // A system that ends inside a bar closes with a bar line that stands for the staff's
      // last item: the closing bar is printed where the music ends, and nowhere after.
      if (kind == TPrintedKind::kBar && i == staff.GetLastIndex() && lastMusic > 0)
        once = std::find(systems.begin(), systems.end(), lastMusic) != systems.end() &&
               systems.back() == lastMusic;
      if (once) continue;
      if (++missed > static_cast<int>(kDescribedMisses)) continue;
      TRecordedOp named;
      named.source = {s, i, TDrawnPart::kNone};
      const std::string what =
          "staff " + std::to_string(s + 1) + ": " + printed_music::DrawnBy(named, score);
      faults.push_back(systems.empty() ? what + " is not printed"
                                       : what + " is printed in systems " + SystemsText(systems));
    }
  }
  if (missed > static_cast<int>(kDescribedMisses))
    faults.push_back(std::to_string(missed - kDescribedMisses) +
                     " more notes, rests or bar lines not printed, or printed again");
  return faults;
}

}  // namespace kvt
