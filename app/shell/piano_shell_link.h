#pragma once
// TShellPianoLink: the piano bar's link in the program. MIDI input is the editing views'
// keyboard input (the MIDI Input Active command); a note the user plays goes into that input
// path while it is active, else to the active score window's editor, which takes it as MIDI
// keyboard entry (a note or chord goes in when its last key is released) when it may edit,
// has no selection and does not play. Output and playback are not connected: nothing sounds
// and no key is lit by playback.
//
// UI thread only; the application outlives the link.

#include "app/editor/midi_input_dispatcher.h"
#include "app/shell/piano_link.h"

namespace kvt {

class TTarlowmedeApp;

class TShellPianoLink final : public TPianoLink {
public:
  explicit TShellPianoLink(TTarlowmedeApp& app);

  bool IsMidiInputActive() const override;
  void SendPlayedNote(TMidiMsg message) override;
  TKeyBitSet SoundingKeys(int port, int channel) const override;

private:
  TTarlowmedeApp& app;
  // The active score window's editor as the receiver of the bar's notes.
  TMidiInputDispatcher editorEntry;
};

}  // namespace kvt
