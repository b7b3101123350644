#include "utils/polled_fd_stream.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace kvt {

// No descriptor to duplicate (standard input closed) reads as empty input.
TPolledFdStream::TPolledFdStream(int fd) : fd(::dup(fd)), ended(this->fd < 0) {}

TPolledFdStream::~TPolledFdStream() {
  if (fd >= 0) ::close(fd);
}

int TPolledFdStream::GetByte() {
  unsigned char byte = 0;
  return Read(&byte, 1) == 1 ? byte : 0;
}

int TPolledFdStream::Read(void* buffer, int n) {
  if (n <= 0) return 0;
  if (IsFailed()) return 0;
  if (ended) {
    SetError();
    return 0;
  }
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, kWaitSliceMs);
    if (polled < 0 && errno != EINTR) {
      SetFailed();
      return 0;
    }
    if (polled <= 0) {
      // Waiting is time like reading: the check may end it.
      if (wait) wait();
      continue;
    }
    const ssize_t got = ::read(fd, buffer, static_cast<size_t>(n));
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got < 0) {
      SetFailed();
      return 0;
    }
    if (got == 0) {
      ended = true;
      SetError();
      return 0;
    }
    return static_cast<int>(got);
  }
}

}  // namespace kvt
