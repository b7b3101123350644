#pragma once
// Breaking a system inside a bar wider than the line, so that the staves stay in step: the
// time of the break, and whether a staff has a bar line to end on before it. The staff layouts
// are not owned; see TStaffDrawInfo::EndInsideBar for the cut itself.

#include <cstdint>
#include <span>

namespace kvt {

class TStaffDrawInfo;

// The latest time at or before `latest`, after the staves' first time, at which every staff
// that goes on past it starts an item, so that no staff is cut through a held note; without
// one, the first such time after `latest`; `latest` when there is none at all.
int64_t SharedItemStart(std::span<TStaffDrawInfo* const> staves, int64_t latest);

// The staff holds a bar line or a multi-bar rest's later bar after its first timed item and
// at or before `ticks`.
bool HoldsBarLineBy(const TStaffDrawInfo& staff, int64_t ticks);

}  // namespace kvt
