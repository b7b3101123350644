// TScoreDrawInfo: drawing a system, its staff labels, and the questions the page renderer
// asks of a laid-out system.
#include <algorithm>
#include <cstdint>
#include <string>

#include "draw/items/item_color.h"
#include "draw/layout/fonts_sizing_scope.h"
#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_drawing.h"
#include "draw/mul_div.h"
#include "draw/music_fonts.h"
#include "notation/items/item_cast.h"
#include "notation/items/staff_sizer.h"
#include "notation/staff/music_staff.h"

namespace kvt {

namespace {
// Background colour index that Draw sets, only in edit and view modes.
constexpr int kEditorBackground = 2;
}  // namespace

// Draws every staff in use except collapsed ones after the first (slot 0 is drawn even when
// collapsed), then draws the drawnLast staff after all others so that it paints over its
// neighbours. That last staff is drawn even when collapsed, and a drawnLast outside 0..inUse-1
// changes nothing.
void TScoreDrawInfo::Draw(int spanRight, int leftX, int yOffset, int drawnLast) {
  TMusicFonts& f = *fonts;
  f.SetColorIndex(kColorInk);
  if (drawMode == kDrawModeEdit || drawMode == kDrawModeView)
    f.SetBackgroundColorIndex(kEditorBackground);
  // Every staff is drawn over the same horizontal span, from leftX to spanRight.
  const TDrawSpan span{leftX, spanRight};
  for (int i = 0; i < inUse; ++i) {
    if (i == drawnLast) continue;
    if (i > 0 && GetStack(i).collapsed) continue;
    DrawStaff(*this, i, span, leftX, yOffset);
  }
  if (drawnLast >= 0 && drawnLast < inUse) DrawStaff(*this, drawnLast, span, leftX, yOffset);
}

// Gives an empty string both when the slot has no layout and when its layout has no label.
std::u16string TScoreDrawInfo::GetStaffLabel(int i) const {
  const TStaffDrawInfo* layout = GetStaffDrawInfo(i);
  const char16_t* label = layout ? layout->GetStaffLabel() : nullptr;
  return label ? std::u16string(label) : std::u16string();
}

// Scans the group that starts at first, stopping at the next staff that starts a group, and
// returns the first non-empty label of a staff that is not collapsed. For example, with slots 2–4
// in one group, 2 collapsed and 3 labelled, the label of 3 is returned; with no such label the
// result is empty.
std::u16string TScoreDrawInfo::GetGroupLabel(int first) const {
  for (int k = first; k < inUse; ++k) {
    if (k > first && GetStack(k).startsGroup) break;
    if (!GetStack(k).collapsed) {
      std::u16string label = GetStaffLabel(k);
      if (!label.empty()) return label;
    }
  }
  return {};
}

void TScoreDrawInfo::DrawStaffLabels(int x, int yOffset, int labelWidth) {
  TMusicFonts& f = *fonts;
  // The draw lambda moves the staff origin to each label's y, so the origin is restored after the
  // loop.
  const int savedOrigin = f.GetStaffOrigin();
  const int step = GetStepHeight();
  auto draw = [&](int i, const std::u16string& label, int64_t y) {
    f.SetColorIndex(StaffColorIndex(GetStaffDrawInfo(i)->GetStaff()->GetColor(), ShowsHiddenItems(),
                                    activeStaff == i));
    // y is summed in 64 bits and clamped into int range before it becomes the origin.
    f.SetStaffOrigin(static_cast<int>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)));
    const int width = f.GetTextWidthW(kTextSlotBold, label);
    // Centres the label in labelWidth: with labelWidth 100 and a label 40 wide, it starts at x +
    // 30.
    f.DrawTextW(kTextSlotBold, 0, x + (labelWidth - width) / 2, 0.0f, label);
  };
  for (int i = 0; i < inUse; ++i) {
    const TStackedStaff& stack = GetStack(i);
    if (!stack.startsGroup) continue;
    // A brace run whose groups all carry one label shows it once, between its outer lines.
    if ((stack.braceBits & kJoinedToNext) != 0 && (stack.braceBits & kJoinedToPrevious) == 0) {
      // last runs to the final staff joined by the brace, then on to the end of that staff's
      // group.
      int last = i;
      while (last + 1 < inUse && (GetStack(last).braceBits & kJoinedToNext) != 0) ++last;
      while (last + 1 < inUse && !GetStack(last + 1).startsGroup) ++last;
      std::u16string shared;
      bool same = true;
      int groups = 0;
      for (int k = i; k <= last && same; ++k) {
        if (!GetStack(k).startsGroup || GetStack(k).empty) continue;
        const std::u16string label = GetGroupLabel(k);
        // A single empty or differing label sets same to false, which also stops the loop.
        same = !label.empty() && (groups == 0 || label == shared);
        shared = label;
        ++groups;
      }
      // A shared label needs at least two labelled groups; otherwise the run falls through to
      // labelling its first group on its own.
      if (same && groups > 1) {
        const int64_t top = static_cast<int64_t>(GetStack(i).originY) +
                            GetStaffDrawInfo(i)->GetStaff()->GetTopLinePosition() * step;
        const int64_t bottom = static_cast<int64_t>(GetStack(last).originY) +
                               GetStaffDrawInfo(last)->GetStaff()->GetBottomLinePosition() * step;
        // The shared label is centred between the top line of the run's first staff and the bottom
        // line of its last.
        draw(i, shared, yOffset + (top + bottom) / 2);
        // The loop's increment then resumes at the staff after the run.
        i = last;
        continue;
      }
    }
    if (stack.empty) continue;
    const std::u16string label = GetGroupLabel(i);
    if (!label.empty()) draw(i, label, static_cast<int64_t>(yOffset) + stack.originY);
  }
  f.SetStaffOrigin(savedOrigin);
}

// A bracket is 2/3 of a unit and a brace is 2 units. The result is the wider of the kinds present,
// plus one bracket when any staff carries both: with a unit of 30 that gives 20, 60 or 80.
int TScoreDrawInfo::GetBracketWidth() const {
  const int unit = metrics.UnitWidth();
  const int bracket = MulDiv(2, unit, 3);
  const int brace = 2 * unit;
  bool anyBracket = false, anyBrace = false, both = false;
  for (int i = 0; i < inUse; ++i) {
    const TStackedStaff& s = GetStack(i);
    anyBracket |= s.bracketBits != 0;
    anyBrace |= s.braceBits != 0;
    both |= s.bracketBits != 0 && s.braceBits != 0;
  }
  int width = std::max(anyBracket ? bracket : 0, anyBrace ? brace : 0);
  if (both) width += bracket;
  return width;
}

// Measures each staff's label in the bold text slot. With braceRoom, a braced staff's label gets 4
// extra spaces and the widest label 3 more.
int TScoreDrawInfo::GetStaffLabelWidth(bool braceRoom, bool fullNames) const {
  TFontsSizingScope sizing(*fonts);
  const int space = metrics.Space();
  int widest = 0;
  for (int i = 0; i < inUse; ++i) {
    const TMusicStaff& staff = *GetStaffDrawInfo(i)->GetStaff();
    int width = fonts->GetTextWidthW(kTextSlotBold, staff.GetLabel(fullNames));
    if (braceRoom && GetStack(i).braceBits != 0) width += 4 * space;
    widest = std::max(widest, width);
  }
  return braceRoom ? widest + 3 * space : widest;
}

bool TScoreDrawInfo::NeedsSystemLine() const {
  // More than one lined group, or any bracket, needs a line joining the system.
  if (stacking.linedGroups > 1) return true;
  for (int i = 0; i < inUse; ++i)
    if (GetStack(i).bracketBits != 0) return true;
  return false;
}

// Looks in the first staff, from position 1, for a new-system sizer that asks for a new page and
// was not inserted automatically.
bool TScoreDrawInfo::StartsWithNewPage() const {
  const TStaffDrawInfo* layout = GetStaffDrawInfo(0);
  if (!layout) return false;
  int64_t time = 0;
  for (int n = 1; n < layout->GetDrawPosCount(); ++n) {
    const TStaffDrawPos& pos = *layout->PositionAt(n);
    const auto* sizer = ItemAs<TStaffSizer>(layout->GetStaff()->GetItem(pos.GetItemIndex()));
    if (sizer && !pos.IsAutoInsert() && sizer->GetStyle() == kSizerNewSystem && sizer->IsNewPage())
      return true;
    time += pos.GetTimeSlots();
    // The first bar line after some time has passed ends the search, because the system's opening
    // is behind it.
    if (pos.GetKind() == kDrawBarLine && time > 0) return false;
  }
  return false;
}

}  // namespace kvt
