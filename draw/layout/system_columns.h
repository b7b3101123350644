#pragma once
// The columns of a system: every x at which a staff starts a position, ends one or puts a head,
// read from lined-up staves. Widening a system to its line and narrowing one that an item wider
// than the line made too wide both share their room among the stretches between neighbouring
// columns, and every staff takes its positions from where the columns go: so what stood in line
// on the staves stays in line.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace kvt {

class TStaffDrawInfo;
class TStaffDrawPos;

// An expression belongs to the item before it and stays beside it when room is added.
bool IsExpressionPosition(const TStaffDrawInfo& layout, const TStaffDrawPos& pos);

class TSystemColumns {
public:
  // Reads the staves' positions as they stand. The staves are not owned; they must outlive the
  // object and keep their positions until Share.
  explicit TSystemColumns(std::span<TStaffDrawInfo* const> staves);

  // The widest staff's width.
  int64_t Width() const { return width; }

  // Shares room among the stretches between columns and sets every staff's widths from where
  // its positions' columns go. Room > 0 widens: every stop (a column where a shown note or a
  // multi-bar rest stands) takes an even share, the earlier ones the remainder, in the space
  // after the column before it (after its expressions, before the items that lead into the
  // next), so that durations keep the differences of their spacing; a system without stops
  // keeps its widths. Room < 0 narrows to at most Width() + room (at least 0): the widest
  // stretches give first, down to one width, while the narrower keep theirs; the room that keeps
  // a head's accidentals before it, or a head stepped beside its column, gives only when nothing
  // else can.
  void Share(int64_t room);

private:
  struct TStaffPlaces {
    TStaffDrawInfo* layout = nullptr;
    std::vector<int64_t> x;    // each position's start, then the staff's end
    std::vector<int> anchors;  // an expression's item it belongs to; -1 for other positions
  };
  struct TMember {  // a position that lines up with the other staves
    int64_t time = 0;
    int alignClass = 0;
    int nth = 0;  // how many before it on its staff share its time and class
    int staff = 0;
    int n = 0;
    int64_t head = 0;
    bool stop = false;
  };

  void ReadColumns(std::vector<TMember>& members, std::vector<std::pair<int64_t, int64_t>>& kept);
  // Where the share of a stop goes in when it follows column `after` (-1: the system's start):
  // the boundaries at and past the edge answered move; -1 when no edge can take it.
  int InsertionEdge(const std::vector<int>& last, int64_t afterX,
                    const std::vector<std::pair<int64_t, int64_t>>& keptByStart,
                    const std::vector<int64_t>& keptEndBefore) const;
  std::vector<int64_t> Widened(int64_t room) const;
  std::vector<int64_t> Narrowed(int64_t room) const;
  void Apply(const std::vector<int64_t>& moved);
  size_t EdgeOf(int64_t x) const;

  std::vector<TStaffPlaces> staves;
  std::vector<int64_t> edges;  // sorted, distinct
  std::vector<char> fixed;     // per stretch between neighbouring edges: kept room
  std::vector<int> stopEdges;  // per stop, in order: where its share goes in
  int64_t width = 0;
};

}  // namespace kvt
