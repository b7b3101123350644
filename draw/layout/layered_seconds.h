#pragma once
// Staves drawn one over the other (layered) put their notes of one time in one column. Heads a
// second apart would overlap there, so the higher of the two steps right by its head width, as
// the upper note of a second in a chord does.

#include <vector>

namespace kvt {

class TScoreDrawInfo;

// Some staff in use is layered with the next one, and the score's layering is active.
bool HasLayeredStaves(const TScoreDrawInfo& score);

// at[i]: the draw position of staff i in the note column, or -1 where the staff has none
// there. shifts gets one entry per staff in use: how far right of the column its head stands
// (0 for most).
void LayeredSecondShifts(const TScoreDrawInfo& score, const std::vector<int>& at,
                         std::vector<int>& shifts);

}  // namespace kvt
