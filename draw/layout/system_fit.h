#pragma once
// Narrowing a system that an item wider than the whole line made too wide. The staff layouts
// are not owned.

#include <span>

namespace kvt {

class TStaffDrawInfo;

// Narrows a system whose staves reach past `width` (an item wider than the whole line) until
// every staff is at most `width` wide. The system's x is narrowed, not each staff's positions:
// the stretches between the x at which any staff starts a position, widest first, give evenly
// while the narrower keep their width, so that what stood in line on the staves stays in
// line. The room of a head's accidentals before it gives only when nothing else can.
void FitSystemToWidth(std::span<TStaffDrawInfo* const> staves, int width);

}  // namespace kvt
