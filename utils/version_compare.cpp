#include "utils/version_compare.h"

#include <algorithm>
#include <charconv>

namespace kvt {

namespace {

constexpr uint32_t kMaxVersionNumber = 999999;

}  // namespace

bool ParseVersion(std::string_view text, std::vector<uint32_t>& parts) {
  parts.clear();
  if (text.empty()) return false;
  size_t start = 0;
  while (true) {
    const size_t dot = text.find('.', start);
    const std::string_view piece = text.substr(start, dot - start);
    if (piece.empty() || piece.size() > 6) return false;
    uint32_t number = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
    if (error != std::errc() || end != piece.data() + piece.size() || number > kMaxVersionNumber)
      return false;
    parts.push_back(number);
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

bool IsNewerVersion(std::string_view offered, std::string_view current) {
  std::vector<uint32_t> theirs;
  std::vector<uint32_t> ours;
  if (!ParseVersion(offered, theirs)) return false;
  if (!ParseVersion(current, ours)) ours.clear();
  for (size_t i = 0; i < std::max(theirs.size(), ours.size()); ++i) {
    const uint32_t a = i < theirs.size() ? theirs[i] : 0;
    const uint32_t b = i < ours.size() ? ours[i] : 0;
    if (a != b) return a > b;
  }
  return false;
}

}  // namespace kvt
