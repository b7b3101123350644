#pragma once
// The score review command of the editing view: "Score &Review..." (15, R) shows every staff's
// settings and statistics through the dialog service; the statistics are taken once per
// command. "Find Missing Octave Accidentals" makes the chosen staff active, puts the caret at
// its start and finds its first accidental warning (Find Next with the accidental search).

namespace kvt {

class TCommandTable;
class TScoreEdit;

inline constexpr int kCmdScoreReview = 15;

void RegisterScoreReviewCommand(TScoreEdit& view, TCommandTable& table);

}  // namespace kvt
