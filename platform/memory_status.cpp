/*
 * Reads a meminfo text, takes its MemTotal and MemAvailable values in kB, and judges whether
 * memory is critically low; ReadMemoryStatus loads the whole file and hands it to
 * ParseMemoryStatus, which finds each field through FieldKiB.
 */
#include "platform/memory_status.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace kvt {

namespace {

// The number after "name:" on its line, in kB; empty without one.
std::optional<int64_t> FieldKiB(std::string_view text, std::string_view name) {
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // The name must be followed directly by ':', so "MemTotal" never matches a longer name sharing
    // its start; only the first matching line counts.
    if (line.size() <= name.size() || line.substr(0, name.size()) != name ||
        line[name.size()] != ':')
      continue;
    std::string_view rest = line.substr(name.size() + 1);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    int64_t value = 0;
    // from_chars stops at the trailing " kB", reading only the leading digits.
    const auto [stop, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || stop == rest.data() || value < 0) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<TMemoryStatus> ParseMemoryStatus(std::string_view meminfo) {
  const std::optional<int64_t> total = FieldKiB(meminfo, "MemTotal");
  const std::optional<int64_t> available = FieldKiB(meminfo, "MemAvailable");
  if (!total || !available || *total <= 0) return std::nullopt;
  return TMemoryStatus{*total, *available};
}

std::optional<TMemoryStatus> ReadMemoryStatus(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return ParseMemoryStatus(text.str());
}

bool IsMemoryCriticallyLow(const TMemoryStatus& status) {
  // Example: a total of 16000000 gives 800000, so 799999 available is critically low.
  return status.availableKiB < status.totalKiB / 20;
}

}  // namespace kvt
