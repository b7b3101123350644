/*
 * Turns a controller setting made of chained points into MIDI events. Point 0 is always active,
 * and a later point counts only while every point before it is active. Each point's time is
 * measured in duration units from the previous point. Perform walks the points and lets
 * TControllerOutput clamp each value and send it as tempo, pitch bend or a control change. With a
 * linear sweep, it fills the span between points with intermediate values.
 */
#include "notation/items/generic_control.h"

#include <algorithm>
#include <cstdlib>

#include "notation/context/staff_context_state.h"
#include "notation/items/item_position.h"
#include "notation/items/packed_field.h"
#include "notation/midi_events/midi_file_buf.h"
#include "utils/precondition.h"

namespace kvt {

namespace {

constexpr int kControllerNumbers[kMpcControllerCount] = {
    -1, 7, 10, 2, -1, 1, 4, 5, 6, 8, 11, 12, 13, 91, 92, 93, 94, 95};

// Event times are capped here so that the unsigned cast in Emit keeps them intact.
constexpr int64_t kMaxEventTime = INT32_MAX;
constexpr int kMaxPitchBend = 16383;
constexpr int kMinTempo = 4;
constexpr int kMaxTempo = 65535;

// Emits the events of one controller on one port and channel; values are already in range.
class TControllerOutput {
public:
  TControllerOutput(int controller, const TStaffContextState& state, TMidiFileBuf& buffer)
      : controller(controller), port(state.GetPort()), channel(state.GetChannel()),
        buffer(buffer) {}

  // False once the buffer has overflowed: the sweep stops.
  bool Emit(int64_t time, int value) {
    const uint32_t t = static_cast<uint32_t>(time);
    if (controller == kMpcTempo) {
      buffer.AddTempo(t, value);
    } else if (controller == kMpcPitch) {
      // The 14-bit value splits into its low and high 7 bits; 8192 sends 0 and 64.
      buffer.AddEvent(t, TMidiMsg::Channel(kMidiPitchBend, port, channel, value % 128, value / 128));
    } else {
      buffer.AddEvent(t, TMidiMsg::Channel(kMidiControlChange, port, channel,
                                           TGenericControl::GetControllerNumber(controller),
                                           ClampMidiData(value)));
    }
    return !buffer.GetOverflow();
  }

  int ClampValue(int value) const {
    if (controller == kMpcTempo) return ClampInt(value, kMinTempo, kMaxTempo);
    if (controller == kMpcPitch) return ClampInt(value, 0, kMaxPitchBend);
    return ClampMidiData(value);
  }

private:
  int controller;
  int port;
  int channel;
  TMidiFileBuf& buffer;
};

// Negative unit counts add nothing. From 100, 3 units of 240 ticks give 820.
int64_t LaterTime(int64_t from, int32_t units, int unitTicks) {
  const int64_t step = static_cast<int64_t>(std::max(units, 0)) * unitTicks;
  return std::min(from + step, kMaxEventTime);
}

}  // namespace

TGenericControl::TGenericControl()
    : controller(kMpcTempo), style(kMpcAbsolute), timeRes(2), sweepRes(0), pointActive{},
      pointTime{}, pointValue{} {
  SetPos(-8);
  // Cleared points have time 0 and value 100.
  for (int n = 0; n < MaxRawParmSetPoints; ++n) ClearPoint(n);
}

int TGenericControl::GetControllerNumber(int value) {
  return kControllerNumbers[BoundIndex(value, kMpcControllerCount, kMpcTempo)];
}

// A point n > 0 is active by flag n - 1; point 0 has no flag.
bool TGenericControl::IsPointActive(int n) const {
  if (n == 0) return true;
  return n > 0 && n < MaxRawParmSetPoints && pointActive[n - 1] != 0;
}

int TGenericControl::GetPointTime(int n) const {
  return (n >= 0 && n < MaxRawParmSetPoints) ? pointTime[n] : 0;
}

int TGenericControl::GetPointValue(int n) const {
  return (n >= 0 && n < MaxRawParmSetPoints) ? pointValue[n] : 0;
}

// The unsigned cast makes a negative index fail the precondition as well.
void TGenericControl::SetPoint(int index, int time, int value) {
  const unsigned n = static_cast<unsigned>(index);
  KVT_PRECONDITION(n < MaxRawParmSetPoints);
  if (n > 0) pointActive[n - 1] = 1;
  pointTime[n] = time;
  pointValue[n] = value;
}

void TGenericControl::ClearPoint(int index) {
  const unsigned n = static_cast<unsigned>(index);
  KVT_PRECONDITION(n < MaxRawParmSetPoints);
  if (n > 0) pointActive[n - 1] = 0;
  pointTime[n] = 0;
  pointValue[n] = 100;
}

int TGenericControl::GetActivePointCount() const {
  int n = 1;
  while (n < MaxRawParmSetPoints && IsPointActive(n)) ++n;
  return n;
}

void TGenericControl::Perform(TStaffContextState& state, TMidiFileBuf* buffer) const {
  if (!buffer) return;
  // A controller outside the list has no message to send.
  if (controller < 0 || controller >= kMpcControllerCount) return;
  TControllerOutput out(controller, state, *buffer);
  const int unit = DurationUnitTicks(timeRes);
  // sweepRes is the value change per step, with a minimum of 1.
  const int64_t res = std::max(sweepRes, 1);

  // Point 0 is measured from the song position, with a negative position taken as 0.
  int64_t t = LaterTime(std::max(state.GetSongPosition(), 0), pointTime[0], unit);
  int v = out.ClampValue(pointValue[0]);
  if (!out.Emit(t, v)) return;
  int64_t lastEmitted = t;

  for (int i = 1; i < MaxRawParmSetPoints && IsPointActive(i); ++i) {
    const int64_t T = LaterTime(t, pointTime[i], unit);
    const int V = out.ClampValue(pointValue[i]);
    const int64_t span = T - t;
    // Going from v 0 to V 10 with res 2 over 100 ticks gives steps 5. That sends values 2, 4, 6
    // and 8 at t + 20, 40, 60 and 80, then V at T.
    const int64_t steps = std::abs(static_cast<int64_t>(V) - v) / res;
    if (style == kMpcLinearSweep && span > 0 && steps >= 1) {
      const int dir = V > v ? 1 : -1;
      // Step k lies at t + k * span / steps. Only the first step to reach each later tick is
      // emitted, so the loop jumps straight to it: at most one pass per emitted event.
      int64_t k = 1;
      while (k < steps) {
        const int64_t time = t + k * span / steps;
        if (time >= T) break;
        if (time > lastEmitted) {
          if (!out.Emit(time, static_cast<int>(v + dir * k * res))) return;
          lastEmitted = time;
        }
        const int64_t need = lastEmitted - t + 1;  // offset the next step must reach
        // kNext is the smallest k whose time reaches need, found by ceiling division. For example,
        // span 3, steps 10 and need 1 give k = 4, at time t + 1.
        const int64_t kNext = need > 0 ? (need * steps + span - 1) / span : k + 1;
        k = std::max(k + 1, kNext);
      }
    }
    // A point with an unchanged value sends nothing but still moves the time on.
    if (V != v) {
      if (!out.Emit(T, V)) return;
      lastEmitted = T;
    }
    t = T;
    v = V;
  }
}

}  // namespace kvt
