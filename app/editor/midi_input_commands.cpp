/*
 * Registers the command that switches MIDI keyboard input on and off. Its enabler greys it out
 * while the view's score plays, and ticks it while input is active. Switching on stops at the
 * first obstacle: no input device, a shared port, or a failed activation. Each obstacle asks
 * whether to open the options page that matches it.
 */
#include "app/editor/midi_input_commands.h"

#include "app/editor/midi_device_messages.h"
#include "app/editor/midi_keyboard_input.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "tools/command_table.h"
#include "tools/message_box_service.h"

namespace kvt {

namespace {

// Each question's Yes opens the options page where the cause can be mended.
void ToggleMidiInput(TScoreEditHost& host) {
  TMidiKeyboardInput& input = host.MidiKeyboard();
  // An active input is switched off without any question; the checks below only guard switching
  // on.
  if (input.IsActive()) {
    input.Deactivate();
    return;
  }
  if (!input.Device().HasInputDevice()) {
    if (host.MessageBox(MB_YESNO | MB_ICONINFORMATION, kNoRecordDeviceCaption,
                        kNoRecordDeviceText) == IDYES)
      host.ShowOptions(TOptionsPage::kRecording);
    return;
  }
  if (input.Device().IsPortShared()) {
    if (host.MessageBox(MB_YESNO | MB_ICONQUESTION, kMidiDeviceWarningCaption, kPortSharingText) ==
        IDYES)
      host.ShowOptions(TOptionsPage::kMidiDevices);
    return;
  }
  // Activate runs only after both checks pass, and the question is asked only when it returns
  // false.
  if (!input.Activate() && host.MessageBox(MB_YESNO | MB_ICONQUESTION, kMidiDeviceWarningCaption,
                                           kInputFailingText) == IDYES)
    host.ShowOptions(TOptionsPage::kRecording);
}

}  // namespace

void RegisterMidiInputCommands(TScoreEdit& view, TCommandTable& table) {
  table.Register(
      kCmdMidiInputActive, [&view](int32_t) { ToggleMidiInput(view.Host()); },
      [&view](TCommandEnabler& enabler) {
        TScoreEditHost& host = view.Host();
        enabler.Enable(!host.IsPlaying(view.Score()));
        enabler.SetCheck(host.MidiKeyboard().IsActive() ? kChecked : kUnchecked);
      });
}

}  // namespace kvt
