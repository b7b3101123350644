#pragma once
// The ink of a recorded drawing operation as boxes close to its outline: a glyph or a text its
// box, a path one box per segment (curves flattened), widened by half its pen. A slur's boxes
// then hug its arc, so what stands under its ends is not taken for what stands under its
// middle. Used by the mark placement and by tests that look for ink drawn over other ink.

#include <algorithm>
#include <cmath>
#include <vector>

#include "draw/device_context.h"
#include "draw/recording_context.h"

namespace kvt {

// Appends the boxes of op's ink to out (device units); nothing for an empty operation.
void AddInkPieces(const TRecordedOp& op, std::vector<TDcRect>& out);
// The same for a path painted with a pen penWidth device units wide.
void AddPathPieces(const TDcPath& path, TPathPaint paint, double penWidth,
                   std::vector<TDcRect>& out);

// Calls emit with each box of the path's ink, in the order AddPathPieces appends them: a
// recorder keeps them as they come, with no list of its own in between.
template <class F>
void ForEachPathPiece(const TDcPath& path, TPathPaint paint, double penWidth, F&& emit) {
  // Steps of a curve flattened into pieces: a slur's pieces then hug its arc, so a mark under
  // the arc's end is not pushed out as far as its middle.
  constexpr int kCurvePieces = 12;
  const double half = paint == TPathPaint::kFill ? 0.5 : std::max(penWidth, 1.0) / 2;
  auto piece = [&](TDcPointF a, TDcPointF b) {
    emit(TDcRect{static_cast<int>(std::floor(std::min(a.x, b.x) - half)),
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
