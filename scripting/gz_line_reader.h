#pragma once
// TGzLineReader: lines of a file descriptor read through the decompressing stream in gzip mode
// over a TPolledFdStream, so compressed and plain input read alike (told apart by the gzip
// magic), concatenated gzip members read as one text, and waiting for input is checked as
// reading is. Lines may be of any length up to a bound; they are read in pieces of at most 512
// bytes, each as soon as it is there.
//
// Only a line feed ends a line: a zero byte is data like any other. A line that ended in a line
// feed comes back without its trailing blanks, tabs, CR and LF; the last line of the input,
// without a line feed, comes back as it is. A line longer than the bound is an error, found
// while it grows: the line's buffer never holds more than the bound. Damaged or cut-off
// compressed data is an error, never an early end; input of five bytes or fewer is plain text
// whatever it begins with (no gzip member is that short). After an error the reader reads no
// more.

#include <functional>
#include <string>

#include "utils/polled_fd_stream.h"
#include "utils/zlib_in_stream.h"

namespace kvt {

class TGzLineReader {
public:
  enum class TResult { kLine, kEnd, kDamaged, kTooLong };
  // Called with the size of every piece read, before it is used; it may throw (a Lua error) to
  // stop the reading, and the part of the line read so far is then dropped.
  using TPieceCheck = std::function<void(size_t)>;
  using TWaitCheck = TPolledFdStream::TWaitCheck;

  // Reads from a duplicate of fd (the caller keeps fd), from its current position.
  explicit TGzLineReader(int fd, size_t maxLineBytes)
      : source(fd), input(TKRVZLibInStream::kModeGzip, &source), maxLineBytes(maxLineBytes) {}
  TGzLineReader(const TGzLineReader&) = delete;
  TGzLineReader& operator=(const TGzLineReader&) = delete;

  // The bound applies from the next read on.
  void SetMaxLineBytes(size_t bytes) { maxLineBytes = bytes; }
  // wait: called while no input is there (TPolledFdStream), during this call only; it may
  // throw as check may.
  TResult ReadLine(std::string& line, const TPieceCheck& check = nullptr,
                   const TWaitCheck& wait = nullptr);

private:
  static constexpr int kPiece = 512;
  // Appends n bytes, growing the buffer no further than the bound; false when they do not fit.
  bool Append(std::string& line, const char* bytes, size_t n) const;

  TPolledFdStream source;
  TKRVZLibInStream input;
  size_t maxLineBytes;
  bool finished = false;
  char piece[kPiece];
  size_t pieceStart = 0;
  size_t pieceEnd = 0;
};

}  // namespace kvt
