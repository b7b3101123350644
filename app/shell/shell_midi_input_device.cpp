#include "app/shell/shell_midi_input_device.h"

#include <filesystem>
#include <system_error>

#include "midi/devices/midi_manager.h"

namespace kvt {

bool HasAlsaSequencer() {
  std::error_code error;
  return std::filesystem::exists("/dev/snd/seq", error);
}

bool TShellMidiInputDevice::HasInputDevice() const {
  // The setting may have changed since the last look.
  manager.LoadSettings();
  return !manager.GetInPortName().empty();
}

bool TShellMidiInputDevice::IsPortShared() const { return options.Get(kOptMidiPortUsage) == 1; }

bool TShellMidiInputDevice::Open(TMidiInputReceiver& receiver) {
  manager.LoadSettings();
  manager.SetInputWindow(&receiver);
  manager.SetPortsOpen(true);
  if (!manager.InPortFailed()) return true;
  Close();
  return false;
}

void TShellMidiInputDevice::Close() {
  manager.SetInputWindow(nullptr);
  // The ports serve playback and the live notes too: only shared ports close, and not under
  // a playing score.
  if (IsPortShared() && !manager.IsPlaying()) manager.SetPortsOpen(false);
}

}  // namespace kvt
