#include "draw/layout/ink_pieces.h"

#include <algorithm>
#include <cmath>

namespace kvt {

namespace {

// Steps of a curve flattened into pieces: a slur's pieces then hug its arc, so a mark under
// the arc's end is not pushed out as far as its middle.
constexpr int kCurvePieces = 12;

}  // namespace

void AddInkPieces(const TRecordedOp& op, std::vector<TDcRect>& out) {
  if (op.kind != TRecordedOp::TKind::kPath) {
    // Text's ink where the measure gives its letters' outline, else its box.
    const TDcRect& box = op.ink.IsEmpty() ? op.bounds : op.ink;
    if (!box.IsEmpty()) out.push_back(box);
    return;
  }
  AddPathPieces(op.path, op.paint, op.penWidth, out);
}

void AddPathPieces(const TDcPath& path, TPathPaint paint, double penWidth,
                   std::vector<TDcRect>& out) {
  const double half = paint == TPathPaint::kFill ? 0.5 : std::max(penWidth, 1.0) / 2;
  auto piece = [&](TDcPointF a, TDcPointF b) {
    out.push_back({static_cast<int>(std::floor(std::min(a.x, b.x) - half)),
                   static_cast<int>(std::floor(std::min(a.y, b.y) - half)),
                   static_cast<int>(std::ceil(std::max(a.x, b.x) + half)),
                   static_cast<int>(std::ceil(std::max(a.y, b.y) + half))});
  };
  TDcPointF at{}, start{};
  for (const TDcPath::TElement& e : path.Elements()) {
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

}  // namespace kvt
