#include "app/shell/piano_shell_link.h"

#include <QMdiArea>

#include "app/editor/midi_keyboard_input.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/score_window.h"
#include "app/editor/score_window_host.h"
#include "app/shell/main_frame.h"
#include "app/shell/tarlowmede_app.h"

namespace kvt {

namespace {

TMidiKeyboardInput* PianoKeyboardInput(TTarlowmedeApp& app) {
  TTarlowmedeFrame* frame = app.Frame();
  return frame != nullptr ? &frame->Host().EditHost().MidiKeyboard() : nullptr;
}

}  // namespace

TShellPianoLink::TShellPianoLink(TTarlowmedeApp& app) : app(app) {
  editorEntry.SetViewFinder([&app]() -> TScoreEdit* {
    TTarlowmedeFrame* frame = app.Frame();
    auto* window =
        frame != nullptr ? dynamic_cast<TScoreWindow*>(frame->Client().activeSubWindow()) : nullptr;
    return window != nullptr ? window->View() : nullptr;
  });
}

bool TShellPianoLink::IsMidiInputActive() const {
  const TMidiKeyboardInput* input = PianoKeyboardInput(app);
  return input != nullptr && input->IsActive();
}

void TShellPianoLink::SendPlayedNote(TMidiMsg message) {
  TMidiKeyboardInput* input = PianoKeyboardInput(app);
  if (input != nullptr && input->IsActive()) {
    input->Dispatcher().OnMidiInput(message.GetShortMessage());
  } else {
    editorEntry.OnMidiInput(message.GetShortMessage());
  }
}

TKeyBitSet TShellPianoLink::SoundingKeys(int, int) const { return TKeyBitSet(); }

}  // namespace kvt
