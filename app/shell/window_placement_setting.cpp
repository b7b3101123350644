/*
 * Reads and writes the text form of a window's placement and applies it to a top-level window. The
 * Load and Show functions parse the stored text, clamp its normal rectangle to the available area
 * of the window's screen (or the primary screen), set that geometry and then show the window
 * maximised or normal. ShowWindowPlacement falls back to a maximised window over the whole
 * available area. Saving writes only the show command and the normal geometry; flags are always
 * written as 0 and are read but never acted on.
 */
#include "app/shell/window_placement_setting.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "utils/sys_info.h"

namespace kvt {

namespace {

constexpr size_t kMinPlacementText = 13;
constexpr int kPlacementNumbers = 6;

QRect AvailableScreen(const QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  // With no screen at all the result is an empty rectangle, which ClampToScreen leaves alone and
  // ShowWindowPlacement skips.
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace

std::optional<TStoredPlacement> ParseWindowPlacement(std::string_view text) {
  if (text.size() < kMinPlacementText) return {};
  // The numbers in order, whatever punctuation stands between them (as a scan would take
  // them); each must fit its field.
  std::vector<long long> numbers;
  const char* at = text.data();
  const char* end = at + text.size();
  // Stops at six numbers, so anything after the sixth is ignored; e.g. "0:3:(10,20)(809,619)"
  // yields 0, 3, 10, 20, 809, 619.
  while (at < end && numbers.size() < kPlacementNumbers) {
    if (*at == '-' || (*at >= '0' && *at <= '9')) {
      long long value = 0;
      const auto [next, error] = std::from_chars(at, end, value);
      // A '-' not followed by a digit, or a number too large for long long, rejects the whole
      // text.
      if (error != std::errc() || next == at) return {};
      numbers.push_back(value);
      at = next;
    } else {
      ++at;
    }
  }
  if (numbers.size() < kPlacementNumbers) return {};
  for (int i = 0; i < kPlacementNumbers; ++i) {
    // The first two numbers must fit uint32_t and the rest int32_t; e.g. a flags value of -1 is
    // rejected.
    const long long low = i < 2 ? 0 : INT32_MIN;
    const long long high = i < 2 ? UINT32_MAX : INT32_MAX;
    if (numbers[i] < low || numbers[i] > high) return {};
  }
  TStoredPlacement placement;
  placement.flags = static_cast<uint32_t>(numbers[0]);
  placement.showCommand = static_cast<uint32_t>(numbers[1]);
  // Right and bottom are inclusive, so (10,20)(809,619) is an 800 by 600 rectangle.
  placement.normal.setCoords(static_cast<int>(numbers[2]), static_cast<int>(numbers[3]),
                             static_cast<int>(numbers[4]), static_cast<int>(numbers[5]));
  return placement;
}

std::string FormatWindowPlacement(const TStoredPlacement& placement) {
  // Room for the longest case: two 10-digit unsigned values, four 11-character ints and 8
  // punctuation characters, 72 in all.
  char text[96];
  std::snprintf(text, sizeof text, "%u:%u:(%d,%d)(%d,%d)", placement.flags, placement.showCommand,
                placement.normal.left(), placement.normal.top(), placement.normal.right(),
                placement.normal.bottom());
  return text;
}

QRect ClampToScreen(const QRect& rect, const QRect& screen) {
  if (screen.isEmpty()) return rect;
  // Swaps the edges of a rectangle stored with right left of left or bottom above top.
  QRect result = rect.normalized();
  if (result.width() < 1 || result.height() < 1) return screen;
  result.setWidth(std::min(result.width(), screen.width()));
  result.setHeight(std::min(result.height(), screen.height()));
  // The width is shrunk first, so the upper bound is never below screen.left(); e.g. screen
  // 0..1919, width 800, left 1500 gives 1120.
  result.moveLeft(std::clamp(result.left(), screen.left(), screen.right() - result.width() + 1));
  result.moveTop(std::clamp(result.top(), screen.top(), screen.bottom() - result.height() + 1));
  return result;
}

bool LoadWindowPlacement(TSysInfo& settings, QWidget& window, const char* name) {
  const std::optional<TStoredPlacement> placement =
      ParseWindowPlacement(settings.GetProfileString(kPlacementSection, name, ""));
  if (!placement) return false;
  // The geometry is set before showing, so a maximised window keeps it as its normal geometry to
  // restore to.
  window.setGeometry(ClampToScreen(placement->normal, AvailableScreen(window)));
  // A window that was minimised comes back shown: a start never hides the program.
  if (placement->showCommand == kShowMaximized) {
    window.showMaximized();
  } else {
    window.showNormal();
  }
  return true;
}

void ShowWindowPlacement(TSysInfo& settings, QWidget& window, const char* name) {
  if (LoadWindowPlacement(settings, window, name)) return;
  // Restored from maximised, the window keeps to the screen too.
  const QRect available = AvailableScreen(window);
  if (!available.isEmpty()) window.setGeometry(available);
  window.showMaximized();
}

bool SaveWindowPlacement(TSysInfo& settings, const QWidget& window, const char* name) {
  TStoredPlacement placement;
  // A minimised window is saved as normal; flags stay 0.
  placement.showCommand = window.isMaximized() ? kShowMaximized : kShowNormal;
  placement.normal = window.normalGeometry();
  // Avoids saving an empty rectangle, which on load would be widened to the whole screen.
  if (placement.normal.isEmpty()) placement.normal = window.geometry();
  return settings.WriteProfileString(kPlacementSection, name,
                                     FormatWindowPlacement(placement).c_str());
}

}  // namespace kvt
