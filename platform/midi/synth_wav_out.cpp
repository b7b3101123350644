/*
 * Renders the synthesizer on its own thread and streams each take into a WAV file. RenderLoop
 * paces rendering to the MIDI clock and hands each whole block to the current TWavTake under
 * takeMutex, while BeginTake and EndTake swap that take on the caller's thread. A take writes a
 * header with zero sizes into the temporary twin, appends 16-bit stereo samples, then rewrites the
 * header with the real sizes and commits the replacement.
 */
#include "platform/midi/synth_wav_out.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "utils/atomic_file_write.h"

namespace kvt {

namespace {

// Writes the low byte first, as WAV requires: 0x0102 with bytes 2 gives 02 then 01.
void PutLe(unsigned char* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// The 44-byte header of 16-bit stereo PCM holding dataBytes of samples.
std::vector<unsigned char> WavHeader(uint32_t dataBytes) {
  std::vector<unsigned char> header(44);
  unsigned char* h = header.data();
  std::copy_n("RIFF", 4, h);
  PutLe(h + 4, 36 + dataBytes, 4);
  std::copy_n("WAVEfmt ", 8, h + 8);
  PutLe(h + 16, 16, 4);
  PutLe(h + 20, 1, 2);  // PCM
  PutLe(h + 22, 2, 2);
  PutLe(h + 24, kSynthSampleRate, 4);
  // Bytes per second, and below, bytes per frame: 2 channels times 2 bytes, so 4 per frame.
  PutLe(h + 28, kSynthSampleRate * 4, 4);
  PutLe(h + 32, 4, 2);
  PutLe(h + 34, 16, 2);
  std::copy_n("data", 4, h + 36);
  PutLe(h + 40, dataBytes, 4);
  return header;
}

}  // namespace

// One take: the samples stream into the temporary twin of the file; the header's sizes are
// written when it ends.
class TWavTake {
public:
  explicit TWavTake(const std::string& path) : replacement(path, kNewFileMode) {
    if (replacement.IsValid()) file = std::fopen(replacement.TempPath().c_str(), "wb");
    // The zero-size header reserves the 44 bytes at the front; Finish writes over it with the real
    // sizes.
    const std::vector<unsigned char> header = WavHeader(0);
    ok = file != nullptr && std::fwrite(header.data(), 1, header.size(), file) == header.size();
  }
  ~TWavTake() {
    if (file != nullptr) std::fclose(file);
  }
  bool IsValid() const { return ok; }
  void Append(const float* left, const float* right, int frames) {
    if (!ok) return;
    std::vector<unsigned char> bytes(static_cast<size_t>(frames) * 4);
    for (int i = 0; i < frames; ++i) {
      for (int side = 0; side < 2; ++side) {
        // Clamped so the int16 cast cannot overflow: 0.5 becomes 16383 and -1 becomes -32767.
        // Frame i fills bytes 4i to 4i+3, left then right.
        const float sample = std::clamp(side == 0 ? left[i] : right[i], -1.0f, 1.0f);
        PutLe(&bytes[static_cast<size_t>(i) * 4 + static_cast<size_t>(side) * 2],
              static_cast<uint16_t>(static_cast<int16_t>(sample * 32767.0f)), 2);
      }
    }
    // A WAV holds at most 4 GB of samples; the take stops growing there.
    if (dataBytes + bytes.size() > UINT32_MAX - 36) return;
    ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    dataBytes += static_cast<uint32_t>(bytes.size());
  }
  bool Finish() {
    if (!ok) return false;
    const std::vector<unsigned char> header = WavHeader(dataBytes);
    ok = std::fseek(file, 0, SEEK_SET) == 0 &&
         std::fwrite(header.data(), 1, header.size(), file) == header.size();
    // The file is closed even when the header write failed; it is flushed and the replacement
    // committed only when every earlier step succeeded.
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    return ok && closed && FlushPathToDisk(replacement.TempPath()) && replacement.Commit();
  }

private:
  TFileReplacement replacement;
  std::FILE* file = nullptr;
  uint32_t dataBytes = 0;
  bool ok = false;
};

std::unique_ptr<TSynthWavOut> TSynthWavOut::Open(const std::vector<std::string>& soundFonts,
                                                 const TMidiClock& clock, std::string path) {
  std::unique_ptr<TFluidSynthOut> synth =
      TFluidSynthOut::Open(soundFonts, clock, TSynthSink::kCaller);
  if (!synth) return nullptr;
  return std::unique_ptr<TSynthWavOut>(new TSynthWavOut(std::move(synth), clock, std::move(path)));
}

TSynthWavOut::TSynthWavOut(std::unique_ptr<TFluidSynthOut> synth, const TMidiClock& clock,
                           std::string path)
    : synth(std::move(synth)), clock(clock), path(std::move(path)) {
  renderer = std::thread([this] { RenderLoop(); });
}

TSynthWavOut::~TSynthWavOut() {
  // The render thread uses this object, so it is stopped and joined before the take is finished
  // and the members are destroyed.
  stop = true;
  renderer.join();
  EndTake();
}

bool TSynthWavOut::BeginTake() {
  EndTake();
  auto next = std::make_unique<TWavTake>(path);
  if (!next->IsValid()) return false;
  std::lock_guard<std::mutex> lock(takeMutex);
  take = std::move(next);
  return true;
}

bool TSynthWavOut::EndTake() {
  std::unique_ptr<TWavTake> ended;
  {
    std::lock_guard<std::mutex> lock(takeMutex);
    // Only the swap runs under the lock; Finish's file work happens afterwards, so the render
    // thread is not held up by it.
    ended = std::move(take);
  }
  return ended && ended->Finish();
}

void TSynthWavOut::RenderLoop() {
  float left[kSynthBlockFrames], right[kSynthBlockFrames];
  const int64_t anchor = synth->GetAnchorMs();
  while (!stop.load()) {
    // Real-time pace: render what the clock has reached, then wait for the next blocks.
    const int64_t target = (clock.NowMs() - anchor) * kSynthSampleRate / 1000;
    // Only whole blocks render: at 250 ms past the anchor the target is kSynthSampleRate/4 frames,
    // and a remainder under one block waits for a later pass.
    while (synth->GetRenderedFrames() + kSynthBlockFrames <= target && !stop.load()) {
      synth->Render(left, right, kSynthBlockFrames);
      std::lock_guard<std::mutex> lock(takeMutex);
      if (take) take->Append(left, right, kSynthBlockFrames);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace kvt
