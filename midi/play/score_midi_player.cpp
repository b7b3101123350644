/*
 * Drives every staff's player index over a shared score, either to build one MIDI buffer or to
 * move the per-staff positions. SetScore or Rebind binds the indexes. RenderSlices emits each
 * staff's set-up, then raises a common render time in steps of kRenderSliceTicks and lets every
 * staff play up to it. It stops when no staff has more, when the largest tick is reached or when
 * the buffer overflows. BuildPlayBuffer and RenderAll wrap that walk with the start tempo and the
 * closing of tied and hanging notes. The seeks move the same indexes without output and set the
 * render time to the tick.
 */
#include "midi/play/score_midi_player.h"

#include <algorithm>
#include <cstdint>

#include "midi/play/midi_playback_service.h"
#include "notation/audit/staff_audit.h"
#include "notation/midi_events/hanging_note_guard.h"
#include "notation/midi_events/midi_file_buf.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "utils/alert_log.h"
#include "utils/busy_cursor.h"
#include "utils/precondition.h"

namespace kvt {

namespace {

constexpr int kStartTempoBpm = 120;

// Any render time past kPlayToEnd becomes kPlayToEnd, which ends the slice loop.
int32_t ClampTick(int64_t tick) {
  return static_cast<int32_t>(std::clamp<int64_t>(tick, INT32_MIN, kPlayToEnd));
}

}  // namespace

TScoreMidiPlayer::TScoreMidiPlayer(const TServices& services) : services(services) {
  // Starts with no score: counters cleared and no index made.
  SetScore(nullptr);
}

TScoreMidiPlayer::~TScoreMidiPlayer() = default;

void TScoreMidiPlayer::SetScore(const TMusicScore* newScore) {
  score = newScore;
  playPosition = 0;
  renderTime = 0;
  playLengthMs = 0;
  const int count = score ? score->GetStaffCount() : 0;
  // Indexes only grow; each new one takes the current limits.
  while (GetIndexCount() < count) {
    indexes.push_back(std::make_unique<TStaffMidiPlayerIndex>(services));
    indexes.back()->SetPlayLimits(limits);
  }
  // Derived item state (dynamic velocities, ties ...) must be current before it is played.
  for (int i = 0; i < count; ++i) {
    // The score is read only; the audit refreshes the derived fields the walk plays from.
    TMusicStaff* staff = score->GetStaff(i);
    if (staff->GetNeedsAudit()) AuditStaffRange(*staff);
  }
  // Every index is bound again, surplus ones to no staff, so none keeps a staff of an earlier
  // score.
  for (int i = 0; i < GetIndexCount(); ++i) indexes[static_cast<size_t>(i)]->Bind(score, i);
}

void TScoreMidiPlayer::Rebind() {
  renderTime = 0;
  for (int i = 0; i < GetIndexCount(); ++i) indexes[static_cast<size_t>(i)]->Bind(score, i);
}

int TScoreMidiPlayer::ActiveCount() const {
  return score ? std::min(score->GetStaffCount(), GetIndexCount()) : 0;
}

void TScoreMidiPlayer::RenderSlices(TMidiFileBuf& buffer) {
  const int count = ActiveCount();
  for (int i = 0; i < count; ++i) {
    TStaffMidiPlayerIndex& index = *indexes[static_cast<size_t>(i)];
    index.Bind(score, i);
    index.EmitSetup(buffer);
  }
  renderTime = 0;
  while (!buffer.GetOverflow()) {
    renderTime += kRenderSliceTicks;
    const int32_t tick = ClampTick(renderTime);
    bool more = false;
    // Overflow is checked between staves, so a full buffer gets nothing more.
    for (int i = 0; i < count && !buffer.GetOverflow(); ++i) {
      if (indexes[static_cast<size_t>(i)]->PlayUntil(buffer, tick)) more = true;
    }
    // At the largest tick every staff has played all it can: positions stop there.
    if (!more || tick == kPlayToEnd) break;
    // Slices in which no staff has anything to play (all stand at or beyond the render time,
    // as in a long multi-bar rest) are passed over; the result is the same.
    int64_t earliest = INT64_MAX;
    for (int i = 0; i < count; ++i) {
      const TStaffMidiPlayerIndex& index = *indexes[static_cast<size_t>(i)];
      if (index.IsPlaying()) earliest = std::min<int64_t>(earliest, index.GetSongPosition());
    }
    // With the render time at 768 and every playing staff at 2000 or later, it drops to 1920; the
    // next round raises it to 2304, past the earliest staff.
    if (earliest != INT64_MAX && earliest >= renderTime)
      renderTime = earliest / kRenderSliceTicks * kRenderSliceTicks;
  }
  const TPlayCut cut = GetPlayCut();
  // One line per rendering, for the earliest cut only.
  if (cut.IsCut()) AlertLogOf(services).AddLine(FormatPlayCut(cut, limits));
}

void TScoreMidiPlayer::SetPlayLimits(const TPlayLimits& newLimits) {
  limits = newLimits;
  for (auto& index : indexes) index->SetPlayLimits(limits);
}

TPlayCut TScoreMidiPlayer::GetPlayCut() const {
  TPlayCut cut;
  // Only the active staves count; surplus indexes are left out.
  for (int i = 0; i < ActiveCount(); ++i)
    cut = EarlierPlayCut(cut, indexes[static_cast<size_t>(i)]->GetPlayCut());
  return cut;
}

void TScoreMidiPlayer::BuildPlayBuffer(TMidiFileBuf& buffer) {
  TKVBusyCursor wait(CursorServiceOf(services));
  // Reset before the tempo, so the tempo goes in at time 0 of an empty buffer.
  buffer.Reset();
  buffer.AddTempo(0, kStartTempoBpm);
  playPosition = 0;
  renderTime = 0;
  RenderSlices(buffer);
  if (!buffer.GetOverflow()) {
    EndPendingTies(buffer);
    const int32_t end = GetEndTick();
    renderTime = end;
    CloseHangingNotes(buffer, static_cast<uint32_t>(end));
    buffer.AddWait(static_cast<uint32_t>(end), 0);
  }
  // The play length is read even after an overflow, from what was rendered.
  playLengthMs = buffer.GetPlayLength(0);
}

void TScoreMidiPlayer::RenderAll(TMidiFileBuf& buffer) {
  buffer.AddTempo(0, kStartTempoBpm);
  RenderSlices(buffer);
  if (!buffer.GetOverflow()) {
    EndPendingTies(buffer);
    CloseHangingNotes(buffer, static_cast<uint32_t>(GetEndTick()));
  }
}

void TScoreMidiPlayer::EndPendingTies(TMidiFileBuf& buffer) {
  for (auto& index : indexes) index->EndPendingTies(buffer);
}

int32_t TScoreMidiPlayer::GetEndTick() const {
  int32_t end = 0;
  // Every index counts, surplus ones included.
  for (const auto& index : indexes) end = std::max(end, index->GetSongPosition());
  return end;
}

bool TScoreMidiPlayer::SeekAll(int32_t tick) {
  bool changed = false;
  for (auto& index : indexes) {
    // No short-circuit: each index moves even after one has reported a change.
    if (index->Advance(tick)) changed = true;
  }
  renderTime = tick;
  return changed;
}

bool TScoreMidiPlayer::SeekAllFrom(int32_t tick) {
  bool changed = false;
  for (auto& index : indexes) {
    if (index->SeekTo(tick)) changed = true;
  }
  renderTime = tick;
  return changed;
}

// The sequencer's tick is read from the playback service on each call.
bool TScoreMidiPlayer::FollowPlayPosition() { return SeekAll(MidiPlaybackServiceOf(services).GetPlayTick()); }

const TStaffMidiPlayerIndex& TScoreMidiPlayer::GetStaffIndex(int staffIndex) const {
  // A bad index fails the precondition before the vector is read.
  KVT_PRECONDITION(staffIndex >= 0 && staffIndex < GetIndexCount());
  return *indexes[static_cast<size_t>(staffIndex)];
}

TStaffPlayPos TScoreMidiPlayer::GetStaffPlayPos(int staffIndex) const {
  return GetStaffIndex(staffIndex).GetPlayPos();
}

TStaffPlayPos TScoreMidiPlayer::GetStaffPreviousPos(int staffIndex) const {
  return GetStaffIndex(staffIndex).GetPreviousPos();
}

int64_t TScoreMidiPlayer::GetElapsedMs() const { return MidiPlaybackServiceOf(services).GetSongTimeMs(); }

}  // namespace kvt
