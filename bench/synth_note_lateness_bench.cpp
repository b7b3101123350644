// Note lateness against the score, through the whole playing path: a long generated score
// (notes every 24 ticks on four channels, range(0) seconds long at 120 bpm, the tempo changing
// every four bars between 120, 90 and 150 bpm) plays from the sequencer on its timer thread
// into the built-in synthesizer, which a render thread drives like an audio device into
// memory: the device starts when the synthesizer has opened, and frame f sounds f / 44,100 s
// after that.
//
// Each note-on sounds at the start of the block it is applied in; its place is the start of
// play plus the count-in, plus its tick through the tempo map, plus the synthesizer's fixed
// latency. "late_*_ms" is the difference (p50, p99, max, and the first note's; negative: early
// within its block), so a soundfont load, a stall of the timer thread or a clock that runs on
// before the output is ready all show. range(1): 1 keeps a busy thread on every core
// meanwhile. "cores" is the machine's hardware concurrency.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/busy_cores.h"
#include "midi/devices/kv_midi.h"
#include "notation/midi_events/mfb_index.h"
#include "notation/midi_events/midi_file_buf.h"
#include "platform/midi/fluid_synth_out.h"
#include "platform/midi/posix_midi_timer.h"
#include "platform/midi/steady_midi_clock.h"

namespace {

constexpr int kLatenessCountInMs = 500;

// The benchmark's main thread stands in for the UI thread: posted calls wait until it pumps.
class TLatenessPost final : public kvt::TMidiUiPost {
public:
  void Post(std::function<void()> call) override {
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back(std::move(call));
  }
  void Pump() {
    for (;;) {
      std::function<void()> call;
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (calls.empty()) return;
        call = std::move(calls.front());
        calls.pop_front();
      }
      call();
    }
  }

private:
  std::mutex mutex;
  std::deque<std::function<void()>> calls;
};

// Queues the next segment whenever the sequencer took one, as the device manager does.
class TSegmentFeeder final : public kvt::TMidiSeqReceiver {
public:
  TSegmentFeeder(kvt::TKVMidi& seq, const kvt::TMidiFileBuf& buffer) : seq(seq), buffer(buffer) {}
  void OnSequencerMessage(int message) override {
    if (message == kvt::kSeqSegmentTaken && next <= buffer.GetHighestUsedSegment() &&
        seq.QueueSegment(buffer.GetSegment(next)))
      ++next;
  }

private:
  kvt::TKVMidi& seq;
  const kvt::TMidiFileBuf& buffer;
  int next = 1;
};

void BuildLatenessScore(kvt::TMidiFileBuf& buffer, int seconds) {
  const int bpms[] = {120, 90, 150};
  const uint32_t ticks = static_cast<uint32_t>(seconds) * 384;
  for (uint32_t t = 0; t < ticks; t += 24) {
    if (t % 768 == 0) buffer.AddTempo(t, bpms[(t / 768) % 3]);
    for (int c = 0; c < 4; ++c) {
      const int key = 48 + c * 7 + static_cast<int>((t / 24) % 12);
      buffer.AddEvent(t, kvt::TMidiMsg::Channel(kvt::kMidiNoteOn, 0, c, key, 80));
      buffer.AddEvent(t + 20, kvt::TMidiMsg::Channel(kvt::kMidiNoteOff, 0, c, key, 0));
    }
  }
}

// The milliseconds from the start of play to each note-on, in the order the sequencer sends
// them.
std::vector<int64_t> NoteOnScoreMs(const kvt::TMidiFileBuf& buffer) {
  std::vector<int64_t> ms;
  kvt::TMFBTimeIndex index(buffer);
  for (int i = 0; i < buffer.GetEventCount(); ++i) {
    const kvt::TMidiMsg msg = buffer.GetEvent(i).msg;
    if (!msg.IsChannelMessage() || !msg.IsNoteOn()) continue;
    index.SetIndex(i);
    ms.push_back(index.GetElapsedMs());
  }
  return ms;
}

bool IsSoundingNoteOn(uint32_t msg) { return (msg & 0xF0) == 0x90 && ((msg >> 16) & 0x7F) != 0; }

double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  return sorted[std::min(sorted.size() - 1,
                         static_cast<size_t>(p * static_cast<double>(sorted.size())))];
}

void BM_SynthNoteLateness(benchmark::State& state) {
  const int seconds = static_cast<int>(state.range(0));
  const bool loaded = state.range(1) != 0;
  kvt::TMidiFileBuf buffer(8);
  BuildLatenessScore(buffer, seconds);
  const std::vector<int64_t> scoreMs = NoteOnScoreMs(buffer);
  std::vector<double> late;
  for (auto _ : state) {
    kvt::TBusyCores busy(loaded ? std::thread::hardware_concurrency() : 0);
    kvt::TSteadyMidiClock clock;
    auto synth =
        kvt::TFluidSynthOut::Open(kvt::SoundFontCandidates(""), clock, kvt::TSynthSink::kCaller);
    if (!synth) {
      state.SkipWithError("no soundfont loads");
      return;
    }
    // The device starts as soon as the synthesizer can play.
    const int64_t deviceStartNs = kvt::MonotonicNowNs();
    std::vector<int64_t> soundFrames;
    soundFrames.reserve(scoreMs.size());
    synth->SetApplyProbe([&soundFrames](uint32_t msg, int64_t blockFrame) {
      if (IsSoundingNoteOn(msg) && soundFrames.size() < soundFrames.capacity())
        soundFrames.push_back(blockFrame);
    });
    std::atomic<bool> stop{false};
    std::thread render([&] {
      std::vector<float> left(kvt::kSynthBlockFrames), right(kvt::kSynthBlockFrames);
      while (!stop.load()) {
        const int64_t target =
            (kvt::MonotonicNowNs() - deviceStartNs) / 1000 * kvt::kSynthSampleRate / 1000000;
        while (synth->GetRenderedFrames() + kvt::kSynthBlockFrames <= target)
          synth->Render(left.data(), right.data(), kvt::kSynthBlockFrames);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    kvt::TPosixMidiTimer timer;
    TLatenessPost post;
    kvt::TKVMidi seq(clock, timer, post);
    TSegmentFeeder feeder(seq, buffer);
    kvt::TMidiStartRecord start;
    start.countdownMs = kLatenessCountInMs;
    start.outputs[0] = synth.get();
    const int64_t playStartMs = clock.NowMs() + kLatenessCountInMs;
    seq.Start(&feeder, start, buffer.GetSegment(0));
    // To the last note of the score (its tempos make it longer than `seconds`), and a little.
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(kLatenessCountInMs + scoreMs.back() + 500);
    while (std::chrono::steady_clock::now() < end) {
      post.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    seq.Stop();
    stop = true;
    render.join();
    late.clear();
    for (size_t i = 0; i < soundFrames.size() && i < scoreMs.size(); ++i) {
      const double soundMs = static_cast<double>(deviceStartNs) / 1e6 +
                             static_cast<double>(soundFrames[i]) * 1000.0 / kvt::kSynthSampleRate;
      const double placeMs = static_cast<double>(playStartMs + scoreMs[i] + kvt::kSynthLatencyMs);
      late.push_back(soundMs - placeMs);
    }
    state.counters["notes_missing"] = static_cast<double>(scoreMs.size() - late.size());
  }
  // A late start moves every note; a stall only those around it.
  state.counters["late_first_ms"] = late.empty() ? 0 : late.front();
  std::sort(late.begin(), late.end());
  state.counters["notes"] = static_cast<double>(late.size());
  state.counters["late_p50_ms"] = Percentile(late, 0.50);
  state.counters["late_p99_ms"] = Percentile(late, 0.99);
  state.counters["late_max_ms"] = late.empty() ? 0 : late.back();
  state.counters["cores"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_SynthNoteLateness)
    ->ArgNames({"seconds", "load"})
    ->Args({60, 0})
    ->Args({60, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
