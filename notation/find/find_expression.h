#pragma once
// TKVTFindExpression: the find command's pattern over item texts, compiled with PCRE2.
//
// Syntax: a text starting with "/" is a regular expression (the rest, unchanged); any other
// text is a wildcard pattern (WildcardToPattern). A text starting with "|" is matched anchored
// at the subject's start, every other one anywhere in it. "::OctaveAccidentalUnassigned" is
// the special search for notes whose accidental a reader may misread: the searches test notes
// instead of matching it (IsAccidentalSearch).
//
// Every match runs under a match limit and a bound on its backtracking memory, so no pattern a
// user types can hold the caller for long: a match that hits a limit answers false. Patterns
// are compiled to machine code where the library can (TFindEngine::kMachineCode); that code
// counts the match limit too and runs on its own stack of kJitStackBytes; a match that needs
// more stack than that is run again by the interpreter under its depth and heap limits.
// Subjects are passed with their length and may hold any bytes; one that is not UTF-8 never
// matches.
//
// Contract: the object owns its compiled pattern and releases it; not copyable. Not thread
// safe (one match data block and stack per object).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvt {

// The longest expression text kept, in bytes (cut at a character boundary).
inline constexpr size_t kFindTextMaxBytes = 255;
inline constexpr std::string_view kOctaveAccidentalSearch = "::OctaveAccidentalUnassigned";

// Why a text did not compile: PCRE2's message and the byte offset in the typed text where it
// failed (the "/" of an expression counted, a wildcard's character that became the failing
// part of its pattern).
struct TFindCompileError {
  std::string message;
  size_t offset = 0;
  // "message at offset N", for a message box.
  std::string Text() const;
  bool operator==(const TFindCompileError&) const = default;
};

// The regular expression of a wildcard text: "(" and ")" copied (counting the depth), "*"
// becomes ".*" outside parentheses and "|" inside them, every other one of ".^$*+?()[]{|\"
// escaped with a backslash, anything else (multi-byte characters whole) copied.
std::string WildcardToPattern(std::string_view wildcard);

// The find text that finds exactly the item whose record line this is: "/^" and the record
// with every pattern character escaped, cut (at a character boundary, never inside an escape)
// to kFindTextMaxBytes, so a long record is found by its prefix.
std::string QuoteRecordForFind(std::string_view record);

// How patterns are matched: compiled to machine code when the library can, else (or always,
// with kInterpreter) by the library's interpreter. Both find the same matches; only a match
// at the very edge of the match limit, which the two count differently, may end in one and
// not in the other.
enum class TFindEngine { kMachineCode, kInterpreter };

class TKVTFindExpression {
public:
  explicit TKVTFindExpression(TFindEngine engine = TFindEngine::kMachineCode);
  ~TKVTFindExpression();
  TKVTFindExpression(const TKVTFindExpression&) = delete;
  TKVTFindExpression& operator=(const TKVTFindExpression&) = delete;

  // Stores the text (cut to kFindTextMaxBytes at a character boundary) and compiles it. A
  // text equal to the stored one changes nothing and answers the stored outcome. On failure
  // no pattern is held (Match answers false) and the error is answered.
  std::optional<TFindCompileError> Compile(std::string_view text);

  // Whether the compiled pattern matches the subject; false without a pattern or when a
  // limit is hit.
  bool Match(std::string_view subject) const;

  // False only when no subject beginning with `prefix` can match: the pattern is anchored at
  // the subject's start and the prefix fails even as a partial match. Lets a search skip
  // items by the head of their record without writing it whole.
  bool MayMatchWithPrefix(std::string_view prefix) const;

  const std::string& Text() const { return text; }
  bool IsCompiled() const { return code != nullptr; }
  // The subject is an item's short find text (true) or its full record line (false).
  bool UsesFindText() const;
  bool IsAccidentalSearch() const { return text == kOctaveAccidentalSearch; }
  TFindEngine Engine() const { return engine; }

  // The limits every match runs under.
  static constexpr unsigned kMatchLimit = 200000;
  static constexpr unsigned kDepthLimit = 2000;
  static constexpr unsigned kHeapLimitKiB = 4096;
  // Small, so that a deep match runs out of it and goes to the interpreter, whose depth limit
  // then decides as it would alone.
  static constexpr size_t kJitStackBytes = 16 * 1024;

private:
  void Release();
  int Run(std::string_view subject, uint32_t options) const;

  TFindEngine engine;
  std::string text;
  bool hasText = false;
  std::optional<TFindCompileError> lastError;
  struct Pcre;
  Pcre* code = nullptr;
};

}  // namespace kvt
