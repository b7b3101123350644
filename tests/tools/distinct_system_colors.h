#pragma once
// System colours that differ from one another, so each painted pixel tells which one drew it.

#include <QColor>

#include "tools/system_colors.h"

namespace kvt::test {

inline TSystemColors DistinctSystemColors() {
  return {QColor(1, 1, 1), QColor(2, 2, 2), QColor(3, 3, 3), QColor(4, 4, 4),
          QColor(5, 5, 5), QColor(6, 6, 6), QColor(7, 7, 7)};
}

}  // namespace kvt::test
