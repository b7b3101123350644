#include "tests/notation/realistic_score_plan.h"

#include <algorithm>
#include <iterator>

#include "notation/items/bar_line_data.h"

namespace kvt::realistic {

namespace {

struct TPlanMeter {
  int beats;
  int exponent;
  int weight;
};
// 4/4, 3/4, 6/8, 2/4, 2/2, 12/8, 5/4, 3/8.
constexpr TPlanMeter kPlanMeters[] = {{4, 2, 40}, {3, 2, 20}, {6, 3, 14}, {2, 2, 10},
                                      {2, 1, 8},  {12, 3, 4}, {5, 2, 3},  {3, 3, 3}};

const char16_t* const kTempoTexts[] = {u"Allegro moderato", u"Andante", u"Meno mosso",
                                       u"a tempo",          u"Presto",  u"Largo"};

int ChooseMeter(TDice& dice) {
  std::vector<int> weights;
  for (const TPlanMeter& m : kPlanMeters) weights.push_back(m.weight);
  return dice.Weighted(weights);
}

// A repeated section from bar `first` of `length` bars, with first and second endings when
// there is room; answers the bars it took (the second ending is one bar more).
int PlanRepeat(std::vector<TBarPlan>& plan, int first, int length, TDice& dice) {
  const int bars = static_cast<int>(plan.size());
  plan[first - 1].endStyle = kBarMasterRepeatOpen;
  const int last = first + length - 1;
  plan[last].endStyle = kBarMasterRepeatClose;
  if (last + 1 < bars - 1 && dice.Percent(60)) {
    plan[last - dice.Below(2)].ending = 1;
    plan[last + 1].ending = 2;
    return length + 1;
  }
  return length;
}

}  // namespace

int TDice::Weighted(const std::vector<int>& weights) {
  int sum = 0;
  for (int w : weights) sum += w;
  int pick = Below(sum);
  for (size_t i = 0; i < weights.size(); ++i) {
    if (pick < weights[i]) return static_cast<int>(i);
    pick -= weights[i];
  }
  return 0;
}

bool TBarPlan::StartsPlain() const {
  return !timeChange && !keyChange && ending == 0 && (flow & (kSegnoAtStart | kCodaAtStart)) == 0 &&
         tempo == 0 && !newPage && !everyDynamic;
}

bool TBarPlan::EndsPlain() const {
  return endStyle == kBarSingle && !sysBreak && !ritardando &&
         (flow & (kToCodaAtEnd | kDalSegnoAtEnd | kFineAtEnd)) == 0;
}

std::vector<TBarPlan> MakeBarPlan(int bars, TDice& dice) {
  std::vector<TBarPlan> plan(static_cast<size_t>(bars));
  int meter = ChooseMeter(dice);
  plan[0].beats = kPlanMeters[meter].beats;
  plan[0].exponent = kPlanMeters[meter].exponent;
  plan[0].keyCount = dice.Between(-4, 4);
  plan[0].tempo = dice.Between(60, 160);
  plan[0].tempoText = kTempoTexts[dice.Below(2)];
  // Phrases of 4 to 12 bars; a phrase may change meter, key or tempo, or repeat.
  for (int first = 1; first < bars;) {
    int length = std::min(dice.Between(4, 12), bars - first);
    TBarPlan& start = plan[first];
    bool changed = false;
    if (dice.Percent(20)) {
      const int next = ChooseMeter(dice);
      if (next != meter) {
        meter = next;
        start.timeChange = changed = true;
        start.beats = kPlanMeters[meter].beats;
        start.exponent = kPlanMeters[meter].exponent;
      }
    }
    if (dice.Percent(20)) {
      start.keyChange = changed = true;
      start.keyCount = dice.Between(-6, 6);
    }
    if (dice.Percent(15)) {
      start.tempo = dice.Between(50, 180);
      start.tempoText = kTempoTexts[dice.Below(static_cast<int>(std::size(kTempoTexts)))];
      plan[first - 1].ritardando = true;
    }
    if (changed) {
      plan[first - 1].endStyle = kBarDouble;
      // Changes at a system break show their courtesy signatures at the system's end.
      if (dice.Percent(50)) plan[first - 1].sysBreak = true;
    }
    if (length >= 3 && first + length < bars - 1 && dice.Percent(25))
      length = PlanRepeat(plan, first, length, dice);
    if (bars > 40 && dice.Percent(3)) start.newPage = true;
    first += length;
  }
  // The meter and key in force carry on from their changes.
  for (int b = 1; b < bars; ++b) {
    if (!plan[b].timeChange) {
      plan[b].beats = plan[b - 1].beats;
      plan[b].exponent = plan[b - 1].exponent;
    }
    if (!plan[b].keyChange) plan[b].keyCount = plan[b - 1].keyCount;
  }
  // Forced system breaks every few bars in some scores; the layout breaks the others.
  if (dice.Percent(60)) {
    const int every = dice.Between(3, 8);
    for (int b = every - 1; b + 1 < bars; b += every + dice.Between(-1, 1)) plan[b].sysBreak = true;
  }
  // Segno, To Coda, D.S. al Coda at a double bar, and the Coda after it.
  if (bars >= 24 && dice.Percent(70)) {
    const int segno = dice.Between(1, bars / 4);
    const int toCoda = dice.Between(segno + 2, bars / 2);
    const int dalSegno = dice.Between(toCoda + 2, bars - 3);
    plan[segno].flow |= kSegnoAtStart;
    plan[toCoda].flow |= kToCodaAtEnd;
    plan[dalSegno].flow |= kDalSegnoAtEnd;
    plan[dalSegno].endStyle = kBarDouble;
    TBarPlan& coda = plan[dalSegno + 1];
    coda.flow |= kCodaAtStart;
    // Play comes to the Coda from To Coda: a meter or key in force there that differs from the
    // one before the Coda is written again at the Coda, as a player reading on needs it.
    if (coda.beats != plan[toCoda].beats || coda.exponent != plan[toCoda].exponent)
      coda.timeChange = true;
    if (coda.keyCount != plan[toCoda].keyCount) coda.keyChange = true;
  }
  if (dice.Percent(30)) plan[bars - 1].flow |= kFineAtEnd;
  // A dynamic on every staff every eight bars.
  for (int b = 0; b < bars; b += 8) plan[b].everyDynamic = true;
  plan[bars - 1].endStyle = kBarSectionClose;
  plan[bars - 1].sysBreak = false;
  return plan;
}

}  // namespace kvt::realistic
