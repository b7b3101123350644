// The view's scrolling while notes go in at the end of a staff wider than the window: the
// caret stays in view, and the view moves only as far as the caret needs.

#include <gtest/gtest.h>

#include <QTest>

#include <string>

#include "tests/app/editor/edit_fixture.h"

namespace kvt {
namespace {

class ScrollFollowTest : public edit_test::EditFixture {};

TEST_F(ScrollFollowTest, NotesEnteredAtTheEndKeepTheCaretNearTheRightEdge) {
  std::string lines = "|Clef|Type:Treble\n";
  for (int bar = 0; bar < 30; ++bar) lines += "|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:2\n|Bar\n";
  TScoreEdit& view = Open(lines);
  view.show();
  view.SetCaretIndex(Staff().GetLastIndex(), false);
  view.ScrollCaretIntoView();
  const int width = view.viewport()->width();
  ASSERT_GT(view.HScrollSlot(), 0);  // the staff reaches past the window
  for (int note = 0; note < 12; ++note) {
    const int before = view.CaretPoint().x();
    QTest::keyClick(&view, Qt::Key_Return);
    const int x = view.CaretPoint().x();
    ASSERT_GE(x, 0) << note;
    ASSERT_LE(x, width) << note;
    // No jump: the view moves by about a note, not the caret to the other side.
    EXPECT_GE(x, before - width / 10) << "note " << note << ": from " << before << " to " << x;
  }
  EXPECT_NE(Text().find("|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n"), std::string::npos);
}

}  // namespace
}  // namespace kvt
