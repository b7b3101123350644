#include "draw/layout/tie_clearing.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <optional>
#include <utility>

#include "draw/layout/fonts_recording_scope.h"
#include "draw/layout/score_draw_info.h"
#include "draw/layout/slur_shaping.h"
#include "draw/layout/staff_draw_info.h"
#include "draw/music_fonts.h"
#include "notation/index/simple_ntn_idx.h"
#include "notation/items/item_cast.h"
#include "notation/items/music_note.h"
#include "notation/items/song_note.h"
#include "notation/staff/music_staff.h"

namespace kvt {

namespace {

TDcRect UnionOf(const std::vector<TDcRect>& boxes) {
  TDcRect all;
  for (const TDcRect& box : boxes) all.Unite(box);
  return all;
}

// The staff position of the tied note the tie's ink stands at: the member it names, else the
// tied member nearest the tie's middle.
int TiedPosition(const TNotatedItem& item, int member, int middleY, int step) {
  if (member >= 0 && member < item.GetMemberCount())
    if (const TMusicNote* note = item.GetMember(member)) return note->GetStaffPos();
  int best = INT_MAX, bestDistance = INT_MAX;
  for (int i = 0; i < item.GetMemberCount(); ++i) {
    const TMusicNote* note = item.GetMember(i);
    if (!note || (!note->IsTieOut() && !note->IsTieIn())) continue;
    const int distance = std::abs(note->GetStaffPos() * step - middleY);
    if (distance < bestDistance) best = note->GetStaffPos(), bestDistance = distance;
  }
  return best;
}

// One tie of a staff and what it may meet: every note's ink of the group but its own note's,
// and, of its own staff, the notes before and after it (one of them the note it ties to),
// their accidentals aside, which a tie must clear.
class TTieClearance {
public:
  TTieClearance(const TNoteInkIndex& notes, const TDrawnSource& own, std::array<int, 2> ends)
      : notes(notes), own(own), ends(ends) {}

  // The note ink of the slots `pick` takes that the boxes meet, by what the tie may meet.
  template <class Pick>
  std::vector<TDcRect> Met(const std::vector<TDcRect>& boxes, Pick&& pick) const {
    std::vector<TDcRect> met;
    const TDcRect all = UnionOf(boxes);
    notes.Between(all.left, all.right + 1, [&](const TNoteInkIndex::TEntry& e) {
      if (!pick(e.slot) || Own(e.source)) return;
      for (const TDcRect& box : boxes)
        if (box.Overlaps(e.box)) {
          met.push_back(e.box);
          return;
        }
    });
    return met;
  }
  // `crossingStems`: whether the tie may cross the other layers' stems, as it must where their
  // notes stand on both sides of its own with their beam beyond.
  bool Meets(const std::vector<TDcRect>& boxes, bool crossingStems = false) const {
    const TDcRect all = UnionOf(boxes);
    bool meets = false;
    notes.Between(all.left, all.right + 1, [&](const TNoteInkIndex::TEntry& e) {
      if (meets || Own(e.source) || (crossingStems && e.source.part == TDrawnPart::kStem)) return;
      for (const TDcRect& box : boxes)
        if (box.Overlaps(e.box)) {
          meets = true;
          return;
        }
    });
    return meets;
  }

  // How much of the boxes' area the ink they meet covers, box by box: small where the tie
  // crosses a stem or a beam square, large where it runs along a beam or through heads.
  long long Overlap(const std::vector<TDcRect>& boxes) const {
    const TDcRect all = UnionOf(boxes);
    long long area = 0;
    notes.Between(all.left, all.right + 1, [&](const TNoteInkIndex::TEntry& e) {
      if (Own(e.source)) return;
      for (const TDcRect& box : boxes)
        if (box.Overlaps(e.box))
          area += static_cast<long long>(std::min(box.right, e.box.right) -
                                         std::max(box.left, e.box.left)) *
                  (std::min(box.bottom, e.box.bottom) - std::max(box.top, e.box.top));
    });
    return area;
  }

  // What stands between x0 and x1 that the tie does not draw from or to.
  std::vector<TDcRect> Between(int x0, int x1) const {
    std::vector<TDcRect> between;
    notes.Between(x0, x1, [&](const TNoteInkIndex::TEntry& e) {
      if (!Own(e.source)) between.push_back(e.box);
    });
    return between;
  }

private:
  // What the tie meets by design: its own notes, their accidentals aside, and a clef, key or
  // time signature that a change puts between them, which a tie crosses.
  bool Own(const TDrawnSource& source) const {
    if (source.part == TDrawnPart::kSignature) return true;
    if (source.staff != own.staff) return false;
    if (source.item == own.item) return true;
    return source.part != TDrawnPart::kAccidental &&
           (source.item == ends[0] || source.item == ends[1]);
  }

  const TNoteInkIndex& notes;
  TDrawnSource own;
  std::array<int, 2> ends;
};

// The tie as the music fonts draw it, recorded: `dy` takes its ink to the recorded staff's.
class TTieDrawing {
public:
  TTieDrawing(TMusicFonts& fonts, const TDrawnSource& source, int position)
      : fonts(fonts), source(source), position(position) {}

  std::vector<TDcRect> Boxes(bool below, int x0, int x1, int lift, int dy) const {
    return Recorded(dy, [&] { fonts.DrawTie(position, below, x0, x1, lift); });
  }
  // Drawn along the curve, in the recorded staff's frame.
  std::vector<TDcRect> CurveBoxes(const TCubicCurve& curve, bool below) const {
    return Recorded(0, [&] { fonts.DrawTieCurve(curve, below); });
  }
  // The y of the tie's ends, on its side, recorded.
  int EndY(bool below, int dy) const {
    return fonts.PositionToYInt(position) + (below ? 1 : -1) * fonts.GetSpace() / 4 + dy;
  }
  // Its note's staff position's y, recorded: where a shaped curve's points count from.
  int PositionY(int dy) const { return fonts.PositionToYInt(position) + dy; }

private:
  template <class Draw>
  std::vector<TDcRect> Recorded(int dy, Draw&& draw) const {
    const TDeviceContext* sizing = fonts.SizingContext();
    TInkRecorder recorder(sizing ? sizing->DpiX() : 96, sizing ? sizing->DpiY() : 96, nullptr);
    {
      const TFontsRecordingScope scope(fonts, recorder);
      const TDrawnSourceScope drawn(&recorder, source);
      draw();
    }
    std::vector<TDcRect> boxes;
    for (const TInkPiece& piece : recorder.Pieces())
      boxes.push_back({piece.box.left, piece.box.top + dy, piece.box.right, piece.box.bottom + dy});
    return boxes;
  }

  TMusicFonts& fonts;
  TDrawnSource source;
  int position;
};

// How far the tie's start and end may come in to stand clear of what it meets (`met`), a
// quarter space short of it: each thing from the nearer end, or all from its start, or all
// from its end; or, at either end or at both, past the nearest one, two or three things
// standing within `reach` of it, or all of them, for the lift to clear what stands between
// (another layer's notes crossing this one's next to its notes). Pairs (start, end), none
// (0, 0), none twice.
std::vector<std::pair<int, int>> Trims(const std::vector<TDcRect>& met, int x0, int x1, int gap,
                                       int reach) {
  int start = x0, end = x1, pastAll = x0, beforeAll = x1;
  const int middle = x0 + (x1 - x0) / 2;
  // Per end, how far it comes in to pass each thing near it.
  std::array<std::vector<int>, 2> near;
  for (const TDcRect& box : met) {
    if (box.left + (box.right - box.left) / 2 > middle) end = std::min(end, box.left - gap);
    else start = std::max(start, box.right + gap);
    pastAll = std::max(pastAll, box.right + gap);
    beforeAll = std::min(beforeAll, box.left - gap);
    if (box.left < x0 + reach) near[0].push_back(box.right + gap - x0);
    if (box.right > x1 - reach) near[1].push_back(x1 - box.left + gap);
  }
  std::vector<std::pair<int, int>> trims{
      {start - x0, x1 - end}, {pastAll - x0, 0}, {0, x1 - beforeAll}};
  // Passing a thing passes every nearer one: the first three distinct distances and the last.
  for (std::vector<int>& in : near) {
    std::sort(in.begin(), in.end());
    in.erase(std::unique(in.begin(), in.end()), in.end());
    if (in.size() > 4) in.erase(in.begin() + 3, in.end() - 1);
    in.insert(in.begin(), 0);
  }
  for (const int from : near[0])
    for (const int to : near[1]) trims.emplace_back(from, to);
  std::sort(trims.begin(), trims.end());
  trims.erase(std::unique(trims.begin(), trims.end()), trims.end());
  std::erase_if(trims, [](const std::pair<int, int>& t) { return t.first <= 0 && t.second <= 0; });
  return trims;
}

// How far out, in spaces, a tie may go over what stands between its notes: as far as a
// slur over a beamed group of the other layer.
constexpr int kHighestOverAll = 5;
// How many times such a tie is fitted again (its ends come in, or it goes farther out), at most.
constexpr int kOverAllRounds = 6;

// The tie from x0 to x1 on the side `below`, its ends at its notes, fitted as a slur over
// everything between them (not what stands over an end, which it cannot pass), and its ink
// meeting nothing but its own notes; where it meets something next to an end, that end comes
// in past it, at most `reach`, keeping `shortest`, and it is fitted again. Where it meets
// something it cannot come in past (its ink steep there, as under a beam that starts beside an
// end), it is fitted again a quarter space farther out.
struct TOverAll {
  TCubicCurve curve;
  int startTrim = 0;
  int endTrim = 0;
  // Its ends came in past all that stood between them: drawn as a tie, not along `curve`.
  bool plain = false;
};

std::optional<TOverAll> OverAll(const TTieDrawing& drawing, const TTieClearance& clearance,
                                bool below, int x0, int x1, int dy, int reach, int shortest,
                                const TLayoutMetrics& m) {
  const int y = drawing.EndY(below, dy);
  const int gap = std::max(m.Space() / 4, 1);
  int clear = gap;
  TOverAll over;
  for (int round = 0; round < kOverAllRounds; ++round) {
    const int xs = x0 + over.startTrim, xe = x1 - over.endTrim;
    std::vector<TDcRect> boxes = clearance.Between(xs, xe);
    std::erase_if(boxes, [&](const TDcRect& box) {
      return (box.left <= xs && xs <= box.right) || (box.left <= xe && xe <= box.right);
    });
    if (boxes.empty()) {
      if (round == 0) return std::nullopt;
      over.plain = true;
      return over;
    }
    const TCubicCurve chord({xs, y}, {xs, y}, {xe, y}, {xe, y});
    over.curve = FitOverBoxes(chord, boxes, below ? -1 : 1, clear, {}, m, true);
    const std::vector<TDcRect> met =
        clearance.Met(drawing.CurveBoxes(over.curve, below), [](size_t) { return true; });
    if (met.empty()) return over;
    const int middle = xs + (xe - xs) / 2;
    // Going farther out may clear what stands beside an end as well: the ends come in only
    // where nothing else stands in the way.
    int startTrim = over.startTrim, endTrim = over.endTrim;
    bool fartherOut = false;
    for (const TDcRect& box : met) {
      const bool nearEnd = box.left + (box.right - box.left) / 2 > middle;
      const int past = nearEnd ? x1 - box.left + gap : box.right + gap - x0;
      if (past > reach)
        fartherOut = true;
      else if (nearEnd)
        endTrim = std::max(endTrim, past);
      else
        startTrim = std::max(startTrim, past);
    }
    if (fartherOut)
      clear += gap;
    else
      over.startTrim = startTrim, over.endTrim = endTrim;
    if (x1 - over.endTrim - (x0 + over.startTrim) < shortest) return std::nullopt;
  }
  return std::nullopt;
}

// The first shape of the tie (drawn from x0 to x1 on the side `below`) that meets nothing but
// its own notes, in the order of the file's header; none when every one meets some.
std::optional<TTieShape> ClearShape(const TTieDrawing& drawing, const TTieClearance& clearance,
                                    const std::vector<TDcRect>& asDrawn, bool below, int x0,
                                    int x1, int dy, bool freeEnd, const TLayoutMetrics& m) {
  const int space = m.Space();
  const int gap = std::max(space / 4, 1);
  // A tie between two notes keeps a head's width; one that comes from or goes on into another
  // system (its end at no note) may stand shorter between its note and the system's edge.
  const int shortest = freeEnd ? m.UnitWidth() / 3 : m.UnitWidth();
  // How far an end may come in: two heads' widths, a long tie a quarter of its length (past
  // another layer's accidental and head before its note), keeping half of it.
  const int reach = std::max(2 * m.UnitWidth(), (x1 - x0) / 4);
  struct TSide {
    bool turned;
    std::vector<TDcRect> boxes;
    std::vector<std::pair<int, int>> trims;
  };
  std::array<TSide, 2> sides;
  for (int s = 0; s < 2; ++s) {
    TSide& side = sides[static_cast<size_t>(s)];
    side.turned = s == 1;
    side.boxes = s == 0 ? asDrawn : drawing.Boxes(!below, x0, x1, 0, dy);
    side.trims = Trims(clearance.Met(side.boxes, [](size_t) { return true; }), x0, x1, gap, reach);
  }
  // Every shape within reach, by how far it leaves the tie as its note asks: the ink moved
  // along it, out from it or flattened, and half a space for the other side. trim: 0 none, else
  // one of the side's trims; a lift a quarter space at a time, up to two spaces and a half, or
  // an arc flattened by up to half a space, to pass between the heads and a beam beyond them.
  struct TCandidate {
    int cost;
    size_t side;
    int trim;
    int lift;
  };
  std::vector<TCandidate> candidates;
  const int liftStep = std::max(space / 4, 1);
  for (size_t s = 0; s < sides.size(); ++s)
    for (int trim = 0; trim <= static_cast<int>(sides[s].trims.size()); ++trim) {
      const auto [start, end] =
          trim == 0 ? std::pair{0, 0} : sides[s].trims[static_cast<size_t>(trim - 1)];
      // A tie comes in by what stands at its ends, not by what it passes: it keeps to its
      // notes, at most `reach` from each.
      if (trim != 0 && (x1 - end - (x0 + start) < shortest || start > reach || end > reach))
        continue;
      for (int k = -2; k <= 10; ++k) {
        if (s == 0 && trim == 0 && k == 0) continue;  // as drawn, which meets the other layer
        candidates.push_back({std::max(start, 0) + std::max(end, 0) + std::abs(k) * liftStep +
                                  (sides[s].turned ? space / 2 : 0),
                              s, trim, k * liftStep});
      }
    }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const TCandidate& a, const TCandidate& b) { return a.cost < b.cost; });
  const auto shapeOf = [&](const TCandidate& c) {
    const TSide& side = sides[c.side];
    const auto [start, end] =
        c.trim == 0 ? std::pair{0, 0} : side.trims[static_cast<size_t>(c.trim - 1)];
    TTieShape shape;
    shape.turned = side.turned;
    shape.startTrim = start;
    shape.endTrim = end;
    shape.lift = c.lift;
    return shape;
  };
  const auto boxesOf = [&](const TCandidate& c, const TTieShape& shape) {
    return c.trim == 0 && c.lift == 0 ? sides[c.side].boxes
                                      : drawing.Boxes(below != shape.turned, x0 + shape.startTrim,
                                                      x1 - shape.endTrim, shape.lift, dy);
  };
  const auto firstClear = [&](bool crossingStems) -> std::optional<TTieShape> {
    for (const TCandidate& c : candidates) {
      const TTieShape shape = shapeOf(c);
      if (!clearance.Meets(boxesOf(c, shape), crossingStems)) return shape;
    }
    return std::nullopt;
  };
  if (std::optional<TTieShape> found = firstClear(false)) return found;
  // Else over (or under) everything between its notes, on the side that takes it less far
  // out; where that is too far, the first that crosses no more than the other layers' stems:
  // a thin stroke square across the tie, where a head or a beam along it would hide it.
  std::optional<TTieShape> over;
  int overCost = INT_MAX;
  // Its ends stay at its notes: each comes in at most two heads' widths and half a space, past
  // a dot or a head beside its note, not past another note.
  for (const TSide& side : sides) {
    const bool sideBelow = below != side.turned;
    const std::optional<TOverAll> fit =
        OverAll(drawing, clearance, sideBelow, x0, x1, dy, 2 * (m.UnitWidth() + gap), shortest, m);
    if (!fit) continue;
    // Come in past what stood at its ends, as a plain tie it must meet nothing there either.
    const std::vector<TDcRect> plain =
        fit->plain ? drawing.Boxes(sideBelow, x0 + fit->startTrim, x1 - fit->endTrim, 0, dy)
                   : std::vector<TDcRect>{};
    if (fit->plain && clearance.Meets(plain)) continue;
    const int endY = drawing.EndY(sideBelow, dy);
    const int height =
        fit->plain
            ? (sideBelow ? UnionOf(plain).bottom - endY : endY - UnionOf(plain).top)
            : (sideBelow ? 1 : -1) * (fit->curve.Apex(sideBelow ? -1 : 1).y - fit->curve.start.y);
    const int cost = fit->startTrim + fit->endTrim + height + (side.turned ? space / 2 : 0);
    if (height > kHighestOverAll * space || cost >= overCost) continue;
    overCost = cost;
    over.emplace();
    over->turned = side.turned;
    over->startTrim = fit->startTrim;
    over->endTrim = fit->endTrim;
    if (!fit->plain) over->curve = fit->curve.Shifted(-x0, -drawing.PositionY(dy));
  }
  if (over) return over;
  if (!clearance.Meets(asDrawn, true)) return std::nullopt;
  if (std::optional<TTieShape> found = firstClear(true)) return found;
  // Else the shape whose ink meets least of the other layer, where that is clearly less than
  // as drawn: as drawn it may run along a beam or through heads, hiding them.
  std::optional<TTieShape> least;
  long long leastOverlap = clearance.Overlap(asDrawn) / 2;
  for (const TCandidate& c : candidates) {
    const TTieShape shape = shapeOf(c);
    const long long overlap = clearance.Overlap(boxesOf(c, shape));
    if (overlap >= leastOverlap) continue;
    leastOverlap = overlap;
    least = shape;
  }
  return least;
}

}  // namespace

void ClearTiesOfOtherLayers(TScoreDrawInfo& score, int first,
                            std::vector<std::vector<TInkPiece>>& ink, const TNoteInkIndex& notes) {
  if (ink.size() < 2) return;
  const int step = score.GetStepHeight();
  TMusicFonts& fonts = score.Fonts();
  for (size_t k = 0; k < ink.size(); ++k) {
    const int slot = first + static_cast<int>(k);
    TStaffDrawInfo& layout = *score.GetStaffDrawInfo(slot);
    if (score.GetStack(slot).collapsed || !layout.GetStaff()) continue;
    auto* staff = const_cast<TMusicStaff*>(layout.GetStaff());
    std::vector<TTieShape> shapes;
    std::vector<TInkPiece>& pieces = ink[k];
    std::vector<TInkPiece> moved;
    // The pieces of one tie follow each other with one source.
    for (size_t i = 0, end = 0; i < pieces.size(); i = end) {
      end = i + 1;
      if (pieces[i].source.part != TDrawnPart::kTie) continue;
      const TDrawnSource source = pieces[i].source;
      while (end < pieces.size() && pieces[end].source == source) ++end;
      std::vector<TDcRect> tie;
      for (size_t p = i; p < end; ++p) tie.push_back(pieces[p].box);
      const TDcRect all = UnionOf(tie);
      const TNotatedItem* item = staff->GetItem(source.item);
      const auto* song = ItemAs<TSongNote>(item);
      if (!song) continue;
      // Of the other layers its own notes are none: whether it meets them asks no walk.
      if (TTieClearance(notes, source, {-1, -1}).Met(tie, [&](size_t j) { return j != k; }).empty())
        continue;
      std::array<int, 2> ends{-1, -1};
      for (int e = 0; e < 2; ++e) {
        TSimpleNtnIdx at(staff, source.item);
        if (at.FindSongNoteWithGrace(song->IsGrace(), e == 0 ? -1 : 1)) ends[e] = at.GetIndex();
      }
      const TTieClearance clearance(notes, source, ends);
      const int position = TiedPosition(*item, source.member, (all.top + all.bottom) / 2, step);
      if (position == INT_MAX) continue;
      // The tie's ends and side as drawn: its figure spans x0..x1, its pieces half a pixel
      // wider; drawn again there, its ink must be what was recorded, else it is left alone.
      const bool below = all.top + all.bottom > 2 * position * step;
      const int x0 = all.left + 1, x1 = all.right - 1;
      const TTieDrawing drawing(fonts, source, position);
      const std::vector<TDcRect> again = drawing.Boxes(below, x0, x1, 0, 0);
      const int dy = again.empty() ? 0 : all.top - UnionOf(again).top;
      if (again.size() != tie.size() ||
          !std::equal(tie.begin(), tie.end(), again.begin(), [dy](const TDcRect& a, const TDcRect& b) {
            return a.left == b.left && a.right == b.right && a.top == b.top + dy &&
                   a.bottom == b.bottom + dy;
          }))
        continue;
      const int at = layout.FindDrawPosOfItem(source.item);
      const bool into = at >= 0 && all.left < layout.XOfPosition(at);
      const bool freeEnd = into || ends[1] < 0 || layout.FindDrawPosOfItem(ends[1]) < 0;
      std::optional<TTieShape> shape =
          ClearShape(drawing, clearance, tie, below, x0, x1, dy, freeEnd, layout.Metrics());
      if (!shape) continue;
      shape->item = source.item;
      shape->staffPos = position;
      shape->into = into;
      shapes.push_back(*shape);
      const bool shapeBelow = below != shape->turned;
      for (const TDcRect& box :
           shape->curve ? drawing.CurveBoxes(shape->curve->Shifted(x0, drawing.PositionY(dy)),
                                             shapeBelow)
                        : drawing.Boxes(shapeBelow, x0 + shape->startTrim, x1 - shape->endTrim,
                                        shape->lift, dy))
        moved.push_back({source, box});
      for (size_t p = i; p < end; ++p) pieces[p].box = {};
    }
    if (shapes.empty()) continue;
    // The moved ties' ink stands for the old.
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                [](const TInkPiece& piece) {
                                  return piece.source.part == TDrawnPart::kTie &&
                                         piece.box.IsEmpty();
                                }),
                 pieces.end());
    pieces.insert(pieces.end(), moved.begin(), moved.end());
    layout.SetTieShapes(std::move(shapes));
  }
}

}  // namespace kvt
