#pragma once
// TGzInputStream: the bytes of a file descriptor, gzip-compressed or plain (told apart by the
// gzip magic at the start, as zlib's gzip reader does), read without ever blocking for long:
// while no input is there, the reader waits in short slices and calls the wait check between
// them, so a writer that keeps its end open and silent cannot hold the reader for ever.
//
// Compressed input may hold several members one after another; bytes after a member that do
// not start another one are ignored. Damaged or cut-off compressed data, and a failed read, are
// errors, never an early end. After an error or the end the stream gives nothing more.

#include <zlib.h>

#include <functional>

namespace kvt {

class TGzInputStream {
public:
  // Called after each slice of waiting; it may throw (a Lua error) to stop the waiting.
  using TWaitCheck = std::function<void()>;
  static constexpr int kWaitSliceMs = 50;

  // Reads from a duplicate of fd (the caller keeps fd), from its current position.
  explicit TGzInputStream(int fd);
  ~TGzInputStream();
  TGzInputStream(const TGzInputStream&) = delete;
  TGzInputStream& operator=(const TGzInputStream&) = delete;

  // Up to size bytes into out: how many (at least 1), 0 at the end, -1 for an error.
  long Read(char* out, size_t size, const TWaitCheck& wait);

private:
  enum class TMode { kDetect, kPlain, kGzip, kBetweenMembers, kFinished };
  // Reads more raw bytes after those held; false at the end of the input or on an error
  // (failed set).
  bool Fill(const TWaitCheck& wait);
  // Makes at least n raw bytes available when the input has them; false when it ends first.
  bool Need(size_t n, const TWaitCheck& wait);
  long Fail();

  int fd = -1;
  TMode mode = TMode::kDetect;
  bool inputEnded = false;
  bool failed = false;
  bool inflating = false;
  z_stream stream{};
  unsigned char raw[16384];
  size_t rawStart = 0;
  size_t rawEnd = 0;
};

}  // namespace kvt
