#pragma once
// TShellPianoLink: the piano bar's link in the program. MIDI input is the editing views'
// keyboard input (the MIDI Input Active command); a note the user plays sounds at once on the
// output (a note-off only for a key the link turned on) and goes into that input path while it
// is active, else to the active score window's editor, which takes it as MIDI keyboard entry
// (a note or chord goes in when its last key is released) when it may edit, has no selection
// and does not play.
//
// While a recording runs, the notes go into it instead, as a MIDI keyboard's would.
//
// The keys playback sounds are the playback's. The link observes the playback: at each step of
// the play position (a seek included) the application's piano bar lights what sounds there,
// unless MIDI input is active (its keys are the input's then); when play stops the bar's
// playback keys go dark.
//
// UI thread only; the application and the playback outlive the link.

#include <array>

#include "app/editor/midi_input_dispatcher.h"
#include "app/shell/piano_link.h"
#include "app/shell/playback_keys.h"
#include "app/shell/playback_state.h"

namespace kvt {

class TTarlowmedeApp;

class TShellPianoLink final : public TPianoLink, private TPlaybackObserver {
public:
  // Observes state until it goes.
  TShellPianoLink(TTarlowmedeApp& app, TPlaybackState& state, TPlaybackKeys& keys,
                  TLiveNoteOutput& output, TPlayedNoteRecorder& recorder);
  ~TShellPianoLink() override;
  TShellPianoLink(const TShellPianoLink&) = delete;
  TShellPianoLink& operator=(const TShellPianoLink&) = delete;

  bool IsMidiInputActive() const override;
  void SendPlayedNote(TMidiMsg message) override;
  TKeyBitSet SoundingKeys(int port, int channel) const override;

private:
  void OnPlayStateChanged() override;
  void OnPlayPositionMoved() override;
  // Sends the note on or off to the output.
  void Sound(const TMidiMsg& message);

  TTarlowmedeApp& app;
  TPlaybackState& state;
  TPlaybackKeys& keys;
  TLiveNoteOutput& output;
  TPlayedNoteRecorder& recorder;
  // The active score window's editor as the receiver of the bar's notes.
  TMidiInputDispatcher editorEntry;
  // The keys turned on at the output, per port and channel.
  std::array<TMidiKeySet, 16 * 16> on{};
};

}  // namespace kvt
