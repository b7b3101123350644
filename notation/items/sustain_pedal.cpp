/*
 * Sustain pedal marking. Perform writes the sustain control change on the staff's port and channel
 * at the song position (0 when negative), with 127 for pedal down and 0 for up.
 */
#include "notation/items/sustain_pedal.h"

#include "notation/context/staff_context_state.h"
#include "notation/midi_events/midi_file_buf.h"

namespace kvt {

TSustainPedal::TSustainPedal(bool down) : status(down ? 1 : 0) {}

void TSustainPedal::Perform(TStaffContextState& state, TMidiFileBuf* buffer) const {
  if (!buffer) return;
  const int32_t position = state.GetSongPosition();
  buffer->AddEvent(static_cast<uint32_t>(position < 0 ? 0 : position),
                   TMidiMsg::Channel(kMidiControlChange, state.GetPort(), state.GetChannel(),
                                     kMidiControllerSustain, IsDown() ? 127 : 0));
}

}  // namespace kvt
