#include "draw/layout/ink_pieces.h"

namespace kvt {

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
  ForEachPathPiece(path, paint, penWidth, [&out](const TDcRect& box) { out.push_back(box); });
}

}  // namespace kvt
