/*
 * Connects the piano bar to the rest of the program. A played note first sounds through Sound,
 * which keeps, per port and channel, the set of keys it turned on. The note then goes to a running
 * recording, else to the active MIDI keyboard input, else to the editorEntry dispatcher. The
 * constructor registers the link with the playback state and the destructor removes it, so
 * OnPlayPositionMoved and OnPlayStateChanged are called only while the link exists.
 */
#include "app/shell/piano_shell_link.h"

#include <QMdiArea>

#include "app/editor/midi_keyboard_input.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/score_window.h"
#include "app/editor/score_window_host.h"
#include "app/shell/main_frame.h"
#include "app/shell/piano_bar.h"
#include "app/shell/tarlowmede_app.h"

namespace kvt {

namespace {

// Null when the application has no frame; both callers check for null before use.
TMidiKeyboardInput* PianoKeyboardInput(TTarlowmedeApp& app) {
  TTarlowmedeFrame* frame = app.Frame();
  return frame != nullptr ? &frame->Host().EditHost().MidiKeyboard() : nullptr;
}

}  // namespace

TShellPianoLink::TShellPianoLink(TTarlowmedeApp& app, TPlaybackState& state, TPlaybackKeys& keys,
                                 TLiveNoteOutput& output, TPlayedNoteRecorder& recorder)
    : app(app), state(state), keys(keys), output(output), recorder(recorder) {
  // The finder runs again for each note rather than once. So the editor that takes a note is
  // whichever score window is active at that moment; a sub-window that is not a score window, or
  // none at all, gives null.
  editorEntry.SetViewFinder([&app]() -> TScoreEdit* {
    TTarlowmedeFrame* frame = app.Frame();
    auto* window =
        frame != nullptr ? dynamic_cast<TScoreWindow*>(frame->Client().activeSubWindow()) : nullptr;
    return window != nullptr ? window->View() : nullptr;
  });
  state.AddObserver(this);
}

TShellPianoLink::~TShellPianoLink() { state.RemoveObserver(this); }

bool TShellPianoLink::IsMidiInputActive() const {
  const TMidiKeyboardInput* input = PianoKeyboardInput(app);
  return input != nullptr && input->IsActive();
}

void TShellPianoLink::SendPlayedNote(TMidiMsg message) {
  Sound(message);
  // A recording takes the piano's keys as its input; the notes reach the score when it stops.
  const auto port = static_cast<uint32_t>(message.GetPort());
  // The port sits in bits 24 and up, beside the short message. A true result means the recording
  // took the note, so no editor sees it.
  if (recorder.RecordPlayedNote(message.GetShortMessage() | port << 24)) return;
  TMidiKeyboardInput* input = PianoKeyboardInput(app);
  if (input != nullptr && input->IsActive()) {
    input->Dispatcher().OnMidiInput(message.GetShortMessage());
  } else {
    editorEntry.OnMidiInput(message.GetShortMessage());
  }
}

void TShellPianoLink::Sound(const TMidiMsg& message) {
  const int port = message.GetPort(), channel = message.GetChannel(), key = message.GetData1();
  TMidiKeySet& turnedOn = on[static_cast<size_t>(port * 16 + channel)];
  if (key < 0 || key > 127) return;
  if (message.IsNoteOn()) {
    // A key sounds once: its one note-off ends it.
    if (turnedOn.test(static_cast<size_t>(key))) return;
    output.NoteOn(port, channel, key, message.GetData2());
    turnedOn.set(static_cast<size_t>(key));
  } else if (message.IsNoteOff() && turnedOn.test(static_cast<size_t>(key))) {
    output.NoteOff(port, channel, key);
    turnedOn.reset(static_cast<size_t>(key));
  }
}

TKeyBitSet TShellPianoLink::SoundingKeys(int port, int channel) const {
  const TMidiKeySet sounding = keys.SoundingKeys(port, channel);
  TKeyBitSet set;
  // Copies the playback's std::bitset into the bar's own key set one bit at a time, for keys 0 to
  // 127.
  for (int key = 0; key < 128; ++key) {
    if (sounding.test(static_cast<size_t>(key))) set.Set(key);
  }
  return set;
}

void TShellPianoLink::OnPlayPositionMoved() {
  TPianoBar* bar = app.PianoBar();
  // While MIDI input is active the bar does not follow playback, so the keys it shows are the
  // input's.
  if (bar != nullptr && !IsMidiInputActive()) bar->FollowPlayback();
}

void TShellPianoLink::OnPlayStateChanged() {
  TPianoBar* bar = app.PianoBar();
  if (bar != nullptr && state.State() == TPlayState::kStopped) bar->ClearPlayedKeys();
}

}  // namespace kvt
