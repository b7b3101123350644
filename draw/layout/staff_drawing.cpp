#include "draw/layout/staff_drawing.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "draw/items/item_color.h"
#include "draw/items/other_item_drawing.h"
#include "draw/layout/beam_layout.h"
#include "draw/layout/group_openings.h"
#include "draw/layout/hairpin_drawing.h"
#include "draw/layout/lyric_band.h"
#include "draw/layout/score_draw_info.h"
#include "draw/layout/slur_layout.h"
#include "draw/layout/staff_item_site.h"
#include "draw/layout/staff_prepare.h"
#include "draw/layout/tuplet_brackets.h"
#include "draw/music_fonts.h"
#include "notation/index/rel_ntn_idx.h"
#include "notation/items/bar_line_data.h"
#include "notation/items/item_cast.h"
#include "notation/items/song_note.h"
#include "notation/items/staff_sizer.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"

namespace kvt {

namespace {

bool IsSongNotePosition(const TStaffDrawPos& pos) {
  return pos.GetKind() == kDrawNote || pos.GetKind() == kDrawGraceNote;
}

// The frame that layered staves share as layers of one staff: the first staff of the group
// draws it, the layers below draw only their own music over it.
bool IsSharedFramePosition(const TStaffDrawPos& pos) {
  switch (pos.GetKind()) {
    case kDrawBarLine:
    case kDrawMultiBarRestContinuation:
    case kDrawClef:
    case kDrawKey:
    case kDrawTimeSig: return true;
    default: return false;
  }
}

// The times of the bar lines that a layer leaves undrawn inside a multi-bar rest it prints as one
// bar: a layer below that plays there draws them.
std::vector<int64_t> BarTimesInsideRests(const TStaffDrawInfo& layout) {
  std::vector<int64_t> times;
  int64_t time = 0;
  for (int n = 0; n < layout.GetDrawPosCount(); ++n) {
    const TStaffDrawPos& pos = *layout.PositionAt(n);
    if (pos.GetKind() == kDrawMultiBarRestContinuation && pos.IsHidden()) times.push_back(time);
    time += pos.GetTimeSlots();
  }
  return times;
}

TDrawnPart DrawnPartOf(const TStaffDrawPos& pos, const TNotatedItem& item) {
  switch (pos.GetKind()) {
    case kDrawBarLine:
    case kDrawMultiBarRestContinuation: return TDrawnPart::kBarLine;
    case kDrawNote:
    case kDrawGraceNote: return TDrawnPart::kNote;
    case kDrawMultiBarRest: return TDrawnPart::kMultiBarRest;
    case kDrawClef:
    case kDrawKey:
    case kDrawTimeSig: return TDrawnPart::kSignature;
    default: break;
  }
  if (item.IsExpressionClass()) return TDrawnPart::kExpression;
  if (item.GetType() == kItemEnding) return TDrawnPart::kEnding;
  if (item.GetType() == kItemUserObject) return TDrawnPart::kUserObject;
  return TDrawnPart::kOtherItem;
}

int BarRightEdge(TMusicFonts& fonts, const TMusicStaff& staff, const TStaffDrawPos& bar, int x) {
  const auto* item = ItemAs<TBarLineData>(staff.GetItem(bar.GetItemIndex()));
  return x + fonts.GetBarLineWidth(item ? item->GetStyle() : kBarSingle);
}

void DrawLines(TScoreDrawInfo& score, int slot, int x0, int x1) {
  const TStackedStaff& stack = score.GetStack(slot);
  const TMusicStaff* staff = score.GetStaffDrawInfo(slot)->GetStaff();
  if (stack.collapsed || staff->GetLines() <= 0 || x1 <= x0) return;
  TDeviceContext* dc = score.Fonts().DrawingContext();
  TDrawnSource lines = dc ? dc->DrawnSource() : TDrawnSource{};
  lines.part = TDrawnPart::kStaffLines;
  const TDrawnSourceScope source(dc, lines);
  score.Fonts().DrawStaffLines(x0, x1, staff->GetLines(), false);
}

void DrawStaffLineSegments(TScoreDrawInfo& score, int slot, const TDrawSpan& span, int leftX,
                           int yOffset) {
  TStaffDrawInfo& layout = *score.GetStaffDrawInfo(slot);
  TMusicFonts& fonts = score.Fonts();
  const TMusicStaff& staff = *layout.GetStaff();
  int64_t x = leftX;
  int64_t segmentStart = leftX;
  const TStaffDrawPos* previous = nullptr;
  int64_t previousX = leftX;
  for (int n = 0; n < layout.GetDrawPosCount(); ++n) {
    const TStaffDrawPos& pos = *layout.PositionAt(n);
    if (n > 0 && pos.GetKind() == kDrawGap && !pos.IsHidden() && pos.GetWidth() > 0) {
      int64_t end = x;
      if (previous && previous->GetKind() == kDrawBarLine)
        end = BarRightEdge(fonts, staff, *previous, static_cast<int>(previousX));
      DrawLines(score, slot, static_cast<int>(segmentStart), static_cast<int>(end));
      segmentStart = x + pos.GetWidth();
      const auto* sizer = ItemAs<TStaffSizer>(staff.GetItem(pos.GetItemIndex()));
      if (slot == 0 && sizer && sizer->HasSystemConnections())
        DrawSystemStart(score, static_cast<int>(segmentStart), yOffset);
    }
    previous = &pos;
    previousX = x;
    x += pos.GetWidth();
    if (pos.GetKind() == kDrawBarLine && previousX > span.right) break;
  }
  DrawLines(score, slot, static_cast<int>(segmentStart), static_cast<int>(x));
}

}  // namespace

void DrawSystemStart(TScoreDrawInfo& score, int x, int yOffset) {
  if (score.GetDrawMode() == kDrawModeStaffOnly || score.GetStaffCount() == 0) return;
  TMusicFonts& fonts = score.Fonts();
  // The system's own marks belong to no staff.
  const TDrawnSourceScope system(fonts.DrawingContext(), {});
  const int savedColor = fonts.GetColorIndex();
  const int savedOrigin = fonts.GetStaffOrigin();
  fonts.SetColorIndex(kColorInk);
  fonts.SetStaffOrigin(0);
  const int step = score.GetStepHeight();
  auto topLine = [&](int i) {
    return yOffset + score.GetStack(i).originY +
           score.GetStaffDrawInfo(i)->GetStaff()->GetTopLinePosition() * step;
  };
  auto bottomLine = [&](int i) {
    return yOffset + score.GetStack(i).originY +
           score.GetStaffDrawInfo(i)->GetStaff()->GetBottomLinePosition() * step;
  };
  bool drewJoin = false;
  // Bracket and brace runs: staves joined to the next continue a run.
  for (int kind = 0; kind < 2; ++kind) {
    int runStart = -1;
    for (int i = 0; i < score.GetStaffCount(); ++i) {
      const TStackedStaff& s = score.GetStack(i);
      const uint8_t bits = kind == 0 ? s.bracketBits : s.braceBits;
      if (runStart < 0 && (bits & kJoinedToNext) != 0) runStart = i;
      const bool endsRun =
          runStart >= 0 && (bits & kJoinedToNext) == 0 && (bits & kJoinedToPrevious) != 0;
      if (!endsRun) continue;
      // The run reaches only the staves the system shows: one whose music has ended leaves
      // no lines to join. A brace joins two staves at least; a bracket may mark one.
      int top = -1, bottom = -1, shown = 0;
      for (int k = runStart; k <= i; ++k) {
        if (score.GetStack(k).collapsed) continue;
        if (top < 0) top = k;
        bottom = k;
        ++shown;
      }
      if (kind == 0 && shown >= 1) {
        fonts.DrawBracket(x, topLine(top), bottomLine(bottom));
        drewJoin = true;
      } else if (kind == 1 && shown >= 2) {
        const bool heavier =
            (score.GetStack(runStart).bracketBits & (kJoinedToNext | kJoinedToPrevious)) != 0;
        fonts.DrawBrace(x, topLine(top), bottomLine(bottom), heavier);
        drewJoin = true;
      }
      runStart = -1;
    }
  }
  // The system's line joins the groups it shows: a system left with one staff has none.
  const int first = score.GetStacking().firstLinedStaff;
  // A layer that ended leaves its group shown by the layer that goes on.
  int last = -1, shownGroups = 0, group = -1, lastShownGroup = -1;
  for (int i = 0; i < score.GetStaffCount(); ++i) {
    if (score.GetStack(i).startsGroup) ++group;
    if (score.GetStaffDrawInfo(i)->GetStaff()->GetLines() == 0 || score.GetStack(i).collapsed)
      continue;
    if (group != lastShownGroup) ++shownGroups;
    lastShownGroup = group;
    last = i;
  }
  if (last >= 0 && (shownGroups > 1 || drewJoin))
    fonts.DrawBarStroke(x, topLine(first), bottomLine(last));
  const TMusicScore* music = score.GetScore();
  // The bars are counted on the first staff the system shows: one whose music has ended is
  // left out of it.
  int counted = 0;
  while (counted + 1 < score.GetStaffCount() && score.GetStack(counted).collapsed) ++counted;
  const TStaffDrawInfo* firstLayout = score.GetStaffDrawInfo(counted);
  if (music && music->GetBarNumbers() != 0 && firstLayout) {
    // The bars completed before the system: one less than the counter of its first bar line.
    int completed = 0;
    for (int n = 1; n < firstLayout->GetDrawPosCount(); ++n) {
      const TStaffDrawPos& pos = *firstLayout->PositionAt(n);
      const bool restBar = pos.GetKind() == kDrawMultiBarRest;
      if ((pos.GetKind() != kDrawBarLine || IsCarriedOpeningBar(pos, firstLayout->GetStaff())) &&
          !restBar)
        continue;
      // A system that starts inside a multi-bar rest: its counter is the bar inside the rest.
      // A page prints a rest that began before as one from there, a position of the item's own
      // kind, so the bar comes from where the system started.
      const TLayoutStart& start = firstLayout->GetLayoutStart();
      const int barInRest = !restBar                                ? 0
                            : pos.IsAutoInsert()                    ? pos.GetMultiBarRestBar()
                            : start.itemIndex == pos.GetItemIndex() ? start.restBar
                                                                    : 0;
      if (barInRest > 0) {
        TRelNtnIdx at(firstLayout->GetStaff());
        at.SeekPosition({pos.GetItemIndex(), barInRest});
        completed = at.GetBarCount(false) - 1;
      } else if (pos.GetCounter() == 0 && !pos.IsAutoInsert() && pos.GetItemIndex() > 0) {
        // A bar line that closes no bar of its own (the staff's last bar line before its
        // closing one) has no counter: the bars before it count.
        completed = TRelNtnIdx(firstLayout->GetStaff(), pos.GetItemIndex()).GetBarCount(false) - 1;
      } else {
        completed = pos.GetCounter() - 1;
      }
      break;
    }
    // A starting bar near the integer limit counts on past it.
    const int64_t number = int64_t{std::max(completed, 0)} + music->GetStartingBar();
    if (number > 1) {
      fonts.SetStaffOrigin(topLine(first));
      fonts.DrawBarNumber(x, -5.0f, music->GetBarNumbers(), number);
    }
  }
  fonts.SetStaffOrigin(savedOrigin);
  fonts.SetColorIndex(savedColor);
}

void DrawStaff(TScoreDrawInfo& score, int slot, const TDrawSpan& span, int leftX, int yOffset) {
  TStaffDrawInfo* layout = score.GetStaffDrawInfo(slot);
  if (!layout || !layout->GetStaff()) return;
  TMusicFonts& fonts = score.Fonts();
  TDeviceContext* dc = fonts.DrawingContext();
  const int staffIndex = layout->GetStaffIndex() >= 0 ? layout->GetStaffIndex() : slot;
  const TStackedStaff& stack = score.GetStack(slot);
  fonts.SetStaffOrigin(yOffset + stack.originY);
  const bool active = score.GetActiveStaff() == slot;
  const int staffColor =
      StaffColorIndex(layout->GetStaff()->GetColor(), score.ShowsHiddenItems(), active);
  fonts.SetColorIndex(staffColor);
  if (slot == 0 && (score.IsPageOutput() || leftX > 0)) DrawSystemStart(score, leftX, yOffset);
  const TDrawnSourceScope staffSource(dc, {staffIndex, -1, TDrawnPart::kStaff});
  fonts.SetStaffOrigin(yOffset + stack.originY);
  fonts.SetColorIndex(staffColor);
  DrawStaffLineSegments(score, slot, span, leftX, yOffset);
  if (stack.collapsed) return;
  PrepareForDrawing(score, slot, leftX);
  fonts.SetColorIndex(staffColor);
  DrawSlurs(fonts, *layout, span.left, span.right);
  fonts.SetColorIndex(staffColor);
  if (score.GetDrawMode() != kDrawModeStaffOnly) {
    const TDrawnPartScope lyricSource(dc, TDrawnPart::kLyric);
    DrawLyrics(score, slot, span, leftX);
  }

  TStaffItemSite site(score, *layout);
  const TMusicStaff& staff = *layout->GetStaff();
  const int count = layout->GetDrawPosCount() - (score.GetDrawMode() == kDrawModeStaffOnly ? 1 : 0);
  // A layer below draws the shared frame only where no layer above it has music: one that
  // ended (before this system or in it) leaves its clef, key and bar lines to the layers that
  // go on.
  int64_t frameDrawnTo = INT64_MIN;
  struct LayerAbove {
    int64_t musicEnd;
    std::vector<int64_t> barTimesInsideRests;
    // A layer without lines shows no bar lines of its own (a staff of words).
    bool barLines;
  };
  std::vector<LayerAbove> layersAbove;
  if (stack.layered && !stack.startsGroup)
    for (int above = slot - 1; above >= 0; --above) {
      if (!score.GetStack(above).collapsed) {
        const TStaffDrawInfo& aboveLayout = *score.GetStaffDrawInfo(above);
        const int64_t musicEnd = leftX + int64_t{aboveLayout.GetMusicEndX()};
        frameDrawnTo = std::max(frameDrawnTo, musicEnd);
        layersAbove.push_back(
            {musicEnd, BarTimesInsideRests(aboveLayout), aboveLayout.GetStaff()->GetLines() > 0});
      }
      if (score.GetStack(above).startsGroup) break;
    }
  // Whether a layer above draws the bar line at (here, time): one with lines whose music goes
  // on there draws it unless it rests there in a multi-bar rest printed as one bar.
  const auto barLineDrawnAbove = [&layersAbove](int64_t here, int64_t time) {
    return std::ranges::any_of(layersAbove, [here, time](const LayerAbove& layer) {
      return layer.barLines && here <= layer.musicEnd &&
             !std::ranges::binary_search(layer.barTimesInsideRests, time);
    });
  };
  int64_t x = leftX;
  int64_t time = 0;
  int hairpinEnd = -1;
  // Only the note that opens a triplet group in the line can hold its bracket: the others need
  // no look-up.
  TGroupOpenings tripletOpenings(kGroupTriplet);
  for (int n = 0; n < count; ++n) {
    const TStaffDrawPos& pos = *layout->PositionAt(n);
    const int64_t here = x;
    const int64_t startTime = time;
    x += pos.GetWidth();
    time += pos.GetTimeSlots();
    if (n == 0 || pos.IsStaffStart()) continue;
    if (pos.IsHidden() && !score.ShowsHiddenItems()) continue;
    if (here <= frameDrawnTo && IsSharedFramePosition(pos) &&
        (pos.GetKind() != kDrawBarLine || barLineDrawnAbove(here, startTime))) {
      if (pos.GetKind() == kDrawBarLine && here > span.right) break;
      continue;
    }
    const TNotatedItem* item = staff.GetItem(pos.GetItemIndex());
    if (!item) continue;
    const TDrawnSourceScope itemSource(dc,
                                       {staffIndex, pos.GetItemIndex(), DrawnPartOf(pos, *item)});
    if (IsSongNotePosition(pos) && item->IsSongNoteClass()) {
      if (pos.GetItemIndex() > hairpinEnd) {
        const int runEnd = DrawHairpin(score, slot, n, static_cast<int>(here));
        if (runEnd >= 0) hairpinEnd = runEnd;
      }
      const auto& song = static_cast<const TSongNote&>(*item);
      // Beams and tuplet brackets take the staff's colour, the note its own.
      const bool beamStarts =
          song.GetBeamState() == kGroupFirst ||
          (song.IsBeamed() && layout->Beams().FindByFirst(pos.GetItemIndex()) != nullptr);
      const bool tupletStarts =
          tripletOpenings.Opens(song) &&
          (song.GetTripletState() == kGroupFirst ||
           layout->Brackets().FindByFirst(pos.GetItemIndex()) != nullptr);
      if (beamStarts || tupletStarts) fonts.SetColorIndex(staffColor);
      if (beamStarts) DrawBeamGroup(fonts, *layout, n, static_cast<int>(here));
      if (tupletStarts) DrawTupletBracket(fonts, *layout, n);
      fonts.SetColorIndex(ItemDrawColor(site, *item, pos));
      score.SongNotes().DrawSongNote(score, *layout, n, static_cast<int>(here));
    } else {
      DrawOtherItem(site, *item, n, pos, static_cast<int>(here));
    }
    if (pos.GetKind() == kDrawBarLine && here > span.right) break;
  }
  fonts.SetColorIndex(staffColor);
}

}  // namespace kvt
