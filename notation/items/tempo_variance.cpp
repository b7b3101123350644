/*
 * Tempo variance marks such as fermata, caesura, breath mark, accel. and rit. A table gives each
 * style its display text, and the style picks a default position. Perform plays a mark either as a
 * MIDI wait of pause length, when HasPause holds, or as a tempo ramp that steps from rampFrom
 * toward rampTo over rampSpan ticks.
 */
#include "notation/items/tempo_variance.h"

#include <algorithm>
#include <cstdlib>

#include "notation/context/staff_context_state.h"
#include "notation/midi_events/midi_file_buf.h"

namespace kvt {

namespace {

constexpr std::string_view kTempoVarianceTexts[kTempoVarianceStyleCount] = {
    ",", "//", "?", "accel.", "allarg.", "rall.", "ritard.", "rit.", "rubato", "string."};

// This is the latest tick an event may be written at.
constexpr int64_t kLastTempoRampTime = INT32_MAX;

float DefaultPos(int style) {
  switch (style) {
    case kTempoVarBreathMark: return -8.0f;
    case kTempoVarCaesura: return -4.0f;
    case kTempoVarFermata: return -9.0f;
    default: return 8.0f;
  }
}

}  // namespace

TTempoVariance::TTempoVariance(int value)
    : style(static_cast<uint8_t>(value)), pause(0), rampFrom(0), rampTo(0), rampSpan(0) {
  SetPos(DefaultPos(style));
  SetWide(false);
}

std::string_view TTempoVariance::DisplayText(int value) {
  if (value < 0 || value >= kTempoVarianceStyleCount) return "***";
  return kTempoVarianceTexts[value];
}

void TTempoVariance::SetRamp(int from, int to, int span) {
  rampFrom = static_cast<uint16_t>(from);
  rampTo = static_cast<uint16_t>(to);
  rampSpan = span;
}

void TTempoVariance::Perform(TStaffContextState& state, TMidiFileBuf* buffer) const {
  if (!buffer) return;
  // Each counted grace item moves the mark's start 24 ticks later and shortens the ramp by the
  // same amount.
  const int g = 24 * state.GetGraceCount();
  const int64_t start = std::max<int64_t>(state.GetSongPosition(), 0) + g;

  if (HasPause()) {
    // A pause of zero writes nothing. A fermata's wait goes one tick after the start.
    if (pause == 0) return;
    const int64_t at = std::min(start + (style == kTempoVarFermata ? 1 : 0), kLastTempoRampTime);
    buffer->AddWait(static_cast<uint32_t>(at), pause);
    return;
  }
  if (style >= kTempoVarianceStyleCount) return;
  // There is no ramp when the grace shift uses up the whole span or when the two tempos are equal.
  if (g >= rampSpan || rampFrom == rampTo) return;

  const int n = std::abs(static_cast<int>(rampTo) - static_cast<int>(rampFrom));
  const int dir = rampTo > rampFrom ? 1 : -1;
  // Example: from 120 to 100 over 480 ticks with no grace gives n 20, dir -1 and 24 ticks a step.
  // It writes tempos 119 down to 101 at start+24 through start+456.
  const double stepTicks = static_cast<double>(rampSpan - g) / n;
  int64_t last = -1;
  for (int k = 1; k < n; ++k) {
    const int64_t at = start + static_cast<int64_t>(k * stepTicks);
    if (at > kLastTempoRampTime) break;
    // A ramp with more steps than ticks would put several tempos on one tick: only the first
    // step to reach each tick plays.
    if (at <= last) continue;
    buffer->AddTempo(static_cast<uint32_t>(at), rampFrom + dir * k);
    // Stops as soon as the buffer reports overflow.
    if (buffer->GetOverflow()) return;
    last = at;
  }
}

}  // namespace kvt
