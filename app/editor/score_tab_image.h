#pragma once
// The image of a score window's tab in the status bar's window tabs: while the window's score
// plays, 0 paused, 2 recording, 1 playing; otherwise the kind of its file: -1 for a name
// without an extension, 3 for ".kvttxt", 4 for ".kvt" (case ignored), -1 for another.

#include <string_view>

namespace kvt {

enum class TTabPlayState { kNotPlaying, kPlaying, kPaused, kRecording };

int ScoreTabImage(std::string_view fileName, TTabPlayState play);

}  // namespace kvt
