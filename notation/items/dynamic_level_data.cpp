/*
 * Keeps a dynamic level and an optional velocity and volume in one packed record. ApplyToContext
 * passes the velocity to the staff state, and Perform writes the volume as a MIDI channel-volume
 * controller event.
 */
#include "notation/items/dynamic_level_data.h"

#include "notation/context/staff_context_state.h"
#include "notation/items/packed_field.h"
#include "notation/midi_events/midi_file_buf.h"

namespace kvt {

TDynamicLevelData::TDynamicLevelData(int value)
    : level(0), hasVelocity(0), hasVolume(0), velocity(0), volume(0) {
  SetLevel(value);
  SetWide(false);
}

int TDynamicLevelData::GetSymbol() const {
  return kGlyphDynamicFirst + ClampInt(GetLevel(), 0, kDynamicLevelCount - 1);
}

void TDynamicLevelData::SetVelocity(int value) { velocity = static_cast<uint32_t>(ClampMidiData(value)); }

void TDynamicLevelData::SetVolume(int value) { volume = static_cast<uint32_t>(ClampMidiData(value)); }

// Only these fields are copied; base-class settings such as Pos and Wide stay as they were.
void TDynamicLevelData::CopyDynamic(const TDynamicLevelData& other) {
  level = other.level;
  hasVelocity = other.hasVelocity;
  hasVolume = other.hasVolume;
  velocity = other.velocity;
  volume = other.volume;
}

void TDynamicLevelData::ApplyToContext(TStaffContextState& state) const {
  state.MarkDynamicChanged();
  // A velocity of 0 leaves the state's note velocity as it was.
  if (velocity != 0) state.SetNoteVelocity(static_cast<int>(velocity));
}

void TDynamicLevelData::Perform(TStaffContextState& state, TMidiFileBuf* buffer) const {
  if (!buffer || !HasVolume()) return;
  const int32_t position = state.GetSongPosition();
  // A negative song position is sent at tick 0.
  buffer->AddEvent(static_cast<uint32_t>(position < 0 ? 0 : position),
                   TMidiMsg::Channel(kMidiControlChange, state.GetPort(), state.GetChannel(), 7,
                                     ClampMidiData(static_cast<int>(volume))));
}

}  // namespace kvt
