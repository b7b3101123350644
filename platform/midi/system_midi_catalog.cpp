/*
 * Lists and opens this machine's MIDI ports, with the synthesizer or its WAV-rendering form as
 * output 0 ahead of the ALSA outputs. Ports opens the ALSA client lazily and rereads the port
 * lists at each call. Output ids are shifted by one for the synthesizer, while input ids index the
 * list directly.
 */
#include "platform/midi/system_midi_catalog.h"

#include "midi/devices/device_names.h"

namespace kvt {

TSystemMidiCatalog::TSystemMidiCatalog(const TMidiClock& clock, TSynthSink sink)
    : clock(clock), synthSink(sink) {}

std::vector<TAlsaPortAddress> TSystemMidiCatalog::Ports(bool outputs) {
  // A failed open is not retried: alsaTried stays set and alsa stays null.
  if (!alsaTried) {
    alsaTried = true;
    alsa = TAlsaSeqClient::Open();
  }
  if (!alsa) return {};
  return alsa->ListPorts(outputs);
}

std::vector<std::string> TSystemMidiCatalog::GetOutputNames() {
  std::vector<std::string> names = {kSynthDeviceName};
  for (const TAlsaPortAddress& port : Ports(true)) names.push_back(port.name);
  return MakeDeviceNamesUnique(names);
}

std::vector<std::string> TSystemMidiCatalog::GetInputNames() {
  std::vector<std::string> names;
  for (const TAlsaPortAddress& port : Ports(false)) names.push_back(port.name);
  return MakeDeviceNamesUnique(names);
}

std::unique_ptr<TMidiOutPort> TSystemMidiCatalog::OpenOutput(int id) {
  const std::vector<TAlsaPortAddress> ports = id > 0 ? Ports(true) : std::vector<TAlsaPortAddress>();
  // Output id k above 0 is ALSA port k-1; for example, id 2 opens ports[1].
  if (id > 0 && id <= static_cast<int>(ports.size()))
    return TAlsaOutPort::Open(alsa, ports[static_cast<size_t>(id - 1)]);
  // Id 0 and every id past the list (the mapper) are the synthesizer.
  if (!wavPath.empty()) {
    std::unique_ptr<TSynthWavOut> wav =
        TSynthWavOut::Open(SoundFontCandidates(soundFont), clock, wavPath);
    // Set even when Open fails, so the pointer then reads null.
    lastWav = wav.get();
    return wav;
  }
  std::unique_ptr<TFluidSynthOut> synth =
      TFluidSynthOut::Open(SoundFontCandidates(soundFont), clock, synthSink);
  lastSynth = synth.get();
  return synth;
}

std::unique_ptr<TMidiInPort> TSystemMidiCatalog::OpenInput(int id, TMidiInputSink& sink) {
  const std::vector<TAlsaPortAddress> ports = Ports(false);
  if (id < 0 || id >= static_cast<int>(ports.size())) return nullptr;
  return TAlsaInPort::Open(ports[static_cast<size_t>(id)], sink);
}

}  // namespace kvt
