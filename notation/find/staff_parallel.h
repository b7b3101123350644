#pragma once
// Work over the staves of a score spread across the machine's cores: the find command's
// searches and counts, and the review's statistics, take each staff (or piece of one) by itself.
//
// Contract: work(item, worker) runs once for every item in [0, count), on up to Workers(count)
// threads; worker (0 .. Workers(count) - 1) names the thread, so a caller can give each its own
// scratch (a find expression matches on one thread at a time); worker 0 is the calling thread.
// Items are handed out in increasing order. Returns when all have run. The calls for different
// items must only read what they share.

#include <functional>

namespace kvt {

// The threads ParallelForStaves uses for count items: the core count, at most count, at least 1.
int StaffWorkers(int count);

void ParallelForStaves(int count, const std::function<void(int item, int worker)>& work);

}  // namespace kvt
