#pragma once
// The two steps every block repeats: merge one item's value into a field (the first item sets
// it, a differing one makes it mixed) and write a field that is not mixed.

#include "notation/properties/prop_values.h"

namespace kvt {

template <class T, class V>
void MergeProp(TMixed<T>& field, const V& value, bool first) {
  if (first)
    field = static_cast<T>(value);
  else if (field && *field != static_cast<T>(value))
    field.reset();
}

// The field's value, or the item's own when mixed.
template <class T, class V>
T PropOr(const TMixed<T>& field, const V& own) {
  return field ? *field : static_cast<T>(own);
}

}  // namespace kvt
