#pragma once
// Hairpins: a run of consecutive notes that carry the Crescendo (or Diminuendo) option draws
// one opening (closing) wedge from the run's first note to its last, at staff position 9 or at
// the height of the dynamic that precedes the run.

namespace kvt {

class TScoreDrawInfo;

// Steps a hairpin's wedge reaches above and below its level at its widest.
inline constexpr float kHairpinReach = 1.0f;

// The item of the dynamic that the hairpin of the run holding the note at item noteItem is
// level with; -1 when none precedes the run.
int HairpinDynamic(TScoreDrawInfo& score, int slot, int noteItem);
// The staff position the hairpin of that run is drawn at before a move of its own: level with
// its dynamic, or at its default place, kept clear of the lyric band as it now stands.
float HairpinLevelAt(TScoreDrawInfo& score, int slot, int noteItem);

// Draws the hairpin of the run that holds the note at draw position pos (drawn at x) of staff
// `slot`, moved as far as the layout found it needs to clear the ink around it (the mark shift
// of the note's item, draw/layout/mark_placement.h); answers the item index of the run's last
// note (the notes up to it start no further hairpin), or -1 when the note carries no hairpin
// option.
int DrawHairpin(TScoreDrawInfo& score, int slot, int pos, int x);

}  // namespace kvt
