// The caret as the user sees it while typing: it stands in the space before the item it is
// before and never covers a note's head (inverting a head hides it).

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QTest>
#include <cstdlib>
#include <fstream>

#include "app/editor/score_edit.h"
#include "app/editor/score_window.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/status_bar.h"
#include "notation/staff/music_staff.h"
#include "platform/music_font_loader.h"
#include "tests/app/shell/shown_frame_test.h"

namespace kvt {
namespace {

class CaretBesideHeadsTest : public test::TShownFrameTest {
protected:
  CaretBesideHeadsTest() : TShownFrameTest("caret_heads") {}
  void SetUp() override {
    ASSERT_TRUE(LoadMusicFont()) << "the music font did not load";
    TShownFrameTest::SetUp();
  }
};

bool IsInk(QRgb c) { return qGray(c) < 128; }

// Quarters B4 C5 D5, a triplet of eighths and a quarter after it, typed; then the caret
// before each item in turn. Whatever the caret changes on the screen was blank (or staff line)
// before: no ink of a head or stem is inverted.
TEST_F(CaretBesideHeadsTest, TheCaretCoversNoInk) {
  const std::string path = (folder / "heads.kvttxt").string();
  std::ofstream(path, std::ios::binary)
      << "!TarlowmedeRazadove(2.75)\r\n|AddStaff|Name:\"A\"\r\n|Clef|Type:Treble\r\n"
         "|TimeSig|Signature:4/4\r\n|Note|Dur:4th|Pos:0\r\n|Note|Dur:4th|Pos:-1\r\n"
         "|Note|Dur:4th|Pos:-2\r\n|Note|Dur:8th,Triplet|Pos:-3\r\n|Note|Dur:8th,Triplet|Pos:-2\r\n"
         "|Note|Dur:8th,Triplet|Pos:-1\r\n|Note|Dur:4th|Pos:0\r\n!TarlowmedeRazadove-End\r\n";
  OpenFileByPath(*frame, path, kOpenDialog);
  TScoreWindow* window = frame->FindScoreWindow(path);
  ASSERT_NE(window, nullptr);
  window->showMaximized();
  TScoreEdit& view = *window->View();
  QWidget& screen = *view.viewport();
  const auto focus = [&](bool on) {
    EXPECT_TRUE(QTest::qWaitFor([&] {
      if (QApplication::activeWindow() != frame) QApplication::setActiveWindow(frame);
      if (on && !view.hasFocus()) view.setFocus();
      if (!on && view.hasFocus()) view.clearFocus();
      QApplication::processEvents();
      return view.hasFocus() == on;
    }));
  };
  focus(true);
  QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
  const TMusicStaff& staff = *view.ActiveStaff();
  for (int item = 1; item < staff.GetLastIndex(); ++item) {
    QTest::keyClick(&view, Qt::Key_Right);
    if (!staff.GetItem(view.Caret().caret)->IsSongNoteClass()) continue;
    SCOPED_TRACE(view.Caret().caret);
    const QImage shown = screen.grab().toImage();
    focus(false);
    const QImage hidden = screen.grab().toImage();
    focus(true);
    ASSERT_EQ(shown.size(), hidden.size());
    // Staff lines run across the whole width: the caret crosses them.
    std::vector<bool> lineRow(static_cast<size_t>(hidden.height()));
    for (int y = 0; y < hidden.height(); ++y) {
      int ink = 0;
      for (int x = 0; x < hidden.width(); ++x) ink += IsInk(hidden.pixel(x, y)) ? 1 : 0;
      lineRow[static_cast<size_t>(y)] = ink > hidden.width() / 5;
    }
    int changed = 0;
    for (int y = 0; y < hidden.height(); ++y) {
      for (int x = 0; x < hidden.width(); ++x) {
        if (shown.pixel(x, y) == hidden.pixel(x, y)) continue;
        ++changed;
        if (lineRow[static_cast<size_t>(y)]) continue;
        if (IsInk(hidden.pixel(x, y)) && std::getenv("KVT_TEST_SCREENS")) {
          shown.save(QString::fromUtf8(std::getenv("KVT_TEST_SCREENS")) + "/caret_shown.png");
          hidden.save(QString::fromUtf8(std::getenv("KVT_TEST_SCREENS")) + "/caret_hidden.png");
        }
        ASSERT_FALSE(IsInk(hidden.pixel(x, y))) << "the caret covers ink at " << x << "," << y;
      }
    }
    EXPECT_GT(changed, 0) << "no caret shown";
  }
}

}  // namespace
}  // namespace kvt
