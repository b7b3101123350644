#pragma once
// The columns of a system, read once from lined-up staves: the moments at which staves line up
// (their heads at one x), and every x at which a staff starts a position, ends one or puts a
// head. Widening a system to its line and narrowing one that an item wider than the line made
// too wide both share their room among the stretches between columns: each share comes in at one
// boundary of every staff and moves what follows it there, at the same column on every staff,
// so that what stood in line on the staves stays in line.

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
  // object and keep their positions until Share, which is called at most once.
  explicit TSystemColumns(std::span<TStaffDrawInfo* const> staves);

  // The widest staff's width.
  int64_t Width() const { return width; }

  // Shares room among the stretches between columns and sets every staff's widths. Room > 0 widens:
  // every stop (a column where a shown note or a multi-bar rest stands) takes an even share, the
  // earlier ones the remainder, in the space after the column before it (after its expressions,
  // before the items that lead into the next), so that durations keep the differences of their
  // spacing; a system without stops keeps its widths. Room < 0 narrows to at most Width() + room
  // (at least 0): the widest stretches give first, down to one width, while the narrower keep
  // theirs; the room that keeps a head's accidentals before it, or a head stepped beside its
  // column, gives only when nothing else can.
  void Share(int64_t room);

private:
  struct TStaffPlaces {
    TStaffDrawInfo* layout = nullptr;
    std::vector<int64_t> x;         // each position's start, then the staff's end
    std::vector<char> expressions;  // per position: an expression of the item before it
    std::vector<int> stopEntries;   // per stop: the boundary at which its share comes in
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
  // Per staff, what comes in at each boundary and moves it and every boundary after it.
  using TEntering = std::vector<std::vector<int64_t>>;

  void ReadColumns(std::vector<TMember>& members, std::vector<std::pair<int64_t, int64_t>>& kept);
  TEntering Widened(int64_t room) const;
  TEntering Narrowed(int64_t room) const;
  void Apply(const TEntering& entering);
  size_t EdgeOf(int64_t x) const;

  std::vector<TStaffPlaces> staves;
  std::vector<int64_t> edges;  // sorted, distinct: every boundary and head of every staff
  std::vector<char> fixed;     // per stretch between neighbouring edges: kept room
  int stops = 0;
  int64_t width = 0;
};

}  // namespace kvt
