#pragma once
// TBarStartStates: the running state of a staff's play-order walk kept at its bar lines, so
// that the state before an item (as TMusicStaff::GetPlayStateAt gives it for a fresh state)
// comes from the nearest bar line before it instead of a walk from the staff's start. States
// are kept along the stretch from the start that the walk plays item after item, up to the
// first ending or flow direction (which may look ahead to choose where play goes) or the
// first repeat or jump taken; past that stretch the whole walk answers.
//
// Contract: the owner tells every change of the staff's items (Forget, from the first changed
// item) before the next question: a state kept past an untold change would be stale (a kept
// state whose bar line no longer stands at its index is dropped). The staff is compared by
// identity: another staff forgets everything. One thread at a time.

#include <vector>

#include "notation/context/staff_context_state.h"

namespace kvt {

class TMusicStaff;
class TNotatedItem;

class TBarStartStates {
public:
  // The state before item i of `staff`; false when the walk does not reach i (the state is
  // then where the walk stopped, as GetPlayStateAt leaves it).
  bool StateAt(const TMusicStaff& staff, int i, TStaffContextState& state);
  // The items from firstChanged on changed (0: all of them).
  void Forget(int firstChanged);

private:
  struct TKept {
    int index = 0;  // of the bar line
    const TNotatedItem* bar = nullptr;
    TStaffContextState state;  // before the bar line
  };
  const TMusicStaff* staff = nullptr;
  std::vector<TKept> kept;  // by index
  // The walk from the start plays items 0 .. straightTo - 1 one after the other; `ends`: the
  // stretch ends at straightTo (an item there may send play elsewhere).
  int straightTo = 0;
  bool ends = false;
};

}  // namespace kvt
