#pragma once
// Slurs of a laid-out staff: for each slur that starts (or enters) the laid-out range, the
// points its curve must clear, a flat-topped cubic curve fitted over them whose height grows
// with the slur's span and whose apex stays close to the points, and its drawing.
//
// Record flags: bit 0 grace slur, bits 4-5 = 1 below the notes, bit 6 hidden, bits 7-14 the
// colour of the slur's marker. The list grows by 16 records up to 512; later slurs of a
// staff are not stored. A slur collects at most 120 points; beyond that the last point is
// overwritten.

#include <cstdint>
#include <optional>
#include <vector>

#include "draw/cubic_curve.h"
#include "draw/device_context.h"

namespace kvt {

class TLayoutMetrics;
class TMusicFonts;
class TStaffDrawInfo;

struct TStaffSlur {
  uint16_t flags = 0;
  uint16_t first = 0;
  uint16_t last = 0;
  TCubicCurve curve;

  bool IsGrace() const { return (flags & 1) != 0; }
  bool IsBelow() const { return ((flags >> 4) & 3) == 1; }
  bool IsHidden() const { return (flags & 0x40) != 0; }
  int ColorIndex() const { return (flags >> 7) & 0xFF; }
};

// A slur's curve as the layout shaped it over what lies between its ends, for the slur whose
// record starts at `first` (TStaffDrawInfo::GetSlurShape).
struct TSlurShape {
  int first = 0;
  bool grace = false;
  bool below = false;
  TCubicCurve curve;
};

// A tie as the layout moved it clear of the other layer (TStaffDrawInfo::GetTieShape): for the
// tie the note `item` draws at `staffPos` (`into`: the one drawn into the note from the
// system before), on the other side than its note asks for (`turned`), starting `startTrim`
// later and ending `endTrim` earlier (device units), its middle `lift` farther out
// (below 0: its arc flatter); or, where it goes over what stands between its notes, drawn
// along `curve` (its edge nearest the notes), its points from the untrimmed tie's start and
// its note's staff position.
struct TTieShape {
  int item = 0;
  int staffPos = 0;
  bool into = false;
  bool turned = false;
  int startTrim = 0;
  int endTrim = 0;
  int lift = 0;
  std::optional<TCubicCurve> curve;
};

inline constexpr int kMaxStaffSlurs = 512;
inline constexpr int kMaxSlurPoints = 120;

class TKVStaffSlurs {
public:
  explicit TKVStaffSlurs(int capacity);
  bool Append(const TStaffSlur& slur);
  const TStaffSlur* FindByFirst(int itemIndex) const;
  void Clear() { slurs.clear(); }
  int Count() const { return static_cast<int>(slurs.size()); }
  const TStaffSlur& At(int i) const { return slurs[static_cast<size_t>(i)]; }
  TStaffSlur& At(int i) { return slurs[static_cast<size_t>(i)]; }

private:
  std::vector<TStaffSlur> slurs;
};

// The points of one slur (at most kMaxSlurPoints; a further point replaces the last).
class TSlurPoints {
public:
  void Add(int x, int y);
  const std::vector<TDcPoint>& Points() const { return points; }
  int Count() const { return static_cast<int>(points.size()); }
  TDcPoint& Last() { return points.back(); }

private:
  std::vector<TDcPoint> points;
};

// Role: 1 the slur's first note, 2 its end note, 0 a note between. direction: +1 above,
// -1 below. Returns the number of points added (0, 1 or 2).
int SlurNotePoints(TStaffDrawInfo& layout, int n, int x, int direction, bool grace, int role, TSlurPoints& points);
// A visible expression under the slur: one point over its middle, one step beyond it.
int SlurExpressionPoint(TStaffDrawInfo& layout, int n, int x, int direction, TSlurPoints& points);
// The slur through the note at position n (its first note, or the first note of the layout
// that it continues into). False when it has fewer than two points or is hidden. `cleared`,
// when given, receives the points the curve was fitted over. `direction` (+1 above, -1 below)
// overrides the side the slur's note asks for.
bool ComputeSlur(TStaffDrawInfo& layout, TStaffSlur& out, int n, int x,
                 TSlurPoints* cleared = nullptr, int direction = 0);
// How far a slur's middle rises over the line between its ends, for a slur spanning `span`
// device units; and how far its apex may stand beyond the outermost point it clears.
int SlurHeight(const TLayoutMetrics& m, double span);
int SlurReach(const TLayoutMetrics& m);
// Draws every slur of the list that reaches into leftX..rightX.
void DrawSlurs(TMusicFonts& fonts, TStaffDrawInfo& layout, int leftX, int rightX);

}  // namespace kvt
