/*
 * Picks a window tab's image. The play state decides first; when nothing plays, the file extension
 * decides. TabImageIndex reads recording and pause from the playback service, but only while the
 * document plays in this window.
 */
#include "app/editor/score_tab_image.h"

#include "app/editor/score_document.h"
#include "app/editor/score_window.h"
#include "app/editor/score_window_host.h"
#include "midi/play/midi_playback_service.h"
#include "utils/path_utils.h"

namespace kvt {

int ScoreTabImage(std::string_view fileName, TTabPlayState play) {
  switch (play) {
    case TTabPlayState::kPaused: return 0;
    case TTabPlayState::kPlaying: return 1;
    case TTabPlayState::kRecording: return 2;
    case TTabPlayState::kNotPlaying: break;
  }
  constexpr std::string_view kFileKinds[] = {".kvttxt", ".kvt"};
  // A name without an extension answers -1 before any extension is compared.
  if (GetExtensionPart(fileName).empty()) return -1;
  for (size_t i = 0; i < std::size(kFileKinds); ++i)
    if (HasExtension(fileName, kFileKinds[i])) return 3 + static_cast<int>(i);
  return -1;
}

int TScoreWindow::TabImageIndex() {
  TTabPlayState play = TTabPlayState::kNotPlaying;
  if (document->IsPlayingHere()) {
    const TMidiPlaybackService& playback = MidiPlaybackServiceOf(host.Services());
    // Recording is checked before pause, so a paused recording still shows image 2.
    play = playback.IsRecording() ? TTabPlayState::kRecording
           : playback.IsPaused()  ? TTabPlayState::kPaused
                                  : TTabPlayState::kPlaying;
  }
  return ScoreTabImage(document->FileName(), play);
}

}  // namespace kvt
