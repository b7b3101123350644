#pragma once
// The expression of the precondition that an action broke, for tests that check which one.

#include <functional>
#include <string>

#include "utils/precondition.h"

namespace kvt::test {

// The failed expression of the TPreconditionError the action raised; "no exception" when it
// raised none.
inline std::string FailedExpression(const std::function<void()>& action) {
  try {
    action();
  } catch (const TPreconditionError& e) {
    return e.Expression();
  }
  return "no exception";
}

}  // namespace kvt::test
