#pragma once
// TSynthWavOut: the built-in synthesizer rendering into a WAV file in place of the audio
// device, so that tests hear the program (KVT_SYNTH_WAV). A thread of its own renders the
// synthesizer (TSynthSink::kCaller) at real-time pace, block by block, from its opening to its
// end, so every message sounds at its time as on the device. What renders between BeginTake
// and EndTake goes into the file: 16-bit stereo PCM at kSynthSampleRate. Each take replaces
// the file (written beside it under a temporary name and renamed over it at EndTake, so a
// reader never sees half a file); what renders outside a take is dropped.
//
// Threads: Send and DropScheduled from any thread (see TFluidSynthOut); BeginTake, EndTake
// and the destructor from one thread (the UI thread). Destroying it ends a take in progress.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "midi/devices/midi_clock.h"
#include "midi/devices/midi_ports.h"
#include "platform/midi/fluid_synth_out.h"

namespace kvt {

class TWavTake;

class TSynthWavOut final : public TMidiOutPort {
public:
  // Null when the synthesizer does not open (see TFluidSynthOut::Open).
  static std::unique_ptr<TSynthWavOut> Open(const std::vector<std::string>& soundFonts,
                                            const TMidiClock& clock, std::string path);
  ~TSynthWavOut() override;
  TSynthWavOut(const TSynthWavOut&) = delete;
  TSynthWavOut& operator=(const TSynthWavOut&) = delete;

  TMidiSendResult Send(uint32_t shortMsg, int64_t dueMs) override {
    return synth->Send(shortMsg, dueMs);
  }
  void DropScheduled() override { synth->DropScheduled(); }

  // Starts a take now (one in progress is ended first); false when the file's temporary
  // twin cannot be made.
  bool BeginTake();
  // Ends the take: the file then holds what rendered since BeginTake. False when no take ran
  // or writing failed (the old file is then left as it was).
  bool EndTake();
  const std::string& Path() const { return path; }
  // Frames the render thread has rendered so far (for a caller that waits for it).
  int64_t RenderedFrames() const { return synth->GetRenderedFrames(); }

private:
  TSynthWavOut(std::unique_ptr<TFluidSynthOut> synth, const TMidiClock& clock, std::string path);
  void RenderLoop();

  std::unique_ptr<TFluidSynthOut> synth;
  const TMidiClock& clock;
  const std::string path;
  std::mutex takeMutex;  // guards take against the render thread
  std::unique_ptr<TWavTake> take;
  std::atomic<bool> stop{false};
  std::thread renderer;
};

}  // namespace kvt
