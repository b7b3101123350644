/*
 * Reads a duplicated descriptor through a small state machine. Read starts in detect mode, peeks
 * at two raw bytes and switches either to plain copying or to zlib inflation; after each gzip
 * member it returns to a between-members check that starts the next member or finishes. Raw input
 * is buffered in raw between rawStart and rawEnd, and Fill compacts that window to the front and
 * polls in kWaitSliceMs slices, calling the wait check after each slice with no input. An error
 * sets failed and finished mode, after which every Read returns -1; a clean end returns 0 from
 * then on.
 */
#include "scripting/gz_input_stream.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kvt {

namespace {

// The two leading bytes of each gzip member; detect and between-members modes compare the first
// two held raw bytes against them.
constexpr unsigned char kGzipMagic0 = 0x1f;
constexpr unsigned char kGzipMagic1 = 0x8b;
// Inflate reads the gzip wrapper only.
constexpr int kGzipWindowBits = 15 + 16;

}  // namespace

// If dup fails the stream starts finished with failed still false, so the first Read reports an
// empty input (0), not an error.
TGzInputStream::TGzInputStream(int fd) : fd(::dup(fd)) {
  if (this->fd < 0) mode = TMode::kFinished;
}

TGzInputStream::~TGzInputStream() {
  // inflating records that inflateInit2 succeeded, so inflateEnd runs only on an initialised
  // stream.
  if (inflating) inflateEnd(&stream);
  if (fd >= 0) ::close(fd);
}

bool TGzInputStream::Fill(const TWaitCheck& wait) {
  if (inputEnded || failed) return false;
  // Moving the unread bytes to the front leaves the whole tail free for read; e.g. with rawStart
  // 16000 and rawEnd 16384, 384 bytes move to offset 0 and 16000 bytes of room open.
  if (rawStart > 0) {
    std::memmove(raw, raw + rawStart, rawEnd - rawStart);
    rawEnd -= rawStart;
    rawStart = 0;
  }
  // A buffer that is already full returns true without polling.
  if (rawEnd == sizeof raw) return true;
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    // Each poll waits at most kWaitSliceMs; an interrupted poll counts as an empty slice, so the
    // wait check runs and polling resumes.
    const int polled = ::poll(&ready, 1, kWaitSliceMs);
    if (polled < 0 && errno != EINTR) {
      failed = true;
      return false;
    }
    if (polled <= 0) {
      // Waiting is time like reading: the check may end it.
      if (wait) wait();
      continue;
    }
    const ssize_t n = ::read(fd, raw + rawEnd, sizeof raw - rawEnd);
    // An interrupted or would-block read goes back to poll instead of failing.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) {
      failed = true;
      return false;
    }
    // Zero bytes from read is end of file; inputEnded makes every later Fill return false at once.
    if (n == 0) {
      inputEnded = true;
      return false;
    }
    rawEnd += static_cast<size_t>(n);
    return true;
  }
}

bool TGzInputStream::Need(size_t n, const TWaitCheck& wait) {
  // Stops early at the end of input with fewer than n bytes held; callers tell end from error by
  // failed.
  while (rawEnd - rawStart < n) {
    if (!Fill(wait)) return false;
  }
  return true;
}

long TGzInputStream::Fail() {
  mode = TMode::kFinished;
  failed = true;
  return -1;
}

long TGzInputStream::Read(char* out, size_t size, const TWaitCheck& wait) {
  for (;;) {
    switch (mode) {
      case TMode::kFinished: return failed ? -1 : 0;
      case TMode::kDetect:
      case TMode::kBetweenMembers: {
        const bool first = mode == TMode::kDetect;
        // A false result at the end of input is not an error here: held below decides, so an input
        // of zero or one byte ends or reads as plain.
        Need(2, wait);
        if (failed) return Fail();
        const size_t held = rawEnd - rawStart;
        const bool gzip =
            held >= 2 && raw[rawStart] == kGzipMagic0 && raw[rawStart + 1] == kGzipMagic1;
        if (gzip) {
          // One z_stream serves every member: the first gets inflateInit2, later ones
          // inflateReset, which keeps its allocated state.
          const int status =
              inflating ? inflateReset(&stream) : inflateInit2(&stream, kGzipWindowBits);
          if (status != Z_OK) return Fail();
          inflating = true;
          mode = TMode::kGzip;
        } else if (first && held > 0) {
          mode = TMode::kPlain;
        } else {
          // An empty input, or what follows the last member.
          mode = TMode::kFinished;
        }
        break;
      }
      case TMode::kPlain: {
        if (rawStart == rawEnd && !Fill(wait)) {
          mode = TMode::kFinished;
          break;
        }
        const size_t n = std::min(size, rawEnd - rawStart);
        std::memcpy(out, raw + rawStart, n);
        rawStart += n;
        return static_cast<long>(n);
      }
      case TMode::kGzip: {
        if (rawStart == rawEnd && !Fill(wait)) return Fail();  // cut off inside a member
        stream.next_in = raw + rawStart;
        stream.avail_in = static_cast<uInt>(rawEnd - rawStart);
        stream.next_out = reinterpret_cast<Bytef*>(out);
        stream.avail_out = static_cast<uInt>(size);
        const int status = inflate(&stream, Z_NO_FLUSH);
        // inflate advances next_in, and rawStart follows what it left unconsumed, so those bytes
        // feed the next call or the next member.
        rawStart = rawEnd - stream.avail_in;
        const size_t produced = size - stream.avail_out;
        // A member end may come with output; the mode changes first and those bytes are still
        // returned below.
        if (status == Z_STREAM_END) {
          mode = TMode::kBetweenMembers;
        } else if ((status != Z_OK && status != Z_BUF_ERROR) ||
                   (produced == 0 && stream.avail_in > 0)) {
          // Input it cannot take while it has room for output: no progress is possible.
          return Fail();
        }
        // With no output, as when a call only consumes header bytes, the loop runs again instead
        // of returning 0, which callers read as the end.
        if (produced > 0) return static_cast<long>(produced);
        break;
      }
    }
  }
}

}  // namespace kvt
