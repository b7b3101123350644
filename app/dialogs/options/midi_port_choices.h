#pragma once
// TMidiPortChoices: what the options dialog needs of the program's MIDI manager: the output
// devices there are, those play back uses, and closing and reopening the ports around a change.
// TNullMidiPortChoices has no device, as a machine without sound hardware; an empty device list
// is normal, not an error.
//
// Contract: UI thread only; the object outlives the dialog that uses it. The synthesizer is one
// of the devices and survives a close and reopen.

#include <string>
#include <vector>

namespace kvt {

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
};

class TNullMidiPortChoices final : public TMidiPortChoices {
public:
  std::vector<std::string> OutputDevices() const override { return {}; }
  std::vector<std::string> UsedOutputs() const override { return {}; }
  void ClosePorts() override {}
  void ReopenPorts(const std::vector<std::string>&) override {}
};

}  // namespace kvt
