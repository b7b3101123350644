#pragma once
// Slurs shaped over what stands between their ends. A slur as its staff computes it
// (draw/layout/slur_layout.h) clears the points of its own notes only; the other layer of a
// layered staff, a beam or an accidental may still stand in its way. Over the recorded ink
// of a group of staves (layered staves stand as one), a slur whose ink would meet the head,
// stem, flag, beam, accidental, dot or articulation of a note between its ends, or another
// layer's tuplet mark, or pass under one, or that runs out through its own notes' beam (drawn
// to a stem's end inside it), is fitted again over all of them, its ends staying at its own
// notes but out beyond what stands over them there. Where that
// would take it far out over the other layer, or the fitted curve still meets some of them
// (its ends too near a tall stem or beam between them), it turns to the other side of its
// notes when it stands clear or nearer there, and only where both are very far out is it
// fitted over its own staff's notes alone, passing the other layer. An end that would go out
// over another layer's note head standing over its own note reads as a slur to that note: such
// a slur turns to the other side too, where it stands clear there. The new curve is a layout
// result (TStaffDrawInfo::SetSlurShapes); the slur's recorded ink is replaced by the new curve's.
//
// Contract: `ink` holds, for each slot first..first + ink.size() - 1, the pieces its drawing
// recorded (each with its source), `notes` its note ink; y relative to the slot's middle line and x
// from the layout's first position, as recorded with no slur shaped; the slots' slur records
// (TStaffDrawInfo::Slurs) are those of that recording. Cost: linear in the pieces times the
// slurs they stand under.

#include <vector>

#include "draw/cubic_curve.h"
#include "draw/layout/ink_recorder.h"
#include "draw/layout/note_ink_index.h"

namespace kvt {

class TLayoutMetrics;
class TScoreDrawInfo;

// Which ends of a slur stand at no note of the system: it comes in from the system before, or
// goes on into the next. Such an end goes out over what stands beside it.
struct TFreeEnds {
  bool start = false;
  bool end = false;
};

// The curve from the ends of `slur` (above its notes for d > 0) fitted over the boxes, each
// cleared by `clear`, its height as a slur's of its span. An end that stands under a box
// (another layer's head where its own note's stem ends, its own beam where it was drawn to a
// stem's end) goes out beyond it. Where the middle would stand far beyond the outermost box,
// the end beside the highest is raised, unless `endsAtNotes` (a tie's).
TCubicCurve FitOverBoxes(const TCubicCurve& slur, const std::vector<TDcRect>& boxes, int d,
                         int clear, TFreeEnds free, const TLayoutMetrics& m,
                         bool endsAtNotes = false);

void ShapeSlursClear(TScoreDrawInfo& score, int first, std::vector<std::vector<TInkPiece>>& ink,
                     const TNoteInkIndex& notes);

}  // namespace kvt
