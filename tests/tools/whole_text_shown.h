#pragma once
// Test support: whether a line edit shows its whole text, as a user finds out by pressing End:
// a text wider than the field scrolls, and its first character leaves the left edge.

#include <QLineEdit>
#include <QTest>

namespace kvt::test {

inline bool ShowsWholeText(QLineEdit& field) {
  field.setFocus();
  QTest::keyClick(&field, Qt::Key_End);
  const QRect inside = field.contentsRect();
  return field.cursorPositionAt(QPoint(inside.left() + 3, inside.center().y())) == 0;
}

}  // namespace kvt::test
