// Gather and apply of notes, chords, rests, rest chords and multi-bar rests.

#include "notation/properties/prop_notes.h"
#include "notation/items/chord_data.h"
#include "notation/items/item_cast.h"
#include "notation/items/multi_measure_rest.h"
#include "notation/items/music_note.h"
#include "notation/items/rest_chord.h"
#include "notation/items/rest_note.h"

namespace kvt {

namespace {

// The notes part of a note, a chord or a rest chord; null for other items.
TMusicNote* NotesPart(const TNotatedItem& item) {
  // A rest chord gives the notes it carries through GetPart; any other item is tried as a
  // TMusicNote itself. The const_cast lets ApplyNotes reuse this lookup for writing, while
  // GatherNotes only reads through the result.
  if (const auto* restChord = ItemAs<TRestChord>(&item)) return restChord->GetPart();
  return const_cast<TMusicNote*>(ItemAs<TMusicNote>(&item));
}

void GatherNotesBlock(TNotesBlock& b, const TSongNote& item, const TMusicNote& notes,
                      int (*drawnStemLength)(const TMusicNote&)) {
  // The block's count rises only at the end of this function, so every field of one item is merged
  // with the same first flag.
  const bool first = b.count == 0;
  MergeProp(b.xAccSpace, notes.GetXAccSpace(), first);
  MergeProp(b.xNoteSpace, notes.GetXNoteSpace(), first);
  MergeProp(b.slur, item.GetSlurDirection(), first);
  MergeProp(b.tie, notes.GetTieDirection(), first);
  MergeProp(b.lyric, item.GetLyric(), first);
  MergeProp(b.muted, notes.IsMuted(), first);
  MergeProp(b.noLegerLines, notes.GetNoLegerLines(), first);
  MergeProp(b.articulationsOnStem, notes.GetArticulationsOnStem(), first);
  MergeProp(b.stemOverride, notes.HasStemLength(), first);
  // A note without an explicit stem length is gathered with the length it is drawn with, when the
  // drawing layer supplied one, so the page shows what the user sees rather than the stored value.
  const bool drawn = !notes.HasStemLength() && drawnStemLength;
  MergeProp(b.stemLength, drawn ? drawnStemLength(notes) : notes.GetStemLength(), first);
  // Head colour is compared across all member notes of all items. Only the first member of the
  // first item sets it, so a red and red chord followed by a chord with one blue head leaves the
  // field mixed.
  for (int i = 0; i < notes.GetMemberCount(); ++i)
    MergeProp(b.headColor, notes.GetMember(i)->GetNoteColor(), first && i == 0);
  ++b.count;
}

void ApplyNotesBlock(const TNotesBlock& b, TSongNote& item, TMusicNote& notes) {
  if (b.xAccSpace) notes.SetXAccSpace(*b.xAccSpace);
  if (b.xNoteSpace) notes.SetXNoteSpace(*b.xNoteSpace);
  if (b.slur) item.SetSlurDirection(*b.slur);
  if (b.tie) notes.SetTieDirection(*b.tie);
  if (b.lyric) item.SetLyric(*b.lyric);
  if (b.muted) notes.SetMuted(*b.muted);
  if (b.noLegerLines) notes.SetNoLegerLines(*b.noLegerLines);
  if (b.articulationsOnStem) notes.SetArticulationsOnStem(*b.articulationsOnStem);
  // A mixed override falls back to the item's own state. If the outcome is an override, the length
  // is written when it is not mixed. An explicit false clears the stored length, so a note with a
  // length loses it while one without is untouched.
  if (PropOr(b.stemOverride, notes.HasStemLength())) {
    if (b.stemLength) notes.SetStemLength(*b.stemLength);
  } else if (b.stemOverride) {
    notes.ClearStemLength();
  }
  if (b.headColor)
    for (int i = 0; i < notes.GetMemberCount(); ++i) notes.GetMember(i)->SetNoteColor(*b.headColor);
}

}  // namespace

// A rest chord reaches both the notes block through NotesPart and the rest chord block below, so
// both pages fill from the same item.
void GatherNotes(TNtnPropValues& v, const TNotatedItem& item) {
  if (const TMusicNote* notes = NotesPart(item))
    GatherNotesBlock(v.notes, ItemRef<TSongNote>(item), *notes, v.drawnStemLength);
  if (item.GetType() == kItemRest) {
    const auto& rest = ItemRef<TRestNote>(item);
    TRestsBlock& b = v.rests;
    const bool first = b.count++ == 0;
    // The offset is negated here and negated again in ApplyNotes, so a stored 3 shows as -3 and an
    // untouched field writes back 3.
    MergeProp(b.vertOffset, -rest.GetVertOffset(), first);
    MergeProp(b.slur, rest.GetSlurDirection(), first);
    MergeProp(b.lyric, rest.GetLyric(), first);
  } else if (const auto* restChord = ItemAs<TRestChord>(&item)) {
    TRestChordBlock& b = v.restChord;
    // Visibility is compared over every rest chord, but the offset only over those whose rest is
    // shown, using offsetCount to decide which one is first.
    MergeProp(b.showRest, !restChord->GetHideRest(), b.count++ == 0);
    if (!restChord->GetHideRest())
      MergeProp(b.vertOffset, -restChord->GetVertOffset(), b.offsetCount++ == 0);
  } else if (const auto* multi = ItemAs<TMultiMeasureRest>(&item)) {
    TMultiRestBlock& b = v.multiRest;
    const bool first = b.count++ == 0;
    MergeProp(b.bars, multi->GetNumBars(), first);
    MergeProp(b.printOnce, multi->IsPrintOnce(), first);
    MergeProp(b.showBars, multi->IsShowBarsWhenHidden(), first);
    MergeProp(b.showRests, multi->IsShowRestsWhenHidden(), first);
  }
}

void ApplyNotes(const TNtnPropValues& v, TNotatedItem& item) {
  bool update = false;
  if (TMusicNote* notes = NotesPart(item)) {
    ApplyNotesBlock(v.notes, ItemRef<TSongNote>(item), *notes);
    update = true;
  }
  if (item.GetType() == kItemRest) {
    auto& rest = ItemRef<TRestNote>(item);
    const TRestsBlock& b = v.rests;
    if (b.vertOffset) rest.SetVertOffset(-*b.vertOffset);
    if (b.slur) rest.SetSlurDirection(*b.slur);
    if (b.lyric) rest.SetLyric(*b.lyric);
    update = true;
  } else if (auto* restChord = ItemAs<TRestChord>(&item)) {
    const TRestChordBlock& b = v.restChord;
    // Hiding clears the offset; showing again keeps the offset it had.
    if (b.showRest && !*b.showRest) restChord->SetHideRest(true);
    // The offset is read before unhiding and written back after it, so the value SetHideRest
    // leaves does not replace the one the rest chord had.
    if (b.showRest && *b.showRest && restChord->GetHideRest()) {
      const int offset = restChord->GetVertOffset();
      restChord->SetHideRest(false);
      restChord->SetVertOffset(offset);
    }
    // The hidden state is read after the show and hide steps, so the offset reaches only rest
    // chords that are shown once this apply is done.
    if (b.vertOffset && !restChord->GetHideRest()) restChord->SetVertOffset(-*b.vertOffset);
    update = true;
  } else if (auto* multi = ItemAs<TMultiMeasureRest>(&item)) {
    const TMultiRestBlock& b = v.multiRest;
    if (b.bars) multi->SetNumBars(*b.bars);
    if (b.printOnce) multi->SetPrintOnce(*b.printOnce);
    if (b.showBars) multi->SetShowBarsWhenHidden(*b.showBars);
    if (b.showRests) multi->SetShowRestsWhenHidden(*b.showRests);
  }
  // Multi-bar rests set no update flag, so only notes, chords, rests and rest chords get Update
  // after their fields change.
  if (update) ItemRef<TSongNote>(item).Update();
}

}  // namespace kvt
