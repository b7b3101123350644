#pragma once
// TPolledFdStream: the bytes of a file descriptor as a read-only stream that never blocks for
// long: while no input is there it waits in slices of kWaitSliceMs and calls the wait check
// between them, so a writer that keeps its end open and silent cannot hold the reader for ever.
//
// It reads from a duplicate of the descriptor (the caller keeps its own), from the position the
// descriptor has. Read gives what one read of the descriptor gives, which may be fewer bytes
// than asked for (a pipe delivers its data in pieces) but at least one until the data ends; at
// the end it gives 0 and sets the error flag, and the descriptor is not read again. A failed
// poll or read sets the failed flag. A descriptor that cannot be duplicated (a closed standard
// input) reads as empty. Writing and seeking fail as in the base stream.
//
// The wait check may throw (the user-tool runtime raises a Lua error to end a run): the read in
// progress then gives nothing and consumes nothing, and a later read waits again.

#include <functional>
#include <utility>

#include "utils/stream.h"

namespace kvt {

class TPolledFdStream : public TKRVStream {
public:
  using TWaitCheck = std::function<void()>;
  static constexpr int kWaitSliceMs = 50;

  explicit TPolledFdStream(int fd);
  ~TPolledFdStream() override;

  // Called after each slice spent waiting; null waits without a check.
  void SetWaitCheck(TWaitCheck check) { wait = std::move(check); }

  int GetByte() override;
  int Read(void* buffer, int n) override;

private:
  const int fd;
  bool ended;
  TWaitCheck wait;
};

}  // namespace kvt
