#pragma once
// TDynamicsIndex: where a staff's dynamics stand (dynamic levels and dynamic variances), so
// that a hairpin finds the dynamic before its run without walking back to the staff's start.
// The staff is scanned once, as far as questions reach; a change forgets the index from the
// first changed item on.
//
// Contract: the caller tells every change of the staff's items (Forget) before the next
// question, as TStaffDrawInfo::StaffChanged does; an answer whose item no longer stands at
// its index starts the scan afresh. One thread at a time.

#include <utility>
#include <vector>

namespace kvt {

class TMusicStaff;
class TNotatedItem;

class TDynamicsIndex {
public:
  // The item of the last dynamic before item `before` of `staff`; -1 when none precedes it.
  int LastBefore(const TMusicStaff& staff, int before);
  // The staff's items from firstChanged on changed (0: all of them, or another staff).
  void Forget(int firstChanged);

private:
  void ScanTo(const TMusicStaff& staff, int end);

  // The dynamics met below scannedTo, by item index.
  std::vector<std::pair<int, const TNotatedItem*>> found;
  int scannedTo = 0;
};

}  // namespace kvt
