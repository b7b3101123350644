// The find history and scope in the settings store.

#include "notation/find/find_settings.h"

#include <algorithm>

#include "notation/find/find_expression.h"
#include "notation/find/find_request.h"
#include "notation/find/find_search.h"
#include "utils/profile_hex.h"
#include "utils/sys_info.h"
#include "utils/text_encoding.h"

namespace kvt {

namespace {

constexpr char kFindQueueSection[] = "Queue";
constexpr char kFindHistoryKey[] = "Find";
constexpr char kFindOptionsSection[] = "Options";
constexpr char kFindScopeKey[] = "FindType";

// Steps through the text one scalar at a time. A zero length from DecodeUtf8Scalar, for a bad or
// cut-off sequence, rejects the whole entry.
bool IsFindTextUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t n = DecodeUtf8Scalar(text.substr(i), cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

}  // namespace

void TFindSettings::Load(TSysInfo& settings) {
  history.clear();
  const std::string hex = settings.GetProfileString(kFindQueueSection, kFindHistoryKey, "");
  // Two hex digits make one byte, so an odd last digit is dropped; the byte count is then limited
  // to kFindHistoryBytes (a 10240-digit value gives 5120 bytes, limited to 5119).
  std::string bytes(std::min(hex.size() / 2, kFindHistoryBytes), '\0');
  // A value that fails to decode loads no history at all rather than a part of it.
  if (!DecodeProfileHex(std::string_view(hex).substr(0, bytes.size() * 2), bytes.data(),
                        bytes.size()))
    bytes.clear();
  std::vector<std::string> read;
  // Splits on line feeds: "ab\ncd\n" gives "ab" and "cd", and a last entry cut short by the byte
  // limit is still read.
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    read.emplace_back(bytes, at, end - at);
    at = end + 1;
  }
  // Oldest first into the history, so the order and its limits are the one way's.
  for (auto entry = read.rbegin(); entry != read.rend(); ++entry)
    if (IsFindTextUtf8(*entry)) RememberFindText(history, *entry);
  // A stored scope out of range is pulled to the nearest end, so 7 becomes 2 and -1 becomes 0.
  scope = std::clamp(settings.GetProfileInt(kFindOptionsSection, kFindScopeKey, 0),
                     int(kFindStaffOnly), int(kFindDownThenRight));
}

bool TFindSettings::Save(TSysInfo& settings) const {
  std::string bytes;
  for (const std::string& entry : history) {
    // Stops at the first entry that would not fit, dropping it and every entry after it, so that
    // Load's byte limit never cuts the value.
    if (bytes.size() + entry.size() + 1 > kFindHistoryBytes) break;
    bytes += entry;
    bytes += '\n';
  }
  const bool wroteHistory = settings.WriteProfileString(
      kFindQueueSection, kFindHistoryKey, EncodeProfileHex(bytes.data(), bytes.size()).c_str());
  const bool wroteScope = settings.WriteProfileInt(kFindOptionsSection, kFindScopeKey, scope);
  // Both writes are tried even when the first one fails.
  return wroteHistory && wroteScope;
}

}  // namespace kvt
