/*
 * Splits the decompressed byte stream into lines. ReadLine pulls pieces of up to 512 bytes from
 * the zlib stream into piece, appends bytes up to and including the next line feed to the caller's
 * string, and keeps the rest of the piece for the next call. Append enforces the length bound
 * before it copies. End, damage or an over-long line sets finished, after which every call returns
 * kEnd; the wait check is installed on the polled source only for the length of each call.
 */
#include "scripting/gz_line_reader.h"

#include <algorithm>
#include <cstring>

namespace kvt {

bool TGzLineReader::Append(std::string& line, const char* bytes, size_t n) const {
  // The bound is checked as room left, not as line.size() + n, so the sum cannot overflow; e.g. a
  // bound of 1000 with 990 bytes held accepts at most 10 more.
  if (n > maxLineBytes - std::min(maxLineBytes, line.size())) return false;
  const size_t needed = line.size() + n;
  if (needed > line.capacity()) {
    // The string's own growth may double past the bound; a buffer of the exact size does not.
    std::string bigger;
    // Doubling keeps appends amortised, capped at the bound; e.g. bound 1000, capacity 600 and 700
    // needed reserves 1000 rather than 1200.
    bigger.reserve(std::min(maxLineBytes, std::max(needed, 2 * line.capacity())));
    bigger.append(line);
    line.swap(bigger);
  }
  line.append(bytes, n);
  return true;
}

TGzLineReader::TResult TGzLineReader::ReadLine(std::string& line, const TPieceCheck& check,
                                               const TWaitCheck& wait) {
  line.clear();
  if (finished) return TResult::kEnd;
  // The check may refer to the caller's frame: it serves this call only, however it ends.
  struct TWaitScope {
    TPolledFdStream& source;
    // The destructor clears the check on every exit, including a throw from check or wait.
    ~TWaitScope() { source.SetWaitCheck(nullptr); }
  } waitScope{source};
  source.SetWaitCheck(wait);
  for (;;) {
    if (pieceStart == pieceEnd) {
      const int n = input.ReadSome(piece, kPiece);
      // Zero bytes from a failed stream means damaged data; zero bytes otherwise is the end, and a
      // partial last line without a line feed is still returned as kLine.
      if (n == 0 && input.IsFailed()) {
        finished = true;
        return TResult::kDamaged;
      }
      if (n == 0) {
        finished = true;
        return line.empty() ? TResult::kEnd : TResult::kLine;
      }
      pieceStart = 0;
      pieceEnd = static_cast<size_t>(n);
      if (check) check(pieceEnd);
    }
    const char* from = piece + pieceStart;
    const size_t left = pieceEnd - pieceStart;
    const auto* feed = static_cast<const char*>(std::memchr(from, '\n', left));
    // take includes the line feed when one is found, else the rest of the piece, and the line then
    // continues in the next piece.
    const size_t take = feed != nullptr ? static_cast<size_t>(feed - from) + 1 : left;
    if (!Append(line, from, take)) {
      finished = true;
      return TResult::kTooLong;
    }
    pieceStart += take;
    if (feed != nullptr) {
      size_t end = line.size();
      // A line of only blanks trims to empty yet returns kLine, so callers must go by the result,
      // not by an empty string.
      while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r' ||
                         line[end - 1] == '\n'))
        --end;
      line.resize(end);
      return TResult::kLine;
    }
  }
}

}  // namespace kvt
