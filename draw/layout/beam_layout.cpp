/*
 * Lays out and draws one beam group of a laid-out staff. CollectGroup walks the draw positions
 * from the group's first note to its last item, splitting them into notes with heads and rests,
 * each with a stem x. ComputeBeam turns the outer stem ends into a line: it levels or limits the
 * slope, then pushes the line clear of the inner stems and rests, and stores it in a TStaffConnect
 * record. DrawBeamGroup finds that record by the group's first item and draws stems, beam levels
 * and stubs, plus a tuplet number placed by PlaceTupletNumberOnBeam. Records hold layout y;
 * drawing adds the gap between the fonts' staff origin and the layout's staff y.
 */
#include "draw/layout/beam_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "draw/items/song_note_metrics.h"
#include "draw/layout/staff_draw_info.h"
#include "draw/layout/tuplet_brackets.h"
#include "draw/music_fonts.h"
#include "notation/index/simple_ntn_idx.h"
#include "notation/items/item_cast.h"
#include "notation/items/music_note.h"
#include "notation/items/notation_marker.h"
#include "notation/items/rest_note.h"
#include "notation/staff/music_staff.h"
#include "utils/number_helpers.h"

namespace kvt {

namespace {

// Steepest beam slope allowed, in y per x. It applies only while ComputeBeam's limits flag holds.
constexpr double kMaxBeamSlope = 0.5;
// A raw stem length equal to this, like 0, counts as unset, so the length is computed.
constexpr int kNoStemLength = 31;

// One member of a group. n is its draw position index, and stemX is its stem x, or its left edge
// for a rest.
struct TBeamNote {
  int n = 0;
  const TSongNote* item = nullptr;
  int stemX = 0;
  bool hidden = false;
};

// lastItem is the item index where the group ends. hidden stays true until a visible note with a
// shown stem is met. Positions whose item has no note content go to rests.
struct TBeamGroup {
  bool grace = false;
  int lastItem = 0;
  bool hidden = true;
  std::vector<TBeamNote> notes;
  std::vector<TBeamNote> rests;
};

// Positions are placed relative to x: left = x + (XOfPosition(i) - x0). For example, with x 100,
// x0 40 and position x 70, left is 130. The walk keeps only note and grace positions of the
// group's grace class, and stops at the first item past lastItem.
bool CollectGroup(TStaffDrawInfo& layout, int n, int x, TBeamGroup& g) {
  const TStaffDrawPos* first = layout.PositionAt(n);
  TMusicStaff* staff = layout.GetStaff();
  if (!first || !staff) return false;
  const auto* song = ItemAs<TSongNote>(staff->GetItem(first->GetItemIndex()));
  if (!song || !NotesOf(*song)) return false;
  g.grace = song->IsGrace();
  TSimpleNtnIdx end(staff, first->GetItemIndex());
  end.GoToGroupEnd(g.grace, kGroupBeam, 1);
  // The max keeps lastItem from falling before the first note when the index finds no later group
  // end.
  g.lastItem = std::max(end.GetIndex(), first->GetItemIndex());
  const int64_t x0 = layout.XOfPosition(n);
  for (int i = n; i < layout.GetDrawPosCount(); ++i) {
    const TStaffDrawPos& pos = *layout.PositionAt(i);
    if (pos.GetItemIndex() > g.lastItem) break;
    if (pos.GetKind() != kDrawNote && pos.GetKind() != kDrawGraceNote) continue;
    const auto* s = ItemAs<TSongNote>(staff->GetItem(pos.GetItemIndex()));
    if (!s || s->IsGrace() != g.grace) continue;
    if (pos.IsHidden() && !layout.ShowsHiddenItems()) continue;
    TBeamNote b;
    b.n = i;
    b.item = s;
    b.hidden = pos.IsHidden();
    const int64_t left = x + (layout.XOfPosition(i) - x0);
    if (!NotesOf(*s)) {
      b.stemX = ClampRealToInt(static_cast<double>(left));
      g.rests.push_back(b);
      continue;
    }
    b.stemX = ClampRealToInt(static_cast<double>(
        left + SongNoteStemX(*s, pos.GetAccidentalColumns(), 0, layout.Metrics())));
    if (!b.hidden && NotesOf(*s)->IsStemShown()) g.hidden = false;
    g.notes.push_back(b);
  }
  return !g.notes.empty();
}

// True only for a stored length that is neither 0 nor kNoStemLength.
bool HasExplicitLength(const TMusicNote& m) {
  return m.GetRawStemLength() != 0 && m.GetRawStemLength() != kNoStemLength;
}

// Sets the hidden or marker colour for the number, draws it, then returns the fonts to the staff
// colour.
void DrawTupletNumberOnBeam(TMusicFonts& fonts, TStaffDrawInfo& layout, const TStaffConnect& rec,
                            int n, bool grace, int staffColor,
                            int hiddenColor) {
  int y0 = 0, y1 = 0;
  const TNotationMarker* marker = nullptr;
  if (!PlaceTupletNumberOnBeam(layout, rec, n, grace, y0, y1, &marker)) return;
  const int dir = rec.IsDown() ? -1 : 1;
  if (rec.IsHidden())
    fonts.SetColorIndex(hiddenColor);
  else
    fonts.SetItemColorIndex(marker ? marker->GetColor() : 0, staffColor);
  // Converts the record's layout y to page y for the fonts.
  const double dy = static_cast<double>(fonts.GetStaffOrigin()) - layout.GetStaffY();
  fonts.DrawTupletMark(dir, grace ? 1 : 0, rec.startX, ClampRealToInt(y0 + dy), rec.endX,
                       ClampRealToInt(y1 + dy), false);
  fonts.SetColorIndex(staffColor);
}

}  // namespace

// The offset is integer arithmetic in this order. For example, with Space 10: 10*3/2 = 15, then
// *3/3 = 15 for normal notes and *2/3 = 10 for grace notes. An up group (dir 1) gets smaller y, so
// its number sits above the line.
bool PlaceTupletNumberOnBeam(TStaffDrawInfo& layout, const TStaffConnect& rec, int n, bool grace,
                             int& y0, int& y1,
                             const TNotationMarker** marker) {
  if (!IsTripletOnBeam(layout, rec.first, grace) ||
      IsTripletMarkedAtBothEnds(layout, rec.first, grace))
    return false;
  // Negative means no marker was found, so the number follows the beam line.
  const int firstMarker = layout.FindMarkerBefore(n, 2);
  const int dir = rec.IsDown() ? -1 : 1;
  const int offset = layout.Metrics().Space() * 3 / 2 * (grace ? 2 : 3) / 3;
  y0 = rec.startY - dir * offset;
  y1 = rec.LineYAt(rec.endX) - dir * offset;
  const TNotationMarker* found = firstMarker >= 0
                                     ? ItemAs<TNotationMarker>(layout.GetStaff()->GetItem(
                                           layout.PositionAt(firstMarker)->GetItemIndex()))
                                     : nullptr;
  // A marker flattens the number's line to the marker's own height.
  if (found) y0 = y1 = layout.PositionToY(found->GetPos());
  // Then where the layout moved it clear of other ink.
  const int shift =
      static_cast<int>(std::lround(layout.GetTupletShift(rec.first) * layout.GetStepHeight()));
  y0 += shift;
  y1 += shift;
  if (marker) *marker = found;
  return true;
}

// For example, take flags 1, dir 1 and p -8, not inner: length starts at 2*1+3 = 5, because p >=
// -1 fails. The minimum is 2*max(1,2)+3 = 7, less one each for passing -3 and -7, giving 5. The
// result is 5 steps.
int GetBeamStemLength(const TMusicNote& member, int flags, int dir, bool grace, bool inner, bool accidental) {
  if (HasExplicitLength(member)) return member.GetRawStemLength();
  const int p = member.GetStaffPos();
  // Flag counts outside 0..8 are clamped, so a bad count cannot blow up the length.
  const int n = std::clamp(flags, 0, 8);
  int length = 2 * n + 2;
  // An up stem on a head at or above -1, or a down stem on a head below 2, gets one more step.
  if ((dir > 0 && p >= -1) || (dir < 0 && p < 2)) length = 2 * n + 3;
  // Only up stems make room for an accidental: flats and double flats get 2 steps, any other
  // accidental 1.
  if (accidental && dir > 0) {
    const int acc = member.GetRawAccidental();
    if (acc == kAccFlat || acc == kAccDoubleFlat) length += 2;
    else if (acc != kAccNone) length += 1;
  }
  // A head beyond the middle line on the side away from the stem reaches it.
  if (!grace && ((dir > 0 && p > 0) || (dir < 0 && p < 0))) length = std::max(length, std::abs(p));
  // Only the group's outer notes get the minimum. Inner notes are only pushed against the line.
  if (!inner) {
    int minimum = 2 * std::max(n, 2) + 3;
    // Each of the thresholds 3, 7 and 11 that the head passes on the side opposite the stem's
    // direction shortens the minimum by one step.
    for (int k : {3, 7, 11})
      if ((dir < 0 && p > k) || (dir > 0 && p < -k)) --minimum;
    length = std::max(length, minimum);
  }
  return length;
}

// Returns false without touching out when the group has no note, or when it is hidden and hidden
// items are not shown.
bool ComputeBeam(TStaffDrawInfo& layout, TStaffConnect& out, int n, int x) {
  TBeamGroup g;
  if (!CollectGroup(layout, n, x, g)) return false;
  if (g.hidden && !layout.ShowsHiddenItems()) return false;
  const TMusicNote& firstNotes = *NotesOf(*g.notes.front().item);
  const int dir = firstNotes.GetStemDir() > 0 ? 1 : -1;
  // A step is half a space, two thirds of that for grace. For example, Space 12 gives 6, or 4 for
  // grace.
  const double step = layout.Metrics().Space() / 2.0 * (g.grace ? 2.0 / 3.0 : 1.0);
  // Cleared when an outer end has an explicit length or both ends share an x. Either one skips the
  // levelling and the slope clamp.
  bool limits = true;
  // The y at which a note's stem ends: its stem-end head's y, moved against dir by length steps.
  // It falls back to the item's own notes when there is no stem-end member.
  auto stemEnd = [&](const TBeamNote& b, bool inner, bool accidental) {
    const TMusicNote& notes = *NotesOf(*b.item);
    const TMusicNote* member = notes.GetStemEndNote(dir);
    if (!member) member = &notes;
    if (!inner && HasExplicitLength(*member)) limits = false;
    const int length = GetBeamStemLength(*member, notes.GetFlagCount(), dir, g.grace, inner, accidental);
    return static_cast<double>(layout.PositionToY(static_cast<float>(member->GetStaffPos()))) - dir * length * step;
  };
  const TBeamNote& a = g.notes.front();
  const TBeamNote& z = g.notes.back();
  double sx = a.stemX, ex = z.stemX;
  double sy = stemEnd(a, false, false);
  // The last note makes room for an accidental only when it is not also the first.
  double ey = stemEnd(z, false, g.notes.size() > 1);
  // Equal x would make slopeOf divide by zero. Nudging ex by 1 and clearing limits keeps that line
  // level unless a push moves an end.
  if (sx == ex) {
    ex = sx + 1;
    limits = false;
  }
  // The movable end is the one nearer the notes.
  const bool endMoves = dir > 0 ? ey >= sy : ey <= sy;
  double& movable = endMoves ? ey : sy;
  double& fixed = endMoves ? sy : ey;
  auto sign = [](double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
  const TMusicNote* fm = firstNotes.GetStemEndNote(dir);
  const TMusicNote* lm = NotesOf(*z.item)->GetStemEndNote(dir);
  // If the stem ends slope while the stem-end heads are level or slope the other way, the beam is
  // made level. For example, heads both at 2 give posDelta 0, so the movable end takes the fixed
  // end's y.
  const int posDelta = fm && lm ? sign(lm->GetStaffPos() - fm->GetStaffPos()) : 0;
  const int stemDelta = sign(ey - sy);
  if (limits && stemDelta != 0 && (posDelta == 0 || stemDelta != posDelta)) movable = fixed;
  auto slopeOf = [&] { return (sy - ey) / (sx - ex); };
  double slope = slopeOf();
  // For example, with dir 1, fixed 100 and ends 40 apart, the movable end goes to 100 + 0.5*40 =
  // 120, which is nearer the notes.
  if (limits && std::fabs(slope) > kMaxBeamSlope) {
    movable = fixed + dir * kMaxBeamSlope * std::fabs(ex - sx);
    slope = slopeOf();
  }
  // No note or rest of the group may cross the line.
  auto push = [&](double at, double need) {
    // The line's y at x = at, from the start point and the current slope.
    const double lineY = sy + (at - sx) * slope;
    const bool crosses = dir > 0 ? lineY > need : lineY < need;
    if (!crosses) return;
    // The movable end takes the needed y. The fixed end follows only if it too lies short of it,
    // and then the slope is recomputed for the next push.
    movable = need;
    if (dir > 0 ? fixed > need : fixed < need) fixed = need;
    slope = slopeOf();
  };
  // Index 0 is skipped because the line starts at its stem end. The last note is checked again
  // with inner minimums and accidental room.
  for (size_t i = 1; i < g.notes.size(); ++i) push(g.notes[i].stemX, stemEnd(g.notes[i], true, true));
  for (const TBeamNote& r : g.rests) {
    // A rest must clear two steps per beam level of the next note after it (at least one level),
    // beyond its outer edge.
    int nextFlags = 1;
    for (const TBeamNote& b : g.notes)
      if (b.n > r.n) {
        nextFlags = std::max(1, NotesOf(*b.item)->GetFlagCount());
        break;
      }
    // One step beyond the rest's top for up beams, or beyond its bottom for down beams.
    const int outer = dir > 0 ? r.item->GetTopPos() - 1 : r.item->GetBottomPos() + 1;
    push(r.stemX, layout.PositionToY(static_cast<float>(outer)) - dir * nextFlags * step * 2);
  }
  // Everything not set below is cleared.
  out = {};
  out.SetFlags(g.grace ? 1 : 0, dir < 0, g.hidden);
  out.first = static_cast<uint16_t>(layout.PositionAt(a.n)->GetItemIndex());
  out.last = static_cast<uint16_t>(g.lastItem);
  out.startX = ClampRealToInt(sx);
  out.startY = ClampRealToInt(sy);
  out.endX = ClampRealToInt(ex);
  // A non-finite slope is stored as 0, so LineYAt stays level.
  out.slope = std::isfinite(slope) ? static_cast<float>(slope) : 0.0f;
  return true;
}

// Draws only from a record that ComputeBeam stored for this group's first item. With no record, or
// a hidden one while hidden items are not shown, nothing is drawn.
void DrawBeamGroup(TMusicFonts& fonts, TStaffDrawInfo& layout, int n, int x) {
  const TStaffDrawPos* first = layout.PositionAt(n);
  if (!first) return;
  const TStaffConnect* rec = layout.Beams().FindByFirst(first->GetItemIndex());
  if (!rec || (rec->IsHidden() && !layout.ShowsHiddenItems())) return;
  TBeamGroup g;
  if (!CollectGroup(layout, n, x, g)) return;
  const int dir = rec->IsDown() ? -1 : 1;
  const int size = g.grace ? 1 : 0;
  const int staffColor = fonts.GetColorIndex();
  // One of two hidden colours, chosen by whether this layout's slot is the host's active slot.
  const int hiddenColor = layout.GetHost().GetActiveSlot() == layout.GetSlot() ? 6 : 7;
  // The length of a beam stub.
  const int unit = layout.Metrics().GlyphWidth(size, 7);
  // The records hold the layout's y (within the system); the fonts draw on the page.
  const double dy = static_cast<double>(fonts.GetStaffOrigin()) - layout.GetStaffY();
  DrawTupletNumberOnBeam(fonts, layout, *rec, n, g.grace, staffColor, hiddenColor);
  // Draws beam levels from firstLevel up to levels, between two stem x values at the record's
  // line. It draws nothing when there is no level above firstLevel.
  auto beams = [&](int x0, int x1, int levels, int firstLevel = 0) {
    if (levels > firstLevel)
      fonts.DrawBeams(x0, ClampRealToInt(rec->LineYAt(x0) + dy), x1,
                      ClampRealToInt(rec->LineYAt(x1) + dy), dir, g.grace, levels, firstLevel);
  };
  // drawn[i] is how many levels reached note i's stem from the left, whether as a span or as a
  // stub. A following note with fewer flags checks it to see whether note i still needs a forward
  // stub.
  std::vector<int> drawn(g.notes.size(), 0);
  for (size_t i = 0; i < g.notes.size(); ++i) {
    const TBeamNote& b = g.notes[i];
    const TMusicNote& notes = *NotesOf(*b.item);
    if (b.hidden || rec->IsHidden()) fonts.SetColorIndex(hiddenColor);
    else fonts.SetItemColorIndex(b.item->GetColor(), staffColor);
    const TMusicNote* member = notes.GetStemEndNote(dir);
    if (!member) member = &notes;
    const int headY =
        ClampRealToInt(layout.PositionToY(static_cast<float>(member->GetStaffPos())) + dy);
    const int startY = headY - dir * fonts.GetStemAttachOffset(size, notes.GetNoteHeadSymbol(), dir);
    const int endY = ClampRealToInt(rec->LineYAt(b.stemX) + dy);
    if (notes.IsStemShown() || layout.ShowsHiddenItems()) {
      // Each stem is its own note's, though the group draws it.
      TDeviceContext* dc = fonts.DrawingContext();
      TDrawnSource own = dc ? dc->DrawnSource() : TDrawnSource{};
      own.item = layout.PositionAt(b.n)->GetItemIndex();
      const TDrawnSourceScope stemSource(dc, own);
      // The stem is drawn only when the line end lies beyond the head's attach point in the stem's
      // direction.
      if (dir > 0 ? endY < startY : endY > startY) fonts.DrawStemStroke(b.stemX, startY, endY, dir);
    }
    if (i == 0) continue;
    const TBeamNote& prev = g.notes[i - 1];
    const int l = NotesOf(*prev.item)->GetFlagCount();
    const int m = notes.GetFlagCount();
    // -1 for the last note, so a note with more flags than the one before it always gets a
    // backward stub.
    const int next = i + 1 < g.notes.size() ? NotesOf(*g.notes[i + 1].item)->GetFlagCount() : -1;
    // For example, with prev 1, this 2 and next 2: only level 1 spans here, and level 2 is left
    // for the span to the next note. With next 1 instead, level 2 becomes a backward stub from
    // stemX - unit.
    if (l == m) {
      beams(prev.stemX, b.stemX, l);
      drawn[i] = m;
    } else if (l < m) {
      if (next < m || prev.item->IsDotted() || prev.item->IsDblDotted()) {
        // The levels that go on to the next note begin at this stem; only the others make
        // the backward stub.
        beams(prev.stemX, b.stemX, l);
        beams(b.stemX - unit, b.stemX, m, std::max(l, std::min(next, m)));
        drawn[i] = m;
      } else {
        beams(prev.stemX, b.stemX, l);
        drawn[i] = l;
      }
    } else {
      // prev had more levels than the span to this note carries. If they did not reach prev from
      // the left, they become a forward stub.
      if (drawn[i - 1] < l) beams(prev.stemX, prev.stemX + unit, l);
      beams(prev.stemX, b.stemX, m);
      drawn[i] = m;
    }
  }
  // The one note of its group in this system (the group goes on across a system break) keeps
  // its beams as stubs towards the rest of the group, so that it still shows its duration.
  if (g.notes.size() == 1 && !g.notes.front().hidden) {
    const TBeamNote& b = g.notes.front();
    // A note that is not its group's first continues a group begun earlier, so its stubs point
    // back. A first note's stubs point forward.
    const bool groupBegan = b.item->GetBeamState() != kGroupFirst;
    const int levels = NotesOf(*b.item)->GetFlagCount();
    if (groupBegan)
      beams(b.stemX - unit, b.stemX, levels);
    else
      beams(b.stemX, b.stemX + unit, levels);
  }
  // Stem and note colours change per note, so the staff colour is restored at the end.
  fonts.SetColorIndex(staffColor);
}

}  // namespace kvt
