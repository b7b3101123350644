#pragma once
// What the status bar shows, as plain values: the play time and its progress, the place a click
// on the play time jumps to, the hint command of a menu item, the state image, the staff
// information and the image of a window tab. No Qt widgets; any thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace kvt {

// Added to the song's length for the total shown: the notes' release after the last event.
inline constexpr int64_t kPlayTailMs = 600;

struct TPlayTimeText {
  std::string text;  // after a leading blank
  int percent = 0;   // the progress band's share of the play-time gadget, 0..100
  bool operator==(const TPlayTimeText&) const = default;
};

// countIn >= 0: " in <countIn>", progress 0. Otherwise " elapsed / total" with total = length +
// kPlayTailMs and elapsed clipped to 0..total; times without hours read "m:ss", with hours the
// elapsed time reads "h:mm:ss" (also while only the total has hours) and the total "hhmm" as
// "1h10". A negative length (none known) shows the elapsed time alone with no progress.
TPlayTimeText FormatPlayTime(int countIn, int64_t elapsedMs, int64_t lengthMs);

// The percentage a click at x jumps to on a gadget from left, width pixels wide: rounded,
// within 0..100 (0 for an empty gadget).
int ClickPercent(int x, int left, int width);

// The time a jump to percent of a song of lengthMs lands on (0 without a length).
int64_t PercentToMs(int percent, int64_t lengthMs);

// The toolbar show/hide items of the menus share one hint.
inline constexpr int kFirstToolbarItem = 20310;
inline constexpr int kLastToolbarItem = 20399;
int HintCommandOf(int id);

// The state image: value + 4 for state 3, else the state; kStateImageCount images, and an index
// outside them shows the blank one (3).
inline constexpr int kStateImageCount = 9;
inline constexpr int kStateImageBlank = 3;
int StateImageIndex(int state, int value);

// "ch<channel + 1> <name>: <instrument>" (UTF-8).
std::string StaffInfoText(int channel, std::u16string_view name, std::u16string_view instrument);

// The image of a window tab: the playing window shows its play state (0 paused, 1 playing,
// 2 recording); any other shows 3 plus its file kind, the place of its extension (any case) in
// kTabFileKinds, or -1 (no image) for a name without a listed extension.
enum class TTabPlayState { kNone, kPaused, kPlaying, kRecording };
inline constexpr std::string_view kTabFileKinds[] = {".kvttxt", ".kvt"};
inline constexpr int kTabImageCount = 5;
int TabImageIndex(std::string_view path, TTabPlayState state);

}  // namespace kvt
