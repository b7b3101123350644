// The UI thread's side of the sequencer: start, queueing, pause, reposition, stop and the
// chase to a start position.

#include <algorithm>

#include "midi/devices/kv_midi.h"
#include "midi/devices/send_retry.h"

namespace kvt {

namespace {

// 500,000 microseconds per quarter note, the MIDI default; Start and Reposition both reset the
// tempo to it.
constexpr uint32_t kStartTempo = 500000;
// Controller 123 is All Notes Off in the MIDI standard.
constexpr int kControllerAllNotesOff = 123;

// Start, QueueSegment and Reposition all refuse a null or empty segment.
bool HoldsEvents(const TMidiSongEventBuf* segment) { return segment && segment->count > 0; }

}  // namespace

TKVMidi::TKVMidi(const TMidiClock& clock, TMidiTimer& timer, TMidiUiPost& post)
    : clock(clock), timer(timer), post(post) {}

// Stopping silences the outputs and halts the timer before the object goes.
TKVMidi::~TKVMidi() { Stop(); }

// Sets the state under the lock, chases to the start tick outside it, sends the restoring
// messages, restarts the countdown and only then starts the timer.
bool TKVMidi::Start(TMidiSeqReceiver* newReceiver, const TMidiStartRecord& start,
                    const TMidiSongEventBuf* first) {
  if (!newReceiver || !HoldsEvents(first)) return false;
  uint64_t startGeneration = 0;
  {
    TMutexLock lock(mutex);
    if (playing) return false;
    paused = false;
    dry = false;
    receiver = newReceiver;
    // A tracker is made only for a port with an output and is kept for later plays, but cleared
    // for each.
    for (int p = 0; p < kMidiPorts; ++p) {
      outputs[p] = start.outputs[p];
      if (!outputs[p]) continue;
      if (!trackers[p]) trackers[p] = std::make_unique<TPortStateTracker>();
      trackers[p]->Clear();
    }
    // With the clock at 10,000 ms and a 3,000 ms countdown, the first event is due at 13,000 ms.
    baseTime = dueTime = clock.NowMs() + start.countdownMs;
    baseTick = scheduledTick = start.startTick;
    waitSteps = 0;
    outputStarted = outputHeld = false;
    segment = first;
    playIndex = 0;
    queued = nullptr;
    currentTick = 0;
    SetNextEventTick();
    tempo = kStartTempo;
    playing = true;
    // Messages and chases of an earlier play carry an older generation and are ignored.
    startGeneration = ++generation;
  }
  // Chase runs without the lock because it calls the receiver; only a chase that reached the start
  // tick sends the restoring messages.
  if (Chase(start.startTick)) {
    TPortMsgs restore;
    {
      TMutexLock lock(mutex);
      restore = CollectRestore();
    }
    SendAll(restore);
  }
  {
    TMutexLock lock(mutex);
    // The receiver may have stopped play from inside the chase.
    if (!playing) return false;
    // The music starts once the outputs took the restoring sends, which wait while a device
    // is not ready.
    if (generation == startGeneration) baseTime = dueTime = clock.NowMs() + start.countdownMs;
  }
  // If the timer cannot start, play is stopped and Start reports failure.
  if (!timer.Start(kSeqTimerPeriodMs, [this] { TimerTick(); })) {
    Stop();
    return false;
  }
  // The result is read again because the play may already have stopped.
  return IsPlaying();
}

// Only one segment waits at a time; a second is refused until the first is taken.
bool TKVMidi::QueueSegment(const TMidiSongEventBuf* next) {
  TMutexLock lock(mutex);
  if (!playing || queued || !HoldsEvents(next)) return false;
  queued = next;
  return true;
}

bool TKVMidi::HasQueuedSegment() const {
  TMutexLock lock(mutex);
  return queued != nullptr;
}

// State is collected under the lock and the sends happen outside it.
void TKVMidi::Stop() {
  TPortMsgs silence;
  std::vector<TMidiOutPort*> open;
  {
    TMutexLock lock(mutex);
    if (!playing) return;
    playing = false;
    paused = false;
    receiver = nullptr;
    silence = CollectSilence();
    open = OpenOutputs();
  }
  // A callback still running could strike a note after the silence: wait for the thread first.
  timer.Stop();
  SendSilence(open, silence);
  TMutexLock lock(mutex);
  // The outputs are the caller's again; nothing may reach them from here on.
  outputs.fill(nullptr);
}

// Pausing sends silence; resuming sends the tracked state back and then moves both times on by the
// pause, so a pause from 5,000 to 8,000 ms adds 3,000 to each.
void TKVMidi::TogglePause() {
  bool resume = false;
  TPortMsgs msgs;
  std::vector<TMidiOutPort*> open;
  {
    TMutexLock lock(mutex);
    if (!playing) return;
    resume = paused;
    if (resume) {
      msgs = CollectRestore();
    } else {
      paused = true;
      pauseStart = clock.NowMs();
      msgs = CollectSilence();
      open = OpenOutputs();
    }
  }
  if (!resume) {
    SendSilence(open, msgs);
    return;
  }
  // The timer stays idle (paused) until the instruments are back.
  SendAll(msgs);
  TMutexLock lock(mutex);
  const int64_t length = clock.NowMs() - pauseStart;
  dueTime += length;
  baseTime += length;
  paused = false;
}

// Only allowed while paused, and play stays paused; pauseStart is set to now so a later resume
// measures the pause from here.
bool TKVMidi::Reposition(int32_t tick, const TMidiSongEventBuf* next) {
  if (!HoldsEvents(next)) return false;
  std::vector<TMidiOutPort*> open;
  TPortMsgs silence;
  {
    TMutexLock lock(mutex);
    if (!playing || !paused) return false;
    silence = CollectSilence();
    open = OpenOutputs();
    segment = next;
    playIndex = 0;
    queued = nullptr;
    dry = false;
    currentTick = 0;
    SetNextEventTick();
    tempo = kStartTempo;
    ClearTrackers();
    baseTime = pauseStart = dueTime = clock.NowMs();
    baseTick = scheduledTick = tick;
    waitSteps = 0;
    outputStarted = outputHeld = false;
    // Posted messages and chases of the old position become stale.
    ++generation;
  }
  SendSilence(open, silence);
  // The result is not checked: the new segment is already in place.
  Chase(tick);
  return true;
}

// Walks the events before the tick, tracking state without sending, one locked step at a time;
// returns true on reaching the tick and false if the data ran dry or play was stopped or restarted
// meanwhile.
bool TKVMidi::Chase(int32_t tick) {
  TMidiSeqReceiver* target = nullptr;
  uint64_t startGeneration = 0;
  {
    TMutexLock lock(mutex);
    // The receiver is told first only when nothing is queued, which gives it the chance to queue
    // the next segment.
    target = queued ? nullptr : receiver;
    startGeneration = generation;
  }
  if (target) target->OnSequencerMessage(kSeqSegmentTaken);
  for (;;) {
    TChase step = TChase::kDone;
    {
      TMutexLock lock(mutex);
      // The receiver may have stopped or restarted play from inside its call.
      if (!playing || generation != startGeneration) return false;
      step = ChaseStep(tick);
      target = receiver;
    }
    if (step == TChase::kDone) return true;
    if (step == TChase::kDry) return false;
    if (target) target->OnSequencerMessage(kSeqSegmentTaken);
  }
}

// Runs under the lock: for tick 480, events before 480 and non-note-on channel messages at 480 are
// tracked, while a note-on or non-channel record at 480 stops the chase and plays.
TKVMidi::TChase TKVMidi::ChaseStep(int32_t tick) {
  while (!dry) {
    const TMidiSongEvent& event = segment->events[playIndex];
    const TMidiMsg msg = event.msg;
    // Records at the start tick that set state are chased; everything later plays.
    const uint32_t start = static_cast<uint32_t>(std::max(tick, 0));
    if (event.time > start ||
        (event.time == start && (!msg.IsChannelMessage() || msg.IsNoteOn()))) {
      currentTick = tick;
      // The event under the pointer is due at its own time, not before.
      nextEventTick = event.time;
      return TChase::kDone;
    }
    if (msg.IsChannelMessage()) {
      Track(msg);
    } else if (msg.GetKind() == kMidiKindTempo) {
      SetTempo(msg.GetTempoMicros());
    }
    if (playIndex + 1 < segment->count) {
      ++playIndex;
      continue;
    }
    // The queued segment takes over; the caller then tells the receiver so it can queue another.
    if (TakeQueued()) return TChase::kFeed;
    dry = true;
    PostMessage(kSeqEndOfData);
    return TChase::kDry;
  }
  // Reached only when the data was already dry on entry.
  return TChase::kDry;
}

bool TKVMidi::TakeQueued() {
  if (!queued) return false;
  segment = queued;
  queued = nullptr;
  playIndex = 0;
  dry = false;
  SetNextEventTick();
  return true;
}

void TKVMidi::SetNextEventTick() {
  // INT64_MAX when dry or without a segment, so no event ever looks due.
  nextEventTick = dry || !segment ? INT64_MAX : segment->events[playIndex].time;
}

// A tempo of 250 becomes 1,000; 600,000 stays as it is.
void TKVMidi::SetTempo(uint32_t micros) {
  // Time-stamping divides by tempo / 1000 and catching up by the tempo: files do carry
  // tempos below 1,000 microseconds, so the sequencer never goes faster.
  tempo = std::max<uint32_t>(micros, 1000);
}

// Only ports with both a tracker and an output keep state.
void TKVMidi::Track(TMidiMsg msg) {
  TPortStateTracker* tracker = trackers[msg.GetPort()].get();
  if (tracker && outputs[msg.GetPort()]) tracker->Track(msg);
}

void TKVMidi::ClearTrackers() {
  for (auto& tracker : trackers)
    if (tracker) tracker->Clear();
}

std::vector<TMidiOutPort*> TKVMidi::OpenOutputs() const {
  std::vector<TMidiOutPort*> open;
  for (TMidiOutPort* output : outputs)
    if (output) open.push_back(output);
  return open;
}

// Each message is paired with its port's output so it can be sent after the lock is released.
TKVMidi::TPortMsgs TKVMidi::CollectSilence() const {
  TPortMsgs out;
  std::vector<TMidiMsg> msgs;
  for (int p = 0; p < kMidiPorts; ++p) {
    if (!outputs[p] || !trackers[p]) continue;
    msgs.clear();
    trackers[p]->AppendSilence(msgs);
    for (TMidiMsg m : msgs) out.emplace_back(outputs[p], m);
  }
  return out;
}

TKVMidi::TPortMsgs TKVMidi::CollectRestore() const {
  TPortMsgs out;
  std::vector<TMidiMsg> msgs;
  for (int p = 0; p < kMidiPorts; ++p) {
    if (!outputs[p] || !trackers[p]) continue;
    msgs.clear();
    trackers[p]->AppendRestore(msgs);
    for (TMidiMsg m : msgs) out.emplace_back(outputs[p], m);
  }
  return out;
}

// Drops what the outputs hold for later, sends the tracked silence, then All Notes Off on channels
// 0 to 15 of every open output.
void TKVMidi::SendSilence(const std::vector<TMidiOutPort*>& open, const TPortMsgs& msgs) {
  // What the synthesizer holds for later would strike after the silence: drop it first.
  for (TMidiOutPort* output : open) output->DropScheduled();
  SendAll(msgs);
  const int64_t now = clock.NowMs();
  for (TMidiOutPort* output : open) {
    for (int channel = 0; channel < 16; ++channel) {
      const TMidiMsg off =
          TMidiMsg::Channel(kMidiControlChange, 0, channel, kControllerAllNotesOff, 0);
      SendRetry(*output, off.GetShortMessage(), now, clock);
    }
  }
}

void TKVMidi::SendAll(const TPortMsgs& msgs) {
  const int64_t now = clock.NowMs();
  for (const auto& [output, msg] : msgs) SendRetry(*output, msg.GetShortMessage(), now, clock);
}

void TKVMidi::PostMessage(int message) {
  // The weak pointer makes a post that runs after the object is gone do nothing; the generation
  // taken at posting drops messages of an earlier play.
  post.Post([weak = std::weak_ptr<int>(alive), this, message, gen = generation] {
    if (!weak.expired()) DeliverMessage(message, gen);
  });
}

void TKVMidi::DeliverMessage(int message, uint64_t gen) {
  TMidiSeqReceiver* target = nullptr;
  {
    TMutexLock lock(mutex);
    if (!playing || gen != generation) return;
    target = receiver;
  }
  if (target) target->OnSequencerMessage(message);
}

bool TKVMidi::IsPlaying() const {
  TMutexLock lock(mutex);
  return playing;
}

bool TKVMidi::IsPaused() const {
  TMutexLock lock(mutex);
  return playing && paused;
}

int32_t TKVMidi::GetCurrentTick() const {
  TMutexLock lock(mutex);
  // The tick is clamped to 0 through INT32_MAX.
  return static_cast<int32_t>(std::clamp<int64_t>(currentTick, 0, INT32_MAX));
}

int TKVMidi::GetCountdownSeconds() const {
  TMutexLock lock(mutex);
  if (!playing || paused) return 0;
  const int64_t now = clock.NowMs();
  if (now >= baseTime) return 0;
  // Rounds to the nearest second: 2,499 ms left gives 2, 2,500 ms gives 3.
  return static_cast<int>((baseTime - now + 500) / 1000);
}

}  // namespace kvt
