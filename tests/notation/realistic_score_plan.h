#pragma once
// The parts of the realistic score generator (realistic_score.h): its dice, the bar plan that
// every staff follows (meters, keys, repeats, endings, jumps, breaks, tempo) and the writer of
// one staff's part.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kvt {

class TMusicStaff;

namespace realistic {

// Seeded choices that come out the same on every standard library: the engine's words are
// mapped to ranges here, not by a std distribution.
class TDice {
public:
  explicit TDice(uint32_t seed) : engine(seed) {}
  // 0 .. n - 1; 0 when n < 2.
  int Below(int n) { return n < 2 ? 0 : static_cast<int>(engine() % static_cast<uint32_t>(n)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool Percent(int percent) { return Below(100) < percent; }
  // Index by weight: weights[i] out of their sum.
  int Weighted(const std::vector<int>& weights);

private:
  std::mt19937 engine;
};

// Jump marks of a bar, in the order they stand.
enum TBarFlow : int {
  kNoFlow = 0,
  kSegnoAtStart = 1,
  kCodaAtStart = 2,
  kToCodaAtEnd = 4,
  kDalSegnoAtEnd = 8,
  kFineAtEnd = 16
};

// What every staff does in one bar.
struct TBarPlan {
  int beats = 4;
  int exponent = 2;
  bool timeChange = false;  // a time signature at the bar's start
  bool keyChange = false;   // a key signature of keyCount at the bar's start
  int keyCount = 0;         // sharps (positive) or flats (negative) in force
  int ending = 0;           // an ending bracket of this number begins at the bar
  int endStyle = 0;         // the bar line after the bar (TBarStyle)
  bool sysBreak = false;    // a system break at that bar line
  int flow = kNoFlow;       // TBarFlow bits (the top staff shows them)
  int tempo = 0;            // a tempo mark at the bar's start (beats a minute), 0 none
  std::u16string tempoText;
  bool ritardando = false;    // a rit. before the next tempo mark
  bool newPage = false;       // the top staff asks for a new page here
  bool everyDynamic = false;  // every staff marks a dynamic at the bar's start
  // Nothing but the notes begins at the bar: a multi-bar rest may run on into it.
  bool StartsPlain() const;
  // The bar line after the bar is a plain one without a break: a multi-bar rest may run on
  // over it.
  bool EndsPlain() const;
};

std::vector<TBarPlan> MakeBarPlan(int bars, TDice& dice);

// The kinds of part a staff plays.
enum TPartRole : int {
  kRoleWoodwind,
  kRoleBrass,
  kRoleVoice,
  kRolePianoRight,
  kRolePianoLeft,
  kRoleViolinUpper,  // layered with the next staff, stems up
  kRoleViolinLower,  // stems down
  kRoleViola,
  kRoleCello,
  kRoleBass,
};

// Writes the whole part: the opening signatures, every bar of the plan with its bar lines and
// the marks of the plan that the staff shows (the top staff shows jumps, tempo and page
// breaks), then the lyrics of a voice. `top` marks the score's first staff.
void WritePart(TMusicStaff& staff, TPartRole role, const std::vector<TBarPlan>& plan, bool top,
               TDice& dice);

}  // namespace realistic
}  // namespace kvt
