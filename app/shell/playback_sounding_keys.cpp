/*
 * Keeps, per port and channel, the keys that a buffer's channel messages have turned on. Events
 * are walked once in time order, and next remembers where the previous Advance stopped.
 */
#include "app/shell/playback_sounding_keys.h"

#include "notation/midi_events/midi_file_buf.h"

namespace kvt {

void TSoundingKeys::Rewind() {
  keys = {};
  next = 0;
}

void TSoundingKeys::Advance(const TMidiFileBuf& buffer, uint32_t tick) {
  const int count = buffer.GetEventCount();
  // Events at exactly tick are applied. The first later event stops the walk and is met again on
  // the next call.
  for (; next < count; ++next) {
    const TMidiSongEvent& event = buffer.GetEvent(next);
    if (event.time > tick) break;
    const TMidiMsg msg = event.msg;
    if (!msg.IsChannelMessage()) continue;
    TMidiKeySet& set = keys[static_cast<size_t>(msg.GetPort() * 16 + msg.GetChannel())];
    // The mask keeps the index inside the 128-bit set.
    const int key = msg.GetData1() & 127;
    if (msg.IsNoteOn()) {
      set.set(static_cast<size_t>(key));
    } else if (msg.IsNoteOff()) {
      set.reset(static_cast<size_t>(key));
    } else if (msg.GetCommand() == kMidiControlChange && (key == 123 || key == 120)) {
      set.reset();
    }
  }
}

TMidiKeySet TSoundingKeys::Keys(int device, int channel) const {
  if (device < 0 || device > 15 || channel < 0 || channel > 15) return {};
  return keys[static_cast<size_t>(device * 16 + channel)];
}

}  // namespace kvt
