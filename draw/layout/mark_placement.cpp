#include "draw/layout/mark_placement.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_drawing.h"
#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "notation/items/general_expression.h"
#include "notation/staff/music_staff.h"

namespace kvt {

namespace {

// Steps of a curve flattened into pieces: a slur's pieces then hug its arc, so a mark under
// the arc's end is not pushed out as far as its middle.
constexpr int kCurvePieces = 12;

// The ink of one recorded operation as boxes: a glyph or a text its box, a path one box per
// flattened segment, widened by half its pen.
void AddInkPieces(const TRecordedOp& op, std::vector<TDcRect>& out) {
  if (op.kind != TRecordedOp::TKind::kPath) {
    if (!op.bounds.IsEmpty()) out.push_back(op.bounds);
    return;
  }
  const double half = op.paint == TPathPaint::kFill ? 0.5 : std::max(op.penWidth, 1.0) / 2;
  auto piece = [&](TDcPointF a, TDcPointF b) {
    out.push_back({static_cast<int>(std::floor(std::min(a.x, b.x) - half)),
                   static_cast<int>(std::floor(std::min(a.y, b.y) - half)),
                   static_cast<int>(std::ceil(std::max(a.x, b.x) + half)),
                   static_cast<int>(std::ceil(std::max(a.y, b.y) + half))});
  };
  TDcPointF at{}, start{};
  for (const TDcPath::TElement& e : op.path.Elements()) {
    switch (e.kind) {
      case TDcPath::TKind::kMove: at = start = e.p[0]; break;
      case TDcPath::TKind::kLine:
        piece(at, e.p[0]);
        at = e.p[0];
        break;
      case TDcPath::TKind::kCubic: {
        TDcPointF from = at;
        for (int i = 1; i <= kCurvePieces; ++i) {
          const double t = static_cast<double>(i) / kCurvePieces, u = 1 - t;
          const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
          const TDcPointF to{a * at.x + b * e.p[0].x + c * e.p[1].x + d * e.p[2].x,
                             a * at.y + b * e.p[0].y + c * e.p[1].y + d * e.p[2].y};
          piece(from, to);
          from = to;
        }
        at = e.p[2];
        break;
      }
      case TDcPath::TKind::kClose:
        piece(at, start);
        at = start;
        break;
    }
  }
}

bool Overlap(const TDcRect& a, const TDcRect& b, int pad) {
  return a.left < b.right + pad && b.left < a.right + pad && a.top < b.bottom + pad &&
         b.top < a.bottom + pad;
}

TDcRect Shifted(const TDcRect& r, int dy) { return {r.left, r.top + dy, r.right, r.bottom + dy}; }

// The boxes placed so far, bucketed by x so that a mark looks only at what stands near it.
class TInkGrid {
public:
  explicit TInkGrid(int width) : width(std::max(width, 1)) {}
  void Add(const TDcRect& box) {
    if (box.IsEmpty()) return;
    boxes.push_back(box);
    const auto [first, last] = Columns(box);
    if (buckets.size() <= last) buckets.resize(last + 1);
    for (size_t c = first; c <= last; ++c) buckets[c].push_back(boxes.size() - 1);
  }
  // Calls f with every box that may overlap the columns of `box`.
  template <class F>
  void Near(const TDcRect& box, F&& f) const {
    const auto [first, last] = Columns(box);
    for (size_t c = first; c <= last && c < buckets.size(); ++c)
      for (const size_t k : buckets[c]) f(boxes[k]);
  }

private:
  std::pair<size_t, size_t> Columns(const TDcRect& box) const {
    return {static_cast<size_t>(std::max(box.left, 0) / width),
            static_cast<size_t>(std::max(box.right, 0) / width)};
  }
  int width;
  std::vector<TDcRect> boxes;
  std::vector<std::vector<size_t>> buckets;
};

struct TMark {
  int slot = 0;
  int item = 0;
  bool below = true;
  bool keep = false;  // within the staff's lines: where the user put it
  TDcRect all;
  std::vector<TDcRect> pieces;
};

// The recorded drawing of one staff, its middle line at y 0.
void RecordStaff(TScoreDrawInfo& score, int slot, TRecordingContext& recorder) {
  // The phase comes back whatever the drawing throws.
  class TRecordingScope {
  public:
    TRecordingScope(TMusicFonts& fonts, TDeviceContext& recorder)
        : fonts(fonts), saved(fonts.BeginRecording(recorder)) {}
    ~TRecordingScope() { fonts.EndRecording(saved); }
    TRecordingScope(const TRecordingScope&) = delete;
    TRecordingScope& operator=(const TRecordingScope&) = delete;

  private:
    TMusicFonts& fonts;
    TMusicFonts::TRecordingState saved;
  };
  const TRecordingScope scope(score.Fonts(), recorder);
  DrawStaff(score, slot, {0, INT_MAX}, 0, -score.GetStack(slot).originY);
}

// Moves each mark of one group of staves (layered staves stand as one) outwards until its
// ink clears what stands there, and adds every slot's ink to its outline.
void PlaceGroup(TScoreDrawInfo& score, int first, int last, std::vector<TStaffOutline>& outlines) {
  TMusicFonts& fonts = score.Fonts();
  TDeviceContext* sizing = fonts.SizingContext();
  const auto* sizingRecorder = dynamic_cast<const TRecordingContext*>(sizing);
  const int step = score.GetStepHeight();
  // A mark keeps half a space from other ink.
  const int pad = std::max(1, step);
  TInkGrid grid(8 * step);
  std::vector<TMark> marks;
  std::vector<std::vector<TDcRect>> slotInk(static_cast<size_t>(last - first + 1));
  for (int slot = first; slot <= last; ++slot) {
    if (score.GetStack(slot).collapsed) continue;
    TStaffDrawInfo& layout = *score.GetStaffDrawInfo(slot);
    layout.SetMarkShifts({});
    const TMusicStaff& staff = *layout.GetStaff();
    TRecordingContext recorder(sizing ? sizing->DpiX() : 96, sizing ? sizing->DpiY() : 96,
                               sizingRecorder ? sizingRecorder->TextMeasure() : nullptr);
    RecordStaff(score, slot, recorder);
    std::map<int, size_t> markOf;
    std::vector<TDcRect>& ink = slotInk[static_cast<size_t>(slot - first)];
    for (const TRecordedOp& op : recorder.Ops()) {
      const TDrawnSource& source = op.source;
      // The system's own marks and connecting bar lines belong to no staff's outline.
      if (source.staff < 0 || source.part == TDrawnPart::kBarLine) continue;
      const TNotatedItem* item = source.part == TDrawnPart::kOtherItem && source.item >= 0
                                     ? staff.GetItem(source.item)
                                     : nullptr;
      if (item && item->IsExpressionClass()) {
        auto [at, added] = markOf.try_emplace(source.item, marks.size());
        if (added) {
          const auto& expression = static_cast<const TNtnGeneralExpression&>(*item);
          TMark mark;
          mark.slot = slot;
          mark.item = source.item;
          mark.below = expression.GetPos() > 0;
          mark.keep = staff.GetLines() > 0 && expression.GetPos() >= staff.GetTopLinePosition() &&
                      expression.GetPos() <= staff.GetBottomLinePosition();
          marks.push_back(std::move(mark));
        }
        AddInkPieces(op, marks[at->second].pieces);
        continue;
      }
      const size_t before = ink.size();
      AddInkPieces(op, ink);
      for (size_t k = before; k < ink.size(); ++k) grid.Add(ink[k]);
    }
  }
  for (TMark& mark : marks)
    for (const TDcRect& piece : mark.pieces)
      mark.all = mark.all.IsEmpty() ? piece
                                    : TDcRect{std::min(mark.all.left, piece.left),
                                              std::min(mark.all.top, piece.top),
                                              std::max(mark.all.right, piece.right),
                                              std::max(mark.all.bottom, piece.bottom)};
  // Left to right, then top to bottom: not the order of entry.
  std::sort(marks.begin(), marks.end(), [](const TMark& a, const TMark& b) {
    return std::tie(a.all.left, a.all.top, a.all.right, a.all.bottom, a.slot, a.item) <
           std::tie(b.all.left, b.all.top, b.all.right, b.all.bottom, b.slot, b.item);
  });
  std::vector<std::vector<std::pair<int, float>>> shifts(slotInk.size());
  for (TMark& mark : marks) {
    int dy = 0;
    if (!mark.keep) {
      // Each move sets dy to a place one box asks for, strictly outwards, so there are at most
      // as many moves as boxes near the mark; the bound only guards that reasoning.
      size_t moves = 0;
      for (bool moved = true; moved && moves < 4096; ++moves) {
        moved = false;
        for (const TDcRect& piece : mark.pieces) {
          const TDcRect at = Shifted(piece, dy);
          grid.Near(at, [&](const TDcRect& other) {
            if (!Overlap(Shifted(piece, dy), other, pad)) return;
            dy = mark.below ? other.bottom + pad - piece.top : other.top - pad - piece.bottom;
            moved = true;
          });
        }
      }
    }
    for (const TDcRect& piece : mark.pieces) {
      grid.Add(Shifted(piece, dy));
      slotInk[static_cast<size_t>(mark.slot - first)].push_back(Shifted(piece, dy));
    }
    if (dy != 0)
      shifts[static_cast<size_t>(mark.slot - first)].push_back(
          {mark.item, static_cast<float>(dy) / static_cast<float>(step)});
  }
  for (int slot = first; slot <= last; ++slot) {
    const size_t k = static_cast<size_t>(slot - first);
    if (!shifts[k].empty()) score.GetStaffDrawInfo(slot)->SetMarkShifts(std::move(shifts[k]));
    TStaffOutline outline(step);
    for (const TDcRect& box : slotInk[k]) outline.Add(box);
    outlines[static_cast<size_t>(slot)] = std::move(outline);
  }
}

}  // namespace

std::vector<TStaffOutline> PlaceMarksClear(TScoreDrawInfo& score) {
  const int count = score.GetStaffCount();
  std::vector<TStaffOutline> outlines(static_cast<size_t>(count),
                                      TStaffOutline(score.GetStepHeight()));
  for (int first = 0; first < count;) {
    int last = first;
    while (last + 1 < count && !score.GetStack(last + 1).startsGroup) ++last;
    PlaceGroup(score, first, last, outlines);
    first = last + 1;
  }
  return outlines;
}

}  // namespace kvt
