#pragma once
// Test support: whether a line edit has room for its whole text, so that nothing of it is
// scrolled out of sight.

#include <QLineEdit>

namespace kvt::test {

inline bool ShowsWholeText(const QLineEdit& field) {
  // A line edit keeps 2 pixels on either side of its text inside its margins.
  const int room = field.contentsRect().marginsRemoved(field.textMargins()).width() - 4;
  return field.fontMetrics().horizontalAdvance(field.text()) <= room;
}

}  // namespace kvt::test
