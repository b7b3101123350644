#pragma once
// TMidiPortChoices: what the options dialog needs of the program's MIDI manager: the output
// devices there are, those play back uses, closing and reopening the ports around a change,
// the input device with its echo, and the synthesizer's soundfont.
// TNullMidiPortChoices has no device, as a machine without sound hardware; an empty device list
// is normal, not an error.
//
// Contract: UI thread only; the object outlives the dialog that uses it. The synthesizer is one
// of the devices and survives a close and reopen.

#include <string>
#include <vector>

namespace kvt {

// What the Record page chooses: the input device and whether (and where) input is echoed.
struct TMidiInputChoice {
  std::string input;       // empty: none
  bool echo = false;
  std::string echoDevice;  // an output device
  int echoChannel = -1;    // -1 the original channel, else 0..15
  bool operator==(const TMidiInputChoice&) const = default;
};

class TMidiPortChoices {
public:
  virtual ~TMidiPortChoices() = default;
  // Every output device by name, in the manager's order.
  virtual std::vector<std::string> OutputDevices() const = 0;
  // The devices play back uses, by name.
  virtual std::vector<std::string> UsedOutputs() const = 0;
  virtual void ClosePorts() = 0;
  // Makes `used` the devices play back uses, stores them in the settings and opens the ports.
  virtual void ReopenPorts(const std::vector<std::string>& used) = 0;
  // The input devices by name, and the input settings now.
  virtual std::vector<std::string> InputDevices() const = 0;
  virtual TMidiInputChoice Input() const = 0;
  // Clears the input settings, takes the choice (echo only when on) and stores it.
  virtual void SetInput(const TMidiInputChoice& choice) = 0;
  // The synthesizer's soundfont the user chose; empty: the system's.
  virtual std::string SoundFont() const = 0;
  // Takes and stores the choice; the synthesizer plays with it from its next opening, which
  // comes at once when the ports are open.
  virtual void SetSoundFont(const std::string& path) = 0;
};

class TNullMidiPortChoices final : public TMidiPortChoices {
public:
  std::vector<std::string> OutputDevices() const override { return {}; }
  std::vector<std::string> UsedOutputs() const override { return {}; }
  void ClosePorts() override {}
  void ReopenPorts(const std::vector<std::string>&) override {}
  std::vector<std::string> InputDevices() const override { return {}; }
  TMidiInputChoice Input() const override { return {}; }
  void SetInput(const TMidiInputChoice&) override {}
  std::string SoundFont() const override { return {}; }
  void SetSoundFont(const std::string&) override {}
};

}  // namespace kvt
