/*
 * Holds a copy of an instrument definition. ApplyToContext gives the instrument's transposition to
 * the staff state. Perform writes all its MIDI at one tick: a bank select and a program change
 * when there is a patch, then a pitch-bend range when one is set.
 */
#include "notation/items/patch_data.h"

#include "notation/context/staff_context_state.h"
#include "notation/items/packed_field.h"
#include "notation/midi_events/midi_file_buf.h"

namespace kvt {

TPatchData::TPatchData(const TInstrumentDef* source) {
  if (source) instrument = *source;
  SetPos(-8);
}

std::u16string TPatchData::GetName() const {
  const char16_t* name = instrument.GetName();
  // An empty name shows as [Instr].
  return name[0] ? std::u16string(name) : std::u16string(u"[Instr]");
}

// The patch is counted from 1 here, so 0 or less clears it and 5 stores patch 4.
void TPatchData::SetPatch(int patchPlus1) {
  if (patchPlus1 <= 0)
    instrument.ClearPatch();
  else
    instrument.SetPatch(patchPlus1 - 1);
}

void TPatchData::ApplyToContext(TStaffContextState& state) const {
  state.SetTransposition(instrument.GetTransposition());
}

void TPatchData::Perform(TStaffContextState& state, TMidiFileBuf* buffer) const {
  if (!buffer) return;
  const int32_t position = state.GetSongPosition();
  // A negative song position plays at tick 0.
  const uint32_t time = static_cast<uint32_t>(position < 0 ? 0 : position);
  const int port = state.GetPort();
  const int channel = state.GetChannel();
  auto control = [&](int controller, int value) {
    buffer->AddEvent(time, TMidiMsg::Channel(kMidiControlChange, port, channel, controller,
                                             ClampMidiData(value)));
  };
  if (instrument.HasPatch()) {
    if (instrument.HasBank()) {
      // MIDI bank select: controller 0 carries the MSB, cut to 7 bits, and controller 32 carries
      // the LSB.
      control(0, instrument.GetBankMSB() & 127);
      control(32, instrument.GetBankLSB());
    }
    buffer->AddEvent(time, TMidiMsg::Channel(kMidiProgramChange, port, channel,
                                             ClampMidiData(instrument.GetPatch()), 0));
  }
  if (instrument.HasBendRange()) {
    // Selects RPN 0/0 (pitch bend sensitivity) and sends the range as data entry with a fine part
    // of 0. It then selects 127/127, so later data entry changes nothing.
    control(101, 0);
    control(100, 0);
    control(6, instrument.GetBendRange());
    control(38, 0);
    control(101, 127);
    control(100, 127);
  }
}

}  // namespace kvt
