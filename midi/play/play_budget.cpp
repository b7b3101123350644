/*
 * Formats the limits and cuts of a performance as text, and picks the earlier of two cuts.
 */
#include "midi/play/play_budget.h"

#include <cstdio>

namespace kvt {

namespace {

// 192 ticks a quarter at 120 quarters a minute.
constexpr int64_t kTicksPerSecond = 384;

}  // namespace

std::string FormatPlayTicks(int64_t ticks) {
  // At 384 ticks a second, 1,382,400 ticks are 3600 seconds, printed "1:00:00"; hours grow without
  // wrapping.
  const int64_t seconds = ticks / kTicksPerSecond;
  char text[48];
  std::snprintf(text, sizeof text, "%lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

TPlayCut EarlierPlayCut(const TPlayCut& a, const TPlayCut& b) {
  if (!a.IsCut()) return b;
  if (!b.IsCut()) return a;
  // At equal ticks the first cut is kept.
  return b.tick < a.tick ? b : a;
}

std::string FormatPlayCut(const TPlayCut& cut, const TPlayLimits& limits) {
  if (!cut.IsCut()) return std::string();
  char limit[96];
  // Any reason other than too many notes is reported against the time limit.
  if (cut.reason == TPlayCut::kTooManyNotes) {
    std::snprintf(limit, sizeof limit, "more than %lld notes",
                  static_cast<long long>(limits.notes));
  } else {
    std::snprintf(limit, sizeof limit, "longer than %s", FormatPlayTicks(limits.ticks).c_str());
  }
  char line[256];
  // The 0-based staff prints 1-based; the bar is already 1-based.
  std::snprintf(line, sizeof line,
                "Warning: The performance was cut at staff %d, bar %d (%s): its repeats and "
                "jumps play %s.",
                static_cast<int>(cut.staff) + 1, static_cast<int>(cut.bar),
                FormatPlayTicks(cut.tick).c_str(), limit);
  return line;
}

}  // namespace kvt
