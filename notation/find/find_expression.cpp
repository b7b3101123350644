// The find expression on PCRE2: wildcard conversion, compile with its limits, match.

#define PCRE2_CODE_UNIT_WIDTH 8
#include "notation/find/find_expression.h"

#include <pcre2.h>

#include <cstdint>
#include <cstring>

#include "utils/text_encoding.h"

namespace kvt {

struct TKVTFindExpression::Pcre {
  pcre2_code* pattern = nullptr;
  pcre2_match_data* data = nullptr;
  pcre2_match_context* context = nullptr;
  pcre2_jit_stack* jitStack = nullptr;
  // The pattern runs as machine code (on jitStack), else PCRE2_NO_JIT keeps it interpreted.
  bool jit = false;
  bool anchored = false;
  ~Pcre() {
    pcre2_match_context_free(context);
    pcre2_jit_stack_free(jitStack);
    pcre2_match_data_free(data);
    pcre2_code_free(pattern);
  }
};

namespace {

bool IsPatternChar(char c) {
  switch (c) {
    case '.':
    case '^':
    case '$':
    case '*':
    case '+':
    case '?':
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case '|':
    case '\\': return true;
    default: return false;
  }
}

// Bytes of the character starting at text[i]: a whole UTF-8 sequence, or one byte when the
// bytes there are not one (PCRE2 then refuses the pattern with its own message).
size_t CharLength(std::string_view text, size_t i) {
  char32_t cp = 0;
  const size_t n = DecodeUtf8Scalar(text.substr(i), cp);
  return n == 0 ? 1 : n;
}

// The offset in the typed text of a failure at `offset` in the pattern compiled from it: after
// the "/" of an expression, or before the first wildcard character whose conversion reaches
// past it.
size_t TypedOffset(std::string_view text, bool regex, size_t offset) {
  if (regex) return std::min(offset + 1, text.size());
  size_t typed = 0;
  while (typed < text.size()) {
    const size_t next = typed + CharLength(text, typed);
    if (WildcardToPattern(text.substr(0, next)).size() > offset) break;
    typed = next;
  }
  return typed;
}

// Whether every byte is ASCII, eight at a time: such a subject is UTF-8 without the library
// checking it byte by byte, which costs a record search as much as the match itself.
bool IsAsciiText(std::string_view text) {
  uint64_t bits = 0;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    bits |= word;
  }
  for (; i < text.size(); ++i) bits |= static_cast<unsigned char>(text[i]);
  return (bits & 0x8080808080808080u) == 0;
}

}  // namespace

std::string TFindCompileError::Text() const {
  return message + " at offset " + std::to_string(offset);
}

std::string WildcardToPattern(std::string_view wildcard) {
  std::string out;
  out.reserve(wildcard.size() * 2);
  int depth = 0;
  for (size_t i = 0; i < wildcard.size();) {
    const char c = wildcard[i];
    if (c == '(' || c == ')') {
      depth += c == '(' ? 1 : -1;
      out += c;
    } else if (c == '*') {
      out += depth > 0 ? "|" : ".*";
    } else if (IsPatternChar(c)) {
      out += '\\';
      out += c;
    } else {
      const size_t n = CharLength(wildcard, i);
      out.append(wildcard.substr(i, n));
      i += n;
      continue;
    }
    ++i;
  }
  return out;
}

std::string QuoteRecordForFind(std::string_view record) {
  std::string out = "/^";
  for (size_t i = 0; i < record.size();) {
    const char c = record[i];
    const size_t n = IsPatternChar(c) ? 1 : CharLength(record, i);
    const size_t add = IsPatternChar(c) ? 2 : n;
    if (out.size() + add > kFindTextMaxBytes) break;
    if (IsPatternChar(c)) out += '\\';
    out.append(record.substr(i, n));
    i += n;
  }
  return out;
}

TKVTFindExpression::TKVTFindExpression(TFindEngine findEngine) : engine(findEngine) {}

TKVTFindExpression::~TKVTFindExpression() { Release(); }

void TKVTFindExpression::Release() {
  delete code;
  code = nullptr;
}

bool TKVTFindExpression::UsesFindText() const {
  return text.empty() || (text[0] != '|' && text[0] != '/');
}

std::optional<TFindCompileError> TKVTFindExpression::Compile(std::string_view newText) {
  newText = newText.substr(0, Utf8PrefixLength(newText, kFindTextMaxBytes));
  if (hasText && newText == text) return lastError;
  text.assign(newText);
  hasText = true;
  Release();
  lastError.reset();

  const bool regex = !text.empty() && text[0] == '/';
  const std::string pattern = regex ? text.substr(1) : WildcardToPattern(text);
  // Subjects that are not UTF-8 fail the library's check and never match; matching inside
  // them would restart anchoring after every invalid byte.
  uint32_t options = PCRE2_UTF | PCRE2_NEVER_BACKSLASH_C;
  if (!text.empty() && text[0] == '|') options |= PCRE2_ANCHORED;
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                       options, &errorCode, &errorOffset, nullptr);
  if (!compiled) {
    PCRE2_UCHAR message[256];
    const int length = pcre2_get_error_message(errorCode, message, sizeof message);
    lastError = TFindCompileError{
        length > 0 ? std::string(reinterpret_cast<const char*>(message), size_t(length))
                   : std::string("unknown error"),
        TypedOffset(text, regex, static_cast<size_t>(errorOffset))};
    return lastError;
  }
  auto pcre = new Pcre;
  pcre->pattern = compiled;
  pcre->data = pcre2_match_data_create_from_pattern(compiled, nullptr);
  pcre->context = pcre2_match_context_create(nullptr);
  if (!pcre->data || !pcre->context) {
    delete pcre;
    lastError = TFindCompileError{"out of memory", 0};
    return lastError;
  }
  pcre2_set_match_limit(pcre->context, kMatchLimit);
  pcre2_set_depth_limit(pcre->context, kDepthLimit);
  pcre2_set_heap_limit(pcre->context, kHeapLimitKiB);
  // Machine code where the library has it; without it (or when it cannot compile this
  // pattern) the interpreter answers alone.
  if (engine == TFindEngine::kMachineCode &&
      pcre2_jit_compile(compiled, PCRE2_JIT_COMPLETE | PCRE2_JIT_PARTIAL_HARD) == 0) {
    pcre->jitStack = pcre2_jit_stack_create(kJitStackBytes, kJitStackBytes, nullptr);
    if (pcre->jitStack) {
      pcre2_jit_stack_assign(pcre->context, nullptr, pcre->jitStack);
      pcre->jit = true;
    }
  }
  uint32_t all = 0;
  pcre->anchored =
      pcre2_pattern_info(compiled, PCRE2_INFO_ALLOPTIONS, &all) == 0 && (all & PCRE2_ANCHORED) != 0;
  code = pcre;
  return std::nullopt;
}

int TKVTFindExpression::Run(std::string_view subject, uint32_t options) const {
  if (IsAsciiText(subject)) options |= PCRE2_NO_UTF_CHECK;
  const auto run = [&](uint32_t extra) {
    return pcre2_match(code->pattern, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                       0, options | extra, code->data, code->context);
  };
  if (!code->jit) return run(PCRE2_NO_JIT);
  const int rc = run(0);
  // The machine code's stack is bounded; the interpreter's depth and heap limits decide what
  // needs more.
  return rc == PCRE2_ERROR_JIT_STACKLIMIT ? run(PCRE2_NO_JIT) : rc;
}

bool TKVTFindExpression::Match(std::string_view subject) const {
  if (!code) return false;
  return Run(subject, 0) >= 0;
}

bool TKVTFindExpression::MayMatchWithPrefix(std::string_view prefix) const {
  if (!code) return false;
  // An empty text inspects no character, so the library never calls it a partial match.
  if (!code->anchored || prefix.empty()) return true;
  return Run(prefix, PCRE2_PARTIAL_HARD) != PCRE2_ERROR_NOMATCH;
}

}  // namespace kvt
