#pragma once
// Bar lines that join staves. A joining bar line runs from one staff's lines to the next's,
// whatever room the marks between them took (the two staves' bar lines meet where their bands
// meet), and it leaves a gap where a mark's ink stands across it, as bar lines between staves
// are broken for texts and dynamics in vocal and orchestral scores: a text, dynamic, hairpin or
// fermata between two staves is never crossed by the line. The staff's own lines are never
// broken: a mark the user put inside them stays where it is, bar line and all.
//
// The ink is what the mark placement recorded of each staff (draw/layout/mark_placement.h),
// with every mark at its place, kept per staff only where it stands at a bar line beyond the
// staff's lines (TStaffDrawInfo::GetBarLineGapInk). Layout results: nothing stored changes.

#include <vector>

#include "draw/bar_line_gap.h"
#include "draw/device_context.h"

namespace kvt {

class TScoreDrawInfo;

// Whether a joining bar line leaves a gap around ink drawn as `part`: around everything a
// staff draws but its lines, its bar lines, slurs and ties (arcs cross bar lines as a matter
// of course, and a bar line is not broken for them).
bool LeavesBarLineGap(TDrawnPart part);

// Collects, while the staves of one group (layered staves stand as one) are recorded, where
// their bar lines stand and the ink around which a bar line leaves a gap, per staff of the
// group (k from 0). Boxes in the recording's units, y relative to each staff's middle line.
class TBarLineGapInk {
public:
  explicit TBarLineGapInk(int staves);
  void AddBar(const TDcRect& box);
  // Staff k's lines span linesTop to linesBottom; before any Add for staff k.
  void SetLines(int k, int linesTop, int linesBottom);
  // Ink of staff k drawn as `part`; kept only where LeavesBarLineGap(part) and where it
  // reaches beyond the staff's lines.
  void Add(int k, const TDcRect& box, TDrawnPart part);
  // Staff k's ink that stands within `pad` of a bar line's x, sorted by left edge; all of it
  // where the group drew no bar line, which its neighbours' joins still reach.
  std::vector<TDcRect> AtBars(int k, int pad) const;

private:
  struct TStaffInk {
    int linesTop = 0;
    int linesBottom = 0;
    std::vector<TDcRect> boxes;
  };
  std::vector<TDcRect> bars;
  std::vector<TStaffInk> ink;
};

// The device y span of a bar line that staff `slot` draws from layout x left to right (x from
// the layout's first position, as the marks were recorded), its middle line at device y
// middleY: its lines and, with `connect`, the joins to the staves above and below (up to the
// boundary of the two staves' bands, at least to the neighbour's lines), blank where recorded
// ink of the staff or of its neighbours stands across the joins.
TBarLineSpan JoinedBarLineSpan(const TScoreDrawInfo& score, int slot, int left, int right,
                               int middleY, bool connect);

}  // namespace kvt
