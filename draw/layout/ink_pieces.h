#pragma once
// The ink of a recorded drawing operation as boxes close to its outline: a glyph or a text its
// box, a path one box per segment (curves flattened), widened by half its pen. A slur's boxes
// then hug its arc, so what stands under its ends is not taken for what stands under its
// middle. Used by the mark placement and by tests that look for ink drawn over other ink.

#include <vector>

#include "draw/device_context.h"
#include "draw/recording_context.h"

namespace kvt {

// Appends the boxes of op's ink to out (device units); nothing for an empty operation.
void AddInkPieces(const TRecordedOp& op, std::vector<TDcRect>& out);
// The same for a path painted with a pen penWidth device units wide.
void AddPathPieces(const TDcPath& path, TPathPaint paint, double penWidth,
                   std::vector<TDcRect>& out);

}  // namespace kvt
