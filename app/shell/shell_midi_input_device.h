#pragma once
// TShellMidiInputDevice: the program's MIDI input for the editor: the input port of the
// program's one MIDI manager (TShellPlayback), named by the "MIDI In Ports" setting. The port's
// reader thread hands each message to the sequencer, which queues it to the UI thread
// (TQtMidiUiPost) for the receiver. Port sharing is the "MidiPortUsage" option 1 (ports open
// only while playing): only then does closing the input close the ports, and never while
// something plays.
//
// Made only where the ALSA sequencer exists (HasAlsaSequencer); elsewhere the editor keeps the
// null device. UI thread only; the manager and options outlive it.

#include "app/editor/midi_input_device.h"
#include "app/shell/app_options.h"

namespace kvt {

class TMidiManager;

// /dev/snd/seq is there.
bool HasAlsaSequencer();

class TShellMidiInputDevice final : public TMidiInputDevice {
public:
  TShellMidiInputDevice(TMidiManager& manager, const TAppOptions& options)
      : options(options), manager(manager) {}

  // An input port is named in the settings (read again now).
  bool HasInputDevice() const override;
  bool IsPortShared() const override;
  // Reads the settings again and opens the ports; false when the input port stays closed.
  bool Open(TMidiInputReceiver& receiver) override;
  void Close() override;

private:
  const TAppOptions& options;
  TMidiManager& manager;
};

}  // namespace kvt
