#include "draw/layout/slur_shaping.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>

#include "draw/layout/fonts_recording_scope.h"
#include "draw/layout/score_draw_info.h"
#include "draw/layout/slur_layout.h"
#include "draw/layout/staff_draw_info.h"
#include "draw/music_fonts.h"
#include "utils/number_helpers.h"

namespace kvt {

namespace {

// The slur's own notes, which it meets by design: the one it is drawn for (and its beam), and
// its end note but for that note's accidentals.
bool OwnNote(const TDrawnSource& source, int staffIndex, const TStaffSlur& slur) {
  if (source.staff != staffIndex) return false;
  if (source.item == slur.first) return true;
  return source.item == slur.last && source.part != TDrawnPart::kAccidental;
}

// Whether the curve's near edge comes within `clear` of the box (or passes beyond it) over the
// box's width, for a slur above (d > 0) or below its notes.
bool Meets(const TCubicCurve& curve, const TDcRect& box, int d, int clear) {
  const int left = std::max(box.left, curve.start.x), right = std::min(box.right, curve.end.x);
  if (left > right) return false;
  for (const int x : {left, left + (right - left) / 2, right}) {
    const int y = curve.YAtX(x);
    if (d > 0 ? y + clear > box.top : y - clear < box.bottom) return true;
  }
  return false;
}

// Whether a slur crosses a beam of its own staff between its ends (within left..right): its
// ink, `pen` inside its curve and `thick` outside it (d > 0: above), meets the beam's, or it
// passes from one side of the beam to the other. A slur drawn to the stem end of a beamed
// note stands between its heads and its beam; rising as a slur rises, it often runs out
// through the beam.
bool CrossesBeam(const TCubicCurve& curve, const TDcRect& box, int left, int right, int d, int pen,
                 int thick) {
  left = std::max(left, box.left);
  right = std::min(right, box.right);
  if (left > right) return false;
  const int up = d > 0 ? thick : pen, down = d > 0 ? pen : thick;
  // The curve stays within its points' hull: a beam wholly above or below it is not crossed.
  const auto [low, high] = std::minmax({curve.start.y, curve.c1.y, curve.c2.y, curve.end.y});
  if (box.bottom <= low - up || box.top >= high + down) return false;
  int sides = 0;
  for (const int x : {left, left + (right - left) / 2, right}) {
    const int y = curve.YAtX(x);
    if (y + down > box.top && y - up < box.bottom) return true;
    sides |= y < box.top ? 1 : 2;
  }
  return sides == 3;
}

// Adds a piece of a beam's ink to the beams' boxes: the pieces of one stretch of beam (its
// edges and ends, each beam of a group of sixteenths) stand as one box, so that a slur is
// fitted over each stretch once.
void AddBeamPiece(std::vector<TDcRect>& beams, const TDcRect& piece) {
  for (TDcRect& box : beams)
    if ((piece.left >= box.left - 1 && piece.right <= box.right + 1) ||
        (box.left >= piece.left - 1 && box.right <= piece.right + 1)) {
      box.Unite(piece);
      return;
    }
  beams.push_back(piece);
}

// How many times the rise a slur may take to go over the other layer it may take rather than
// pass through that layer.
constexpr int kPassingRise = 3;

}  // namespace

TCubicCurve FitOverBoxes(const TCubicCurve& slur, const std::vector<TDcRect>& boxes, int d,
                         int clear, TFreeEnds free, const TLayoutMetrics& m, bool endsAtNotes) {
  TDcPoint start = slur.start, end = slur.end;
  const int beside = 2 * m.Space();
  const auto outwards = [d](int y, int clearY) {
    return d > 0 ? std::min(y, clearY) : std::max(y, clearY);
  };
  const auto under = [](const TDcRect& box, int x) { return box.left <= x && x <= box.right; };
  for (const TDcRect& box : boxes) {
    const int clearY = d > 0 ? box.top - clear : box.bottom + clear;
    if ((free.start && box.left < start.x + beside) || under(box, start.x))
      start.y = outwards(start.y, clearY);
    if ((free.end && box.right > end.x - beside) || under(box, end.x))
      end.y = outwards(end.y, clearY);
  }
  // A curve bowed out from its ends stands beyond the line between them: only the points beyond
  // that line can shape it.
  const double slope = static_cast<double>(end.y - start.y) / std::max(end.x - start.x, 1);
  std::vector<TDcPoint> points{start};
  for (const TDcRect& box : boxes) {
    const int clearY = d > 0 ? box.top - clear : box.bottom + clear;
    for (const int edge : {box.left, box.right}) {
      const int x = std::clamp(edge, slur.start.x + 1, slur.end.x - 1);
      if (d * (start.y + slope * (x - start.x) - clearY) > 0) points.push_back({x, clearY});
    }
  }
  points.push_back(end);
  TCubicCurve fitted;
  fitted.FitOver(points, SlurHeight(m, static_cast<double>(slur.end.x) - slur.start.x), d,
                 endsAtNotes ? INT_MAX : SlurReach(m));
  return fitted;
}

namespace {

// The ink of a slur drawn along the curve, as recorded.
std::vector<TInkPiece> SlurInk(TMusicFonts& fonts, const TCubicCurve& curve, bool below,
                               bool grace, const TDrawnSource& source) {
  const TDeviceContext* sizing = fonts.SizingContext();
  TInkRecorder recorder(sizing ? sizing->DpiX() : 96, sizing ? sizing->DpiY() : 96, nullptr);
  {
    const TFontsRecordingScope scope(fonts, recorder);
    const TDrawnSourceScope drawn(&recorder, source);
    fonts.DrawSlurCurve(curve, below, grace);
  }
  return recorder.TakePieces();
}

bool InkMeets(const std::vector<TInkPiece>& ink, const std::vector<TDcRect>& boxes) {
  for (const TInkPiece& piece : ink)
    for (const TDcRect& box : boxes)
      if (piece.box.Overlaps(box)) return true;
  return false;
}

// A slur fitted on one side: whether it met a note there (`met`), the curve fitted over all
// it passes and whether its ink then stands clear of them (`clear`: a curve whose ends are
// too near a tall stem or beam between them cannot rise over it), how much farther out than
// the computed curve that takes its apex (`rise`), and, where the other layer stands in its
// way, the curve clear of its own staff's notes alone.
struct TSideFit {
  bool met = false;
  bool clear = true;
  TCubicCurve curve;
  int rise = 0;
  std::optional<TCubicCurve> ownOnly;
  // Whether an end at a note goes out beyond another layer's note head standing over it: the
  // slur would then read as one to that note.
  bool endPastOtherLayer = false;
};

TSideFit FitSide(TMusicFonts& fonts, const TCubicCurve& curve, int d, const TNoteInkIndex& notes,
                 size_t k, int staffIndex, const TStaffSlur& slur, TFreeEnds free, int clear,
                 int pen, const TLayoutMetrics& m) {
  TSideFit fit;
  fit.curve = curve;
  // The slur's ink beyond its curve at its middle.
  const int thick = TMusicFonts::SlurReach(m.Space(), slur.IsGrace());
  std::vector<TDcRect> all, own, ownBeams;
  bool meetsOwn = false, crossesBeam = false;
  notes.Between(curve.start.x, curve.end.x, [&](const TNoteInkIndex::TEntry& e) {
    if (e.slot == k && e.source.part == TDrawnPart::kBeam)
      crossesBeam = crossesBeam || CrossesBeam(curve, e.box, curve.start.x + pen, curve.end.x - pen,
                                               d, pen, thick);
    if (e.slot == k && OwnNote(e.source, staffIndex, slur)) {
      if (e.source.part == TDrawnPart::kBeam) AddBeamPiece(ownBeams, e.box);
      return;
    }
    // A staff's own tuplet marks stand beyond its slurs (a bracket is laid over them, a number
    // moved clear of them); another layer's stand at their notes, and its slurs go over them.
    if (e.slot == k && e.source.part == TDrawnPart::kTuplet) return;
    // Such a mark is then placed by its box against the slur's pieces: the slur keeps clear of
    // it beside it too.
    TDcRect box = e.box;
    if (e.source.part == TDrawnPart::kTuplet)
      box = {box.left - clear, box.top, box.right + clear, box.bottom};
    all.push_back(box);
    if (e.slot != k && e.source.part == TDrawnPart::kNote) {
      const auto beyond = [&](const TDcPoint& end) {
        return box.left <= end.x && end.x <= box.right &&
               (d > 0 ? box.top < end.y : box.bottom > end.y);
      };
      fit.endPastOtherLayer = fit.endPastOtherLayer || (!free.start && beyond(curve.start)) ||
                              (!free.end && beyond(curve.end));
    }
    const bool here = Meets(curve, box, d, pen);
    fit.met = fit.met || here;
    if (e.slot == k) {
      own.push_back(box);
      meetsOwn = meetsOwn || here;
    }
  });
  if (crossesBeam) fit.met = meetsOwn = true;
  if (!fit.met) return fit;
  // Over its own notes' beams too where it crosses one or an end moves out beyond what stands
  // over it: an end drawn to a stem's end inside a beam then goes out beyond the beam.
  const auto overAnEnd = [&](const TDcRect& box) {
    return (box.left <= curve.start.x && curve.start.x <= box.right) ||
           (box.left <= curve.end.x && curve.end.x <= box.right);
  };
  if (crossesBeam || std::any_of(all.begin(), all.end(), overAnEnd)) {
    all.insert(all.end(), ownBeams.begin(), ownBeams.end());
    own.insert(own.end(), ownBeams.begin(), ownBeams.end());
  }
  fit.curve = FitOverBoxes(curve, all, d, clear, free, m);
  fit.rise = d * (curve.Apex(d).y - fit.curve.Apex(d).y);
  fit.clear = !InkMeets(SlurInk(fonts, fit.curve, d < 0, slur.IsGrace(),
                                {staffIndex, slur.first, TDrawnPart::kSlur}),
                        all);
  if (own.size() < all.size())
    fit.ownOnly = meetsOwn ? FitOverBoxes(curve, own, d, clear, free, m) : curve;
  return fit;
}

}  // namespace

void ShapeSlursClear(TScoreDrawInfo& score, int first, std::vector<std::vector<TInkPiece>>& ink,
                     const TNoteInkIndex& notes) {
  TMusicFonts& fonts = score.Fonts();
  const TDeviceContext* sizing = fonts.SizingContext();
  for (size_t k = 0; k < ink.size(); ++k) {
    const int slot = first + static_cast<int>(k);
    TStaffDrawInfo& layout = *score.GetStaffDrawInfo(slot);
    if (score.GetStack(slot).collapsed || layout.Slurs().Count() == 0) continue;
    const int staffIndex = layout.GetStaffIndex() >= 0 ? layout.GetStaffIndex() : slot;
    const int64_t staffY = layout.GetStaffY();
    const TLayoutMetrics& m = layout.Metrics();
    const int space = m.Space();
    // Half a space between a slur and the notes it passes; a slur that comes within a pen's
    // width of one is fitted again.
    const int pen = TMusicFonts::SlurPenWidth(space);
    const int clear = space / 2 + pen;
    // A slur fitted over the other layer as well that rises this much further passes it.
    const int tooFar = 3 * space;
    std::vector<TSlurShape> shapes;
    for (int i = 0; i < layout.Slurs().Count(); ++i) {
      const TStaffSlur& slur = layout.Slurs().At(i);
      if (slur.IsHidden() && !layout.ShowsHiddenItems()) continue;
      // As recorded: y from the middle line.
      const TCubicCurve curve = slur.curve.ShiftedY(-staffY);
      if (curve.end.x - curve.start.x < 2) continue;
      const int d = slur.IsBelow() ? -1 : 1;
      const int firstAt = layout.FindDrawPosOfItem(slur.first);
      const TFreeEnds free{
          firstAt > 0 && curve.start.x < layout.XOfPosition(firstAt) - m.UnitWidth(),
          layout.FindDrawPosOfItem(slur.last) < 0};
      TSideFit side = FitSide(fonts, curve, d, notes, k, staffIndex, slur, free, clear, pen, m);
      if (!side.met) continue;
      // An end gone out over another layer's note reads as a slur to that note: the other
      // side, where it stands clear, is taken instead.
      const bool misread = side.endPastOtherLayer;
      if (side.rise > tooFar || !side.clear || misread) {
        // Far out over the other layer, or unable to clear it: on the other side of its
        // notes, if it stands clear there and nearer; else over both, unless it cannot clear
        // them or that is so far out that it would read as another staff's: then over its own
        // staff's notes only, through the other layer.
        TStaffSlur turned;
        if (!slur.IsGrace() && firstAt > 0 &&
            ComputeSlur(layout, turned, firstAt, ClampToInt(layout.XOfPosition(firstAt)), nullptr,
                        -d)) {
          TSideFit other = FitSide(fonts, turned.curve.ShiftedY(-staffY), -d, notes, k,
                                   staffIndex, slur, free, clear, pen, m);
          const bool nearer = other.rise < side.rise && other.rise <= tooFar;
          const bool better = (other.clear && !side.clear) ||
                              (nearer && (other.clear || side.rise > tooFar)) ||
                              (misread && other.clear && other.rise <= kPassingRise * tooFar);
          if (better) {
            shapes.push_back({slur.first, slur.IsGrace(), d > 0, other.curve});
            continue;
          }
        }
        if (side.ownOnly.has_value() && side.rise > kPassingRise * tooFar)
          side.curve = *side.ownOnly;
      }
      shapes.push_back({slur.first, slur.IsGrace(), d < 0, side.curve});
    }
    if (shapes.empty()) continue;
    // The new curves' ink stands for the old.
    TInkRecorder recorder(sizing ? sizing->DpiX() : 96, sizing ? sizing->DpiY() : 96, nullptr);
    {
      const TFontsRecordingScope scope(fonts, recorder);
      for (const TSlurShape& shape : shapes) {
        const TDrawnSourceScope source(&recorder, {staffIndex, shape.first, TDrawnPart::kSlur});
        fonts.DrawSlurCurve(shape.curve, shape.below, shape.grace);
      }
    }
    std::vector<TInkPiece>& pieces = ink[k];
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                [&](const TInkPiece& piece) {
                                  return piece.source.part == TDrawnPart::kSlur &&
                                         std::any_of(shapes.begin(), shapes.end(),
                                                     [&](const TSlurShape& s) {
                                                       return s.first == piece.source.item;
                                                     });
                                }),
                 pieces.end());
    pieces.insert(pieces.end(), recorder.Pieces().begin(), recorder.Pieces().end());
    layout.SetSlurShapes(std::move(shapes));
  }
}

}  // namespace kvt
