// The balloon alert: plain texts, width, time-out, the click's command, hiding on input and the
// minimised anchor.
#include "tools/balloon_alert.h"

#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QTest>

#include "tests/tools/test_app.h"
#include "tools/command_table.h"

namespace kvt {
namespace {

using test::TestApp;

// Shows a 300×200 anchor and registers a command id whose handler records every id sent.
struct BalloonTest : testing::Test {
  QWidget anchor;
  TBalloonAlert balloon{&anchor};
  static constexpr int kAlertCommand = 24401;
  std::vector<int> commands;

  void SetUp() override {
    anchor.resize(300, 200);
    anchor.show();
    TestApp().Commands().Register(kAlertCommand, [this](int32_t id) { commands.push_back(id); });
  }
  // Unregisters the handler, because it captures this fixture.
  void TearDown() override { TestApp().Commands().Unregister(kAlertCommand); }
};

TEST_F(BalloonTest, ShowsPlainTextsWithinTwoThirdsOfTheAnchor) {
  // The body is plain text: the markup stays literal, and the invalid UTF-8 byte becomes the
  // replacement character.
  balloon.Show(&anchor, 10, 10, "<i>Alert #3</i> \xFF", TBalloonAlert::kIconWarning, "Title");
  ASSERT_TRUE(balloon.IsShowing());
  EXPECT_EQ(balloon.BodyText(), QString::fromUtf8("<i>Alert #3</i> \xEF\xBF\xBD"));
  EXPECT_EQ(balloon.TitleText(), "Title");
  // Two thirds of the 300-pixel anchor width.
  EXPECT_EQ(balloon.MaxTextWidth(), 200);
}

// Two thirds of the window, but room for a phrase even under a narrow window, and never wider
// than the screen less the balloon's margins.
TEST(BalloonTextWidthTest, FromTheWindowTheTextAndTheScreen) {
  const QMargins margins(9, 9, 9, 9);
  struct Case {
    int window, screen, charWidth, width;
  };
  // With 6-pixel characters a 12-pixel window still gets 180, room for 30 characters. A 3000
  // window on an 800 screen is held to 800 less 9 + 9 margins, giving 782. A zero screen sets no
  // limit, and all zeros give 30.
  const Case cases[] = {
      {300, 1920, 6, 200}, {12, 1920, 6, 180}, {3000, 800, 6, 782}, {12, 0, 6, 180}, {0, 0, 0, 30},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BalloonTextWidth(c.window, c.screen, c.charWidth, margins), c.width) << c.window;
}

TEST_F(BalloonTest, ClickSendsTheCommandQueuedThenHides) {
  // The click hides the balloon at once, but the command is only posted. It reaches the handler
  // when events are processed.
  balloon.Show(&anchor, 5, 5, "text", TBalloonAlert::kIconInformation, {}, 24401);
  QTest::mouseClick(&balloon, Qt::LeftButton);
  EXPECT_FALSE(balloon.IsShowing());
  EXPECT_TRUE(commands.empty());  // posted, not sent
  QCoreApplication::processEvents();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0], kAlertCommand);
  // Without a command id a click only hides the balloon.
  balloon.Show(&anchor, 5, 5, "no command", 0);
  QTest::mouseClick(&balloon, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(commands.size(), 1u);
  EXPECT_FALSE(balloon.IsShowing());
}

TEST_F(BalloonTest, TimeoutHidesAndZeroKeepsIt) {
  // A zero or negative time-out keeps the balloon. 10 ms hides it within the 2 s allowed.
  balloon.SetTimeout(0);
  balloon.Show(&anchor, 5, 5, "stays", 0);
  QTest::qWait(30);
  EXPECT_TRUE(balloon.IsShowing());
  balloon.SetTimeout(-5);
  balloon.Show(&anchor, 5, 5, "stays", 0);
  QTest::qWait(30);
  EXPECT_TRUE(balloon.IsShowing());
  balloon.SetTimeout(10);
  balloon.Show(&anchor, 5, 5, "goes", 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !balloon.IsShowing(); }, 2000));
}

// Records the keys and presses it is given.
class TInputSink : public QWidget {
public:
  using QWidget::QWidget;
  // Keys that reach the widget.
  std::vector<int> keys;
  int presses = 0;

protected:
  void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
  void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// The sink is a child of the anchor, so its input is the input the balloon watches.
TEST_F(BalloonTest, HideOnInputHidesOnAnyPressAndSwallowsOnlyEscape) {
  auto* sink = new TInputSink(&anchor);
  sink->resize(100, 100);
  sink->show();
  // Without the option, input leaves the balloon alone.
  balloon.Show(&anchor, 5, 5, "help", 0);
  QTest::keyClick(sink, Qt::Key_A);
  EXPECT_TRUE(balloon.IsShowing());
  balloon.SetHideOnInput(true);
  balloon.Show(&anchor, 5, 5, "help", 0);
  // Escape hides the balloon and is swallowed, so the sink still holds only A. Once the balloon is
  // hidden, Escape reaches the sink again.
  QTest::keyClick(sink, Qt::Key_Escape);
  EXPECT_FALSE(balloon.IsShowing());
  EXPECT_EQ(sink->keys, std::vector<int>{Qt::Key_A}) << "Escape only hid the balloon";
  QTest::keyClick(sink, Qt::Key_Escape);
  EXPECT_EQ(sink->keys.back(), Qt::Key_Escape) << "hidden: Escape works again";
  balloon.Show(&anchor, 5, 5, "help", 0);
  // Any other key or mouse press hides the balloon and still reaches the sink.
  QTest::keyClick(sink, Qt::Key_B);
  EXPECT_FALSE(balloon.IsShowing());
  EXPECT_EQ(sink->keys.back(), Qt::Key_B);
  balloon.Show(&anchor, 5, 5, "help", 0);
  QTest::mouseClick(sink, Qt::LeftButton);
  EXPECT_FALSE(balloon.IsShowing());
  EXPECT_EQ(sink->presses, 1);
  // A click on the balloon is still its own: its command goes out.
  balloon.Show(&anchor, 5, 5, "help", 0, {}, kAlertCommand);
  QTest::mouseClick(&balloon, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(commands, std::vector<int>{kAlertCommand});
  EXPECT_FALSE(balloon.IsShowing());
}

TEST_F(BalloonTest, MinimisedOrDestroyedAnchor) {
  // Show does nothing while the anchor is minimised.
  anchor.showMinimized();
  balloon.Show(&anchor, 5, 5, "hidden", 0);
  EXPECT_FALSE(balloon.IsShowing());
  auto* other = new QWidget;
  other->resize(90, 90);
  other->show();
  balloon.Show(other, 1, 1, "shown", 0);
  EXPECT_TRUE(balloon.IsShowing());
  // Deleting the widget the balloon is shown on hides the balloon. It is deleted by hand because
  // it has no parent.
  delete other;
  EXPECT_FALSE(balloon.IsShowing());
}

}  // namespace
}  // namespace kvt
