#include "midi/play/tie_releases.h"

#include <algorithm>

#include "notation/context/staff_context_state.h"
#include "notation/index/simple_ntn_idx.h"
#include "notation/items/item_cast.h"
#include "notation/items/music_note.h"
#include "notation/items/packed_field.h"
#include "notation/items/rest_chord.h"
#include "notation/items/song_note.h"
#include "notation/midi_events/midi_file_buf.h"

namespace kvt {

namespace {

// The note whose mute silences the item's members: a rest chord's part, else the item.
const TMusicNote* MutingOwner(const TNotatedItem& item) {
  if (item.GetType() == kItemRestChord) return ItemRef<TRestChord>(item).GetPart();
  return ItemAs<TMusicNote>(&item);
}

int SoundingPitch(const TMusicNote& note, const TStaffContextState& state) {
  return ClampMidiData(note.GetPitch(state));
}

}  // namespace

void TTieReleases::BeforeItem(const TNotatedItem& item, const TStaffContextState& state,
                              TMidiFileBuf& buffer) {
  if (!item.IsSongNoteClass() && item.GetType() != kItemMultiBarRest) return;
  const TMusicNote* owner = MutingOwner(item);
  const bool grace = owner && owner->IsGrace();
  const int64_t at = state.GetSongPosition();
  auto continuesInto = [&](const TWaitingTie& tie, const TMusicNote& member) {
    return at == tie.continuesAt && tie.port == state.GetPort() &&
           tie.channel == state.GetChannel() && member.IsTieIn() &&
           SoundingPitch(member, state) == tie.pitch;
  };
  auto continues = [&](const TWaitingTie& tie) {
    for (int m = 0; m < item.GetMemberCount(); ++m)
      if (continuesInto(tie, *item.GetMember(m))) return true;
    return false;
  };
  // Play reaches a note marked as continuing a tie from another note than the tied one (the
  // second pass of a repeat, a D.S. or D.C. back to it): no key waits for it, so it is struck
  // as a note of its own. Its own Perform still ends it.
  if (owner && !owner->IsMuted()) {
    for (int m = 0; m < item.GetMemberCount(); ++m) {
      const TMusicNote* member = item.GetMember(m);
      if (!member->IsTieIn() || member->IsMuted()) continue;
      if (std::none_of(waiting.begin(), waiting.end(),
                       [&](const TWaitingTie& tie) { return continuesInto(tie, *member); }))
        member->PerformStrike(state, buffer);
    }
  }
  // A tie runs on over a hidden note or rest, as the page and the audit carry it: its key
  // sounds on, and the note that continues it comes that much later. So it does over grace
  // notes, which come before the note they lead to at its tick, unless it starts on one.
  const auto* song = item.IsSongNoteClass() ? static_cast<const TSongNote*>(&item) : nullptr;
  std::erase_if(waiting, [&](TWaitingTie& tie) {
    if (at < tie.continuesAt) return false;
    // A continuation ends the sound itself (or ties on, and is taken up below).
    if (continues(tie)) return true;
    if (song && at == tie.continuesAt && TSimpleNtnIdx::TiePassesOver(*song, tie.fromGrace)) {
      tie.continuesAt += item.GetDuration();
      return false;
    }
    Release(tie, buffer);
    return true;
  });
  if (!owner || owner->IsMuted()) return;
  for (int m = 0; m < item.GetMemberCount(); ++m) {
    const TMusicNote* member = item.GetMember(m);
    if (!member->IsTieOut() || member->IsMuted()) continue;
    waiting.push_back({state.GetPort(), state.GetChannel(), SoundingPitch(*member, state),
                       at + member->GetDuration(), member->GetPlayedEnd(state, false), grace});
  }
}

void TTieReleases::EndAll(TMidiFileBuf& buffer) {
  for (const TWaitingTie& tie : waiting) Release(tie, buffer);
  waiting.clear();
}

void TTieReleases::Release(const TWaitingTie& tie, TMidiFileBuf& buffer) const {
  const int64_t at = std::clamp<int64_t>(tie.playedEnd, 0, INT32_MAX);
  buffer.AddEvent(static_cast<uint32_t>(at),
                  TMidiMsg::Channel(kMidiNoteOff, tie.port, tie.channel, tie.pitch, 0));
}

}  // namespace kvt
