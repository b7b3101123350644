#pragma once
// Where a bar line stands vertically and the stretches of it left blank, so that a mark
// standing across a bar line that joins two staves is not crossed by it.

#include <vector>

namespace kvt {

// A stretch of a bar line left blank, device y from top to bottom.
struct TBarLineGap {
  int top = 0;
  int bottom = 0;
};

// A bar line from device y top to bottom with its gaps (sorted, disjoint, within top..bottom).
struct TBarLineSpan {
  int top = 0;
  int bottom = 0;
  std::vector<TBarLineGap> gaps;
};

}  // namespace kvt
