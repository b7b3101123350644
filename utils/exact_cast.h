#pragma once
// ExactCast<T>(p): p as its final class T when the object is exactly a T, else null. For hot
// paths that a dynamic_cast would slow: comparing the type is enough for a final class.

#include <type_traits>
#include <typeinfo>

namespace kvt {

template <class T, class B>
T* ExactCast(B* p) {
  static_assert(std::is_final_v<T> && std::is_base_of_v<B, T>,
                "T must be a final class derived from B");
  return p != nullptr && typeid(*p) == typeid(T) ? static_cast<T*>(p) : nullptr;
}

}  // namespace kvt
