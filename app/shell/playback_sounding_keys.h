#pragma once
// TSoundingKeys: the keys a playing buffer holds down at the play position, per device (the
// event's port) and channel, found by walking the buffer's channel messages in time order up
// to the position: a note-on with velocity sounds its key, a note-off (or note-on with
// velocity 0) releases it, "all notes off" (controller 123) and "all sound off" (120) release
// the channel. The walk goes forward only; Rewind starts again (after a seek).
//
// The buffer is the caller's and must not change between Rewind and the last Advance.

#include <array>
#include <cstdint>

#include "app/shell/playback_keys.h"

namespace kvt {

class TMidiFileBuf;

class TSoundingKeys {
public:
  // No key sounds; the walk starts at the first event.
  void Rewind();
  // Applies every event not yet walked whose tick is tick or earlier.
  void Advance(const TMidiFileBuf& buffer, uint32_t tick);
  // The keys sounding on the device's channel; none outside 0..15.
  TMidiKeySet Keys(int device, int channel) const;

private:
  std::array<TMidiKeySet, 256> keys{};
  int next = 0;
};

}  // namespace kvt
