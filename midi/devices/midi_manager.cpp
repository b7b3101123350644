// The device manager: ports, configuration and sending.

#include "midi/devices/midi_manager.h"

#include <algorithm>
#include <cstdio>

#include "midi/devices/device_names.h"

namespace kvt {

namespace {

// Formats the device name into a line of at most 127 characters; snprintf cuts a longer name short
// rather than overrun the buffer.
void LogPortFailure(TAlertLog& alerts, const char* format, const std::string& name) {
  char line[128];
  std::snprintf(line, sizeof line, format, name.c_str());
  alerts.AddLine(line);
}

}  // namespace

TMidiManager::TMidiManager(TMidiDeviceCatalog& catalog, TSysInfo& settings, TAlertLog& alerts,
                           const TMidiClock& clock, TMidiTimer& timer, TMidiUiPost& post)
    : catalog(catalog),
      settings(settings),
      alerts(alerts),
      synth(catalog),
      sequencer(clock, timer, post),
      inDevice(catalog, sequencer) {
  // Exactly kMidiPorts devices are made, so any port index 0-15 used by ApplyEcho or SendShortMsg
  // names an existing device, open or not.
  outDevices.reserve(kMidiPorts);
  for (int i = 0; i < kMidiPorts; ++i) outDevices.emplace_back(catalog, synth, clock);
}

// Play and recording stop before the ports close, so neither the sequencer nor the input device is
// left using a port as it closes.
TMidiManager::~TMidiManager() {
  Stop();
  StopRecording();
  SetPortsOpen(false);
}

// Echo is switched off first and set again only once the ports are known to be open. When already
// open, the input counts only if named, and the outputs counted are max(outNames.size(), 1) so the
// synthesizer's port 0 counts too. If all are open, the echo is reapplied; otherwise everything is
// closed and opened again.
void TMidiManager::SetPortsOpen(bool open) {
  sequencer.SetEcho(nullptr, 0);
  if (open == portsOpen) {
    if (!open) return;
    bool allOpen = inName.empty() || inDevice.IsOpen();
    const int count = std::max<int>(static_cast<int>(outNames.size()), 1);
    for (int i = 0; i < count; ++i) allOpen = allOpen && outDevices[i].IsOpen();
    if (allOpen) {
      ApplyEcho();
      return;
    }
  }
  ClosePorts();
  portsOpen = open;
  if (open) OpenPorts();
}

void TMidiManager::ClosePorts() {
  // The sequencer must never hold a closed output.
  Stop();
  StopRecording();
  for (TMidiOutDevice& device : outDevices) device.Close();
  inDevice.Close();
}

// The index in the catalog's current list, so a stored name still finds its device after the
// devices change order; -1 when the name is not listed.
int TMidiManager::FindOutputId(const std::string& name) {
  const std::vector<std::string> names = catalog.GetOutputNames();
  const auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

void TMidiManager::OpenPorts() {
  if (outNames.empty()) {
    // Nothing configured: the built-in synthesizer plays port 0.
    if (!outDevices[0].Open(0)) {
      const std::vector<std::string> names = catalog.GetOutputNames();
      LogPortFailure(alerts, "The '%s' out port failed", names.empty() ? "" : names[0]);
    }
  }
  // A configured name the catalog does not list (id -1) leaves its port closed with no alert line.
  for (size_t i = 0; i < outNames.size(); ++i) {
    const int id = FindOutputId(outNames[i]);
    if (id >= 0 && !outDevices[i].Open(id))
      LogPortFailure(alerts, "The '%s' out port failed", outNames[i]);
  }
  if (!inName.empty() && !inDevice.OpenByName(inName))
    LogPortFailure(alerts, "The '%s' in port failed", inName);
  ApplyEcho();
}

void TMidiManager::ApplyEcho() {
  // Echo needs all of these: enabled, a device in 0-15, and a port on that device (it is open).
  if (!echoEnabled || echoDevice < 0 || echoDevice >= kMidiPorts) return;
  TMidiOutPort* port = outDevices[echoDevice].GetPort();
  if (port) sequencer.SetEcho(port, echoOverride);
}

// Bit i matches outNames[i]: with three names and only the second failing, the mask is 0b010 = 2.
// The synthesizer's fallback port 0 is not reported when no name is configured.
uint16_t TMidiManager::GetFailedPortMask() {
  const bool wasOpen = portsOpen;
  SetPortsOpen(true);
  uint16_t mask = 0;
  for (size_t i = 0; i < outNames.size(); ++i)
    if (!outDevices[i].IsOpen()) mask |= static_cast<uint16_t>(1u << i);
  SetPortsOpen(wasOpen);
  return mask;
}

void TMidiManager::UseSingleOutDevice(int id) {
  const std::vector<std::string> names = catalog.GetOutputNames();
  if (id < 0 || id >= static_cast<int>(names.size())) return;
  SetOutPortNames({names[id]});
}

void TMidiManager::SetOutPortNames(const std::vector<std::string>& names) {
  const bool wasOpen = portsOpen;
  SetPortsOpen(false);
  outNames.clear();
  for (const std::string& name : names) {
    // Copying ends at the first empty name or after 16 names: {"A", "", "B"} keeps only "A".
    if (name.empty() || outNames.size() >= kMidiPorts) break;
    outNames.push_back(FitDeviceName(name));
  }
  SetPortsOpen(wasOpen);
}

void TMidiManager::SetInPortName(const std::string& name) {
  const bool wasOpen = portsOpen;
  SetPortsOpen(false);
  inName = FitDeviceName(name);
  SetPortsOpen(wasOpen);
}

void TMidiManager::SetEcho(int device, int channelOverride) {
  // A negative device or override turns echo off and resets the device to 0. An override above 16
  // becomes 0, which keeps the channel. The device is not range-checked here; ApplyEcho ignores
  // one outside 0-15.
  const bool on = device >= 0 && channelOverride >= 0;
  echoEnabled = on;
  echoDevice = on ? device : 0;
  echoOverride = on && channelOverride <= 16 ? channelOverride : 0;
  sequencer.SetEcho(nullptr, 0);
  if (portsOpen) ApplyEcho();
}

void TMidiManager::SetSoundFont(const std::string& path) {
  // The catalog always gets the path; the ports are closed, the synthesizer reset and the ports
  // reopened only when the path changed.
  const bool changed = path != soundFont;
  soundFont = path;
  catalog.SetSoundFont(path);
  if (!changed) return;
  // The synthesizer reads its soundfont when it opens: it opens again, on the same ports.
  const bool wasOpen = portsOpen;
  SetPortsOpen(false);
  synth.Reset();
  SetPortsOpen(wasOpen);
}

std::vector<std::string> TMidiManager::GetInputDeviceNames() { return catalog.GetInputNames(); }

std::vector<std::string> TMidiManager::GetUnconfiguredOutputNames() {
  std::vector<std::string> result;
  for (const std::string& name : catalog.GetOutputNames())
    if (std::find(outNames.begin(), outNames.end(), name) == outNames.end())
      result.push_back(name);
  return result;
}

std::vector<std::string> TMidiManager::GetPlayingOutputNames() const {
  if (!outNames.empty()) return outNames;
  std::vector<std::string> names = catalog.GetOutputNames();
  if (names.size() > 1) names.resize(1);
  return names;
}

std::vector<std::string> TMidiManager::GetPortSlotNames() const {
  std::vector<std::string> slots(kMidiPorts, kUnavailablePortName);
  const std::vector<std::string> playing = GetPlayingOutputNames();
  for (size_t i = 0; i < playing.size() && i < slots.size(); ++i) slots[i] = playing[i];
  return slots;
}

std::string TMidiManager::GetOutPortName(int i) const {
  if (i < 0 || i >= static_cast<int>(outNames.size())) return std::string();
  return outNames[i];
}

// With no configured output, count is 1 so port 0 still reaches the synthesizer. With two
// configured, a message for port 5 returns kDone and sends nothing.
TMidiSendResult TMidiManager::SendShortMsg(TMidiMsg msg) {
  const int count = std::max<int>(static_cast<int>(outNames.size()), 1);
  if (msg.GetPort() >= count) return TMidiSendResult::kDone;
  return outDevices[msg.GetPort()].Send(msg);
}

void TMidiManager::ResetControllers(bool full) {
  if (!portsOpen) return;
  for (TMidiOutDevice& device : outDevices)
    if (device.IsOpen()) device.ResetControllers(full);
}

}  // namespace kvt
