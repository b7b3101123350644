/*
 * Turns playback, click, command and tab state into the status bar's texts and image indexes, as
 * stateless functions. Times are split by SplitMs and formatted through a small snprintf buffer.
 * Every percentage and time scaling goes through MulDivRounded, so progress, click position and
 * jump time round alike.
 */
#include "app/shell/status_texts.h"

#include <algorithm>
#include <cstdio>

#include "utils/path_utils.h"
#include "utils/text_encoding.h"

namespace kvt {

namespace {

constexpr int64_t kMsPerHour = 3'600'000;
constexpr int64_t kMsPerMinute = 60'000;
constexpr int64_t kMsPerSecond = 1'000;

struct TClock {
  int64_t hours, minutes, seconds;
};

// 4,210,000 ms gives 1 h, 10 min, 10 s: minutes and seconds are remainders within the hour and the
// minute.
TClock SplitMs(int64_t ms) {
  return {ms / kMsPerHour, ms % kMsPerHour / kMsPerMinute, ms % kMsPerMinute / kMsPerSecond};
}

std::string PlayTimePrintf(const char* format, long long a, long long b, long long c = 0) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a, b, c);
  return buffer;
}

std::string ElapsedText(const TClock& at, bool withHours) {
  return withHours ? PlayTimePrintf("%lld:%02lld:%02lld", at.hours, at.minutes, at.seconds)
                   : PlayTimePrintf("%lld:%02lld", at.hours * 60 + at.minutes, at.seconds);
}

// a * b / c rounded to the nearest, as the percentages are.
int64_t MulDivRounded(int64_t a, int64_t b, int64_t c) {
  const int64_t product = a * b;
  // Adds half the divisor away from zero, so halves round outward for either sign.
  return (product + (product >= 0 ? c / 2 : -c / 2)) / c;
}

}  // namespace

TPlayTimeText FormatPlayTime(int countIn, int64_t elapsedMs, int64_t lengthMs) {
  if (countIn >= 0) return {" in " + std::to_string(countIn), 0};
  elapsedMs = std::max<int64_t>(elapsedMs, 0);
  if (lengthMs < 0) {
    const TClock at = SplitMs(elapsedMs);
    return {" " + ElapsedText(at, at.hours > 0), 0};
  }
  // Length 70,000 ms shows a total of 70,600 ms, "1:10"; elapsed 35,300 ms then reads "0:35" at 50
  // percent.
  const int64_t total = lengthMs + kPlayTailMs;
  elapsedMs = std::min(elapsedMs, total);
  const TClock at = SplitMs(elapsedMs);
  const TClock end = SplitMs(total);
  // The elapsed time takes the hour form once the total has hours, even while it is itself under
  // one hour.
  const bool hours = at.hours > 0 || end.hours > 0;
  const std::string totalText = end.hours > 0
                                    ? PlayTimePrintf("%lldh%02lld", end.hours, end.minutes)
                                    : PlayTimePrintf("%lld:%02lld", end.minutes, end.seconds);
  return {" " + ElapsedText(at, hours) + " / " + totalText,
          static_cast<int>(MulDivRounded(100, elapsedMs, total))};
}

int ClickPercent(int x, int left, int width) {
  // Guards the division; a click left of the gadget rounds negative and clamps to 0. x 150, left
  // 100, width 200 gives 25.
  if (width <= 0) return 0;
  return static_cast<int>(std::clamp<int64_t>(MulDivRounded(100, x - left, width), 0, 100));
}

int64_t PercentToMs(int percent, int64_t lengthMs) {
  if (lengthMs <= 0) return 0;
  return MulDivRounded(std::clamp(percent, 0, 100), lengthMs, 100);
}

int HintCommandOf(int id) {
  return id >= kFirstToolbarItem && id <= kLastToolbarItem ? kFirstToolbarItem : id;
}

int StateImageIndex(int state, int value) {
  // State 3 with value 2 gives image 6; any index outside 0..8 falls to the blank image.
  const int index = state == 3 ? value + 4 : state;
  return index >= 0 && index < kStateImageCount ? index : kStateImageBlank;
}

std::string StaffInfoText(int channel, std::u16string_view name, std::u16string_view instrument) {
  std::string text = "ch" + std::to_string(channel + 1) + " ";
  text += Utf16ToUtf8(name);
  text += ": ";
  text += Utf16ToUtf8(instrument);
  return text;
}

int TabImageIndex(std::string_view path, TTabPlayState state) {
  switch (state) {
    case TTabPlayState::kPaused: return 0;
    case TTabPlayState::kPlaying: return 1;
    case TTabPlayState::kRecording: return 2;
    // Only kNone goes on to the file-kind lookup.
    case TTabPlayState::kNone: break;
  }
  for (size_t i = 0; i < std::size(kTabFileKinds); ++i) {
    if (HasExtension(path, kTabFileKinds[i])) return 3 + static_cast<int>(i);
  }
  return -1;
}

}  // namespace kvt
