/*
 * Keeps each segment's fixed array ordered by time, then by sort priority: an insert shifts the
 * later events up one slot, and TakeLast pops from the end.
 */
#include "notation/midi_events/midi_song_event.h"

#include <algorithm>

#include "utils/precondition.h"

namespace kvt {

bool TMidiSongEvent::SortsAfter(const TMidiSongEvent& other) const {
  // Only events of equal time fall back to GetSortPriority.
  if (time != other.time) return time > other.time;
  return msg.GetSortPriority() > other.msg.GetSortPriority();
}

bool TMidiSongEventBuf::Insert(const TMidiSongEvent& event) {
  if (IsFull()) return false;
  int at = count;
  // Events mostly arrive in ascending time: scan back from the end.
  while (at > 0 && events[at - 1].SortsAfter(event)) --at;
  // Shifts the tail up one slot to open the gap at at.
  std::copy_backward(events + at, events + count, events + count + 1);
  events[at] = event;
  ++count;
  return true;
}

bool TMidiSongEventBuf::InsertFirst(const TMidiSongEvent& event) {
  if (IsFull()) return false;
  std::copy_backward(events, events + count, events + count + 1);
  events[0] = event;
  ++count;
  return true;
}

TMidiSongEvent TMidiSongEventBuf::TakeLast() {
  KVT_PRECONDITION(count > 0);
  --count;
  return events[count];
}

}  // namespace kvt
