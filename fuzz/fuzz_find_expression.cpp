// The find expression: any typed text, as a wildcard or a "/" expression, compiled and matched
// against any subject under the match limits (as machine code and interpreted), its head test
// never ruling out a subject that matches; and the quoted form of any record, which must
// compile and find that record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "notation/find/find_expression.h"
#include "utils/text_encoding.h"

namespace {

bool IsWholeUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t n = kvt::DecodeUtf8Scalar(text.substr(i), cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The text typed, then a NUL, then the subject.
  const size_t split = input.find('\0');
  const std::string_view text = input.substr(0, split);
  const std::string_view subject = split == std::string_view::npos ? "" : input.substr(split + 1);

  kvt::TKVTFindExpression expr;
  const auto error = expr.Compile(text);
  if (!error) {
    expr.Match(subject);
    expr.Match(text);
  }
  // The interpreter the machine code falls back to: the same text compiles the same way.
  kvt::TKVTFindExpression plain(kvt::TFindEngine::kInterpreter);
  if (plain.Compile(text) != error) __builtin_trap();
  if (!error) plain.Match(subject);
  if (expr.Text().size() > kvt::kFindTextMaxBytes) __builtin_trap();
  // A head that rules a subject out never rules out one that matches.
  const std::string_view head = subject.substr(0, subject.size() / 2);
  if (!expr.MayMatchWithPrefix(head) && expr.Match(subject)) __builtin_trap();

  // The wildcard's pattern alone, as a regular expression.
  kvt::TKVTFindExpression asRegex;
  if (!asRegex.Compile("/" + kvt::WildcardToPattern(text))) asRegex.Match(subject);

  if (IsWholeUtf8(subject)) {
    const std::string quoted = kvt::QuoteRecordForFind(subject);
    if (quoted.size() > kvt::kFindTextMaxBytes || !IsWholeUtf8(quoted)) __builtin_trap();
    kvt::TKVTFindExpression literal;
    if (literal.Compile(quoted) || !literal.Match(subject)) __builtin_trap();
  }
  return 0;
}
