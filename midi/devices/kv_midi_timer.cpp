// The timer thread's side of the sequencer: one scheduling step every 2 ms.

#include <algorithm>

#include "midi/devices/kv_midi.h"
#include "notation/midi_events/mfb_index.h"

namespace kvt {

namespace {

constexpr int64_t kCatchUpMs = 2;
constexpr int64_t kRebaseMs = 300000;

}  // namespace

void TKVMidi::TimerTick() {
  TMutexLock lock(mutex);
  if (!playing || paused) return;
  const int64_t now = clock.NowMs();
  if (now < dueTime) return;
  if (outputHeld) {
    // Nothing has gone out since the start and the output refused: the music's clock waits
    // for the output instead of running on (which would start the music in the middle).
    baseTime += now - dueTime;
    dueTime = now;
    outputHeld = false;
  }
  if (dry) {
    // A segment queued after the data ran dry is taken here, where play left off.
    if (!TakeQueued()) return;
    PostMessage(kSeqSegmentTaken);
  }
  if (now - dueTime >= kCatchUpMs && waitSteps == 0)
    scheduledTick += MidiMsToTicks(tempo, now - dueTime);
  currentTick = scheduledTick;
  while (currentTick >= nextEventTick) {
    const TMidiMsg msg = segment->events[playIndex].msg;
    bool holdOnWait = false;
    switch (msg.GetKind()) {
      case kMidiKindChannel:
        // A device that is not ready gets the same event again at the next tick.
        if (SendTracked(msg, EventDueMs()) == TMidiSendResult::kNotReady) {
          outputHeld = !outputStarted;
          return;
        }
        outputStarted = true;
        break;
      case kMidiKindTempo: {
        const int64_t at = EventDueMs();
        SetTempo(msg.GetTempoMicros());
        baseTick = currentTick = nextEventTick;
        baseTime = at;
        // Catching up past a tempo change: the rest of the lost time runs at the new tempo.
        if (now - at >= kCatchUpMs && waitSteps == 0)
          currentTick = scheduledTick = baseTick + MidiMsToTicks(tempo, now - at);
        break;
      }
      case kMidiKindWait:
        baseTime = EventDueMs();
        baseTick = currentTick = nextEventTick;
        if (waitSteps > 0)
          --waitSteps;
        else
          waitSteps = msg.GetWaitLength();
        holdOnWait = waitSteps > 0;
        break;
      default:
        break;
    }
    if (holdOnWait) break;
    if (const int message = AdvancePointer()) {
      PostMessage(message);
      if (dry) return;
    }
  }
  int64_t step = kMidiWaitStepTicks;
  if (waitSteps == 0) {
    scheduledTick = std::min(scheduledTick + kMidiWaitStepTicks, nextEventTick);
    step = scheduledTick - baseTick;
  }
  const int64_t span = MidiTicksToMs(
      tempo, static_cast<uint32_t>(std::clamp<int64_t>(step, 0, UINT32_MAX)));
  dueTime = baseTime + span;
  if (span > kRebaseMs) {
    baseTime = dueTime;
    baseTick = scheduledTick;
  }
}

int64_t TKVMidi::EventDueMs() const {
  // During a wait the pointer stays on the wait record, whose steps the due time counts.
  if (waitSteps > 0) return dueTime;
  const int64_t ticks = std::clamp<int64_t>(nextEventTick - baseTick, 0, UINT32_MAX);
  return baseTime + MidiTicksToMs(tempo, static_cast<uint32_t>(ticks));
}

int TKVMidi::AdvancePointer() {
  if (playIndex + 1 < segment->count) {
    ++playIndex;
    SetNextEventTick();
    return 0;
  }
  if (TakeQueued()) return kSeqSegmentTaken;
  dry = true;
  SetNextEventTick();
  return kSeqEndOfData;
}

TMidiSendResult TKVMidi::SendTracked(TMidiMsg msg, int64_t dueMs) {
  TMidiOutPort* output = outputs[msg.GetPort()];
  if (!output) return TMidiSendResult::kDone;
  const TMidiSendResult result = output->Send(msg.GetShortMessage(), dueMs);
  if (result == TMidiSendResult::kDone) Track(msg);
  if (result == TMidiSendResult::kDropped) ++droppedSends;
  return result;
}

uint64_t TKVMidi::TakeDroppedCount() {
  TMutexLock lock(mutex);
  const uint64_t count = droppedSends;
  droppedSends = 0;
  return count;
}

}  // namespace kvt
