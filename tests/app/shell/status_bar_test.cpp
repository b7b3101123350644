// The main frame's status bar, headless: the window tabs following and switching the windows,
// the play time with its band and click to seek, the state image, messages and hints, the
// staff information, the alert balloons, and the open menu; all refreshed by the idle step.

#include "app/shell/status_bar.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "app/editor/score_window.h"
#include "app/editor/score_window_host.h"
#include "app/shell/file_services.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/recent_files.h"
#include "app/shell/shell_playback.h"
#include "app/shell/status_gadgets.h"
#include "app/shell/status_open_menu.h"
#include "app/shell/status_texts.h"
#include "app/shell/tarlowmede_app.h"
#include "notation/services/services.h"
#include "tests/app/shell/discard_score_windows.h"
#include "tests/app/shell/shell_test_env.h"
#include "tests/tools/recording_message_box.h"
#include "tools/balloon_alert.h"
#include "tools/command_table.h"
#include "utils/sys_status_bar.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kSeventyMinutesSong = 70 * 60'000 - kPlayTailMs;

// Playback as the status bar reads it, set by each test; Step and Change tell the observers.
class StatusBarTestPlay final : public TPlaybackState {
public:
  TPlayState State() const override { return state; }
  TScoreDocument* PlayingDocument() const override { return playing; }
  int64_t PlayTimeMs() const override { return positionMs; }
  int64_t PlayLengthMs() const override { return lengthMs; }
  int CountdownSeconds() const override { return countdown; }
  bool SeekToMs(int64_t ms) override {
    seeks.push_back(ms);
    return true;
  }
  void Step(int64_t ms) {
    positionMs = ms;
    NotifyPositionMoved();
  }
  void Change(TPlayState to) {
    state = to;
    NotifyStateChanged();
  }

  TPlayState state = TPlayState::kStopped;
  TScoreDocument* playing = nullptr;
  int countdown = 0;
  int64_t positionMs = 0;
  int64_t lengthMs = 0;
  std::vector<int64_t> seeks;
};

class StatusBarTest : public ::testing::Test {
protected:
  void SetUp() override {
    frame = &app.InitMainWindow();
    bar = &frame->StatusBar();
    bar->SetPlayback(play);
    folder = fs::path(test::ShellTestFolder()) / "status" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(folder);
    app.ErrorLog().Clear();
    app.SetAlertsSeen(0);
  }
  void TearDown() override {
    test::DiscardScoreWindows(*frame);
    bar->SetPlayback(app.Playback());
    bar->Balloon().Hide();
    app.ErrorLog().Clear();
    app.SetAlertsSeen(0);
    app.IdleAction();
    frame->hide();
  }

  std::string Example(const std::string& name, const char* source = "example.kvttxt") {
    const fs::path path = folder / name;
    fs::copy_file(fs::path(KVT_EXAMPLES_DIR) / source, path, fs::copy_options::overwrite_existing);
    return path.string();
  }
  TScoreWindow* Open(const std::string& path) {
    OpenFileByPath(*frame, path, kOpenDialog);
    return frame->FindScoreWindow(path);
  }
  void ShowFrame() {
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  }

  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame* frame = nullptr;
  TMusicStatusBar* bar = nullptr;
  StatusBarTestPlay play;
  fs::path folder;
  test::TRecordingMessageBoxService boxes;
};

// Closes the next modal dialog or popup menu that opens (waiting for it from the event loop)
// and tells what it was: "menu" with its items, or the dialog's title.
class StatusBarTestCloser {
public:
  StatusBarTestCloser() {
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      QWidget* open = QApplication::activePopupWidget();
      if (open == nullptr) open = QApplication::activeModalWidget();
      if (open == nullptr) return;
      if (auto* menu = qobject_cast<QMenu*>(open)) {
        for (QAction* action : menu->actions()) menuTexts.push_back(action->text());
      }
      closed = qobject_cast<QMenu*>(open) != nullptr ? "menu" : open->windowTitle().toStdString();
      timer.stop();
      open->close();
    });
    timer.start();
  }
  QTimer timer;
  std::string closed;
  std::vector<QString> menuTexts;
};

std::vector<QString> StatusTabTexts(QTabBar& tabs) {
  std::vector<QString> texts;
  for (int i = 0; i < tabs.count(); ++i) texts.push_back(tabs.tabText(i));
  return texts;
}

TEST_F(StatusBarTest, TabsFollowTheWindowsAndSwitchThem) {
  ShowFrame();
  TScoreWindow* first = Open(Example("first.kvttxt"));
  TScoreWindow* second = Open(Example("second.kvt", "example.kvt"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  app.IdleAction();
  QTabBar& tabs = bar->Tabs();
  ASSERT_EQ(StatusTabTexts(tabs),
            (std::vector<QString>{first->windowTitle(), second->windowTitle()}));
  EXPECT_EQ(tabs.currentIndex(), 1) << "the active window's tab";
  EXPECT_EQ(bar->TabImageOf(first), 3);
  EXPECT_EQ(bar->TabImageOf(second), 4);

  // A click on a tab activates its window; activating a window selects its tab.
  QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
  EXPECT_EQ(frame->Client().activeSubWindow(), first);
  frame->Client().setActiveSubWindow(second);
  EXPECT_EQ(tabs.currentIndex(), 1);

  // A double click maximises the active window, another restores it.
  const bool wasMaximized = second->isMaximized();
  QTest::mouseDClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(1).center());
  EXPECT_NE(second->isMaximized(), wasMaximized);
  QTest::mouseDClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(1).center());
  EXPECT_EQ(second->isMaximized(), wasMaximized);

  // New titles and closed windows show at the next idle step.
  first->setWindowTitle(QStringLiteral("renamed"));
  delete second;
  app.IdleAction();
  EXPECT_EQ(StatusTabTexts(tabs), (std::vector<QString>{QStringLiteral("renamed")}));
  delete first;
  app.IdleAction();
  EXPECT_EQ(tabs.count(), 0);
}

TEST_F(StatusBarTest, PlayTimeBandAndSeekBelongToTheActivePlayingWindow) {
  TScoreWindow* playing = Open(Example("playing.kvttxt"));
  TScoreWindow* other = Open(Example("other.kvttxt"));
  ASSERT_NE(playing, nullptr);
  ASSERT_NE(other, nullptr);
  frame->Client().setActiveSubWindow(playing);
  play.state = TPlayState::kPlaying;
  play.playing = &playing->Document();
  play.lengthMs = kSeventyMinutesSong;
  play.positionMs = 5 * 60'000 + 3'000;
  app.IdleAction();
  EXPECT_EQ(bar->PlayTimeText(), " 0:05:03 / 1h10");
  EXPECT_EQ(bar->PlayProgress(), 7);
  EXPECT_EQ(bar->StateImage(), 1);
  EXPECT_EQ(bar->TabImageOf(playing), 1);
  EXPECT_EQ(bar->TabImageOf(other), 3);

  // A click on the play time or the state image jumps to that share of the song.
  TStatusTextGadget& time = bar->Gadget(kPlayTimeGadgetId);
  time.resize(200, 20);
  QTest::mouseClick(&time, Qt::LeftButton, {}, QPoint(50, 10));
  QTest::mouseClick(&time, Qt::RightButton, {}, QPoint(150, 10));
  bar->StateImageGadget().resize(20, 20);
  QTest::mouseClick(&bar->StateImageGadget(), Qt::LeftButton, {}, QPoint(19, 10));
  EXPECT_EQ(play.seeks, (std::vector<int64_t>{PercentToMs(25, kSeventyMinutesSong),
                                              PercentToMs(95, kSeventyMinutesSong)}));

  play.state = TPlayState::kPaused;
  app.IdleAction();
  EXPECT_EQ(bar->StateImage(), 0);
  EXPECT_EQ(bar->TabImageOf(playing), 0);
  play.countdown = 3;
  app.IdleAction();
  EXPECT_EQ(bar->PlayTimeText(), " in 3");
  EXPECT_EQ(bar->PlayProgress(), 0);

  // Another window active: no play time, no band, the blank state, and clicks do nothing.
  play.countdown = 0;
  frame->Client().setActiveSubWindow(other);
  app.IdleAction();
  EXPECT_EQ(bar->PlayTimeText(), "");
  EXPECT_EQ(bar->PlayProgress(), 0);
  EXPECT_EQ(bar->StateImage(), kStateImageBlank);
  QTest::mouseClick(&time, Qt::LeftButton, {}, QPoint(50, 10));
  EXPECT_EQ(play.seeks.size(), 2u);

  // Play ended: the playing window's tab shows its file kind again.
  frame->Client().setActiveSubWindow(playing);
  play.state = TPlayState::kStopped;
  play.playing = nullptr;
  app.IdleAction();
  EXPECT_EQ(bar->PlayTimeText(), "");
  EXPECT_EQ(bar->TabImageOf(playing), 3);
}

// Between idle steps the bar follows what the playback tells its observers.
TEST_F(StatusBarTest, PlayTimeAndStateFollowThePlaybackBetweenIdleSteps) {
  TScoreWindow* playing = Open(Example("stepping.kvttxt"));
  ASSERT_NE(playing, nullptr);
  frame->Client().setActiveSubWindow(playing);
  app.IdleAction();
  const int idleRuns = app.IdleCount();
  play.playing = &playing->Document();
  play.lengthMs = kSeventyMinutesSong;
  play.Change(TPlayState::kPlaying);
  EXPECT_EQ(bar->StateImage(), 1);
  EXPECT_EQ(bar->TabImageOf(playing), 1);
  play.Step(7 * 60'000);
  EXPECT_EQ(bar->PlayTimeText(), " 0:07:00 / 1h10");
  EXPECT_EQ(bar->PlayProgress(), 10);
  play.Change(TPlayState::kPaused);
  EXPECT_EQ(bar->StateImage(), 0);
  play.playing = nullptr;
  play.Change(TPlayState::kStopped);
  EXPECT_EQ(bar->PlayTimeText(), "");
  EXPECT_EQ(bar->StateImage(), kStateImageBlank);
  EXPECT_EQ(bar->TabImageOf(playing), 3);
  EXPECT_EQ(app.IdleCount(), idleRuns);
}

// While a song plays, its play time reads on every part of the gadget: over the band every
// pixel is the band's colour, the text's or a blend of the two, with the text in the colour of
// the higher contrast (at least 4.5 to 1); beside the band the gadget looks as without one.
TEST_F(StatusBarTest, ThePlayTimeReadsOnEveryPartOfTheProgressBand) {
  TScoreWindow* playing = Open(Example("progress.kvttxt"));
  ASSERT_NE(playing, nullptr);
  frame->Client().setActiveSubWindow(playing);
  TStatusTextGadget& time = bar->Gadget(kPlayTimeGadgetId);
  time.resize(time.sizeHint());
  play.playing = &playing->Document();
  play.lengthMs = 4'000 - kPlayTailMs;
  play.Change(TPlayState::kPlaying);
  play.Step(0);
  ASSERT_EQ(bar->PlayTimeText(), " 0:00 / 0:04");
  auto relative = [](QRgb c) {
    auto linear = [](int v) {
      const double x = v / 255.0;
      return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
  };
  for (int64_t at : {1'000, 2'000, 3'000}) {
    play.Step(at);
    const QImage shown = time.grab().toImage();
    const int bandRight = time.width() * bar->PlayProgress() / 100;
    // The same text without the band, to compare the rest of the gadget with.
    time.SetProgress(0);
    const QImage plain = time.grab().toImage();
    ASSERT_GT(bandRight, 0) << at;
    const QRgb band = shown.pixel(1, 1);
    // The text's colour: the band's pixel farthest from the band's colour.
    QRgb ink = band;
    auto distance = [](QRgb a, QRgb b) {
      return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
             std::abs(qBlue(a) - qBlue(b));
    };
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < bandRight; ++x)
        if (distance(shown.pixel(x, y), band) > distance(ink, band)) ink = shown.pixel(x, y);
    const double lighter = std::max(relative(band), relative(ink));
    const double darker = std::min(relative(band), relative(ink));
    EXPECT_GE((lighter + 0.05) / (darker + 0.05), 4.5) << at << "s: the text on the band";
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < time.width(); ++x) {
        const QRgb c = shown.pixel(x, y);
        if (x >= bandRight + 1) {
          ASSERT_EQ(c, plain.pixel(x, y)) << at << "s: beside the band at " << x << "," << y;
          continue;
        }
        if (x >= bandRight - 1) continue;  // the band's edge
        // On the segment from the band's colour to the text's, channel by channel.
        const double t =
            distance(ink, band) == 0 ? 0 : double(distance(c, band)) / distance(ink, band);
        const auto expected = [&](int b, int i) { return b + t * (i - b); };
        const double off = std::abs(qRed(c) - expected(qRed(band), qRed(ink))) +
                           std::abs(qGreen(c) - expected(qGreen(band), qGreen(ink))) +
                           std::abs(qBlue(c) - expected(qBlue(band), qBlue(ink)));
        ASSERT_LE(off, 12) << at << "s: a colour that is neither band nor text at " << x << ","
                           << y;
      }
    }
  }
  play.playing = nullptr;
  play.Change(TPlayState::kStopped);
}

TEST_F(StatusBarTest, MessagesTakeTheTabsRoomUntilCleared) {
  ShowFrame();
  Open(Example("message.kvttxt"));
  app.IdleAction();
  // The loaders' and savers' status goes to the bar, after a blank.
  TSysStatusBar& status = SysStatusBarOf(frame->Host().Services());
  status.ShowStatusText("Saving message...", true);
  EXPECT_EQ(bar->currentMessage(), " Saving message...");
  EXPECT_TRUE(bar->Tabs().isHidden());
  status.ShowStatusText("", true);
  EXPECT_EQ(bar->currentMessage(), "");
  EXPECT_FALSE(bar->Tabs().isHidden());
  // A long message is cut, its blank included.
  bar->ShowStatus(QString(500, QLatin1Char('x')));
  EXPECT_EQ(bar->currentMessage(),
            QLatin1Char(' ') + QString(kStatusTextLimit - 1, QLatin1Char('x')));
  bar->ClearMessage();
  EXPECT_FALSE(bar->Tabs().isHidden());

  bar->SetHintCommand(20345);
  EXPECT_EQ(bar->HintCommand(), 20310);
  bar->SetText(QStringLiteral("Show or hide a toolbar"));
  bar->SetHintCommand(0);
  EXPECT_EQ(bar->HintCommand(), 0);
  EXPECT_EQ(bar->currentMessage(), "");
}

TEST_F(StatusBarTest, StaffInformationOfTheActiveStaff) {
  TScoreWindow* window = Open(Example("staff.kvttxt"));
  ASSERT_NE(window, nullptr);
  frame->Client().setActiveSubWindow(window);
  app.IdleAction();
  EXPECT_EQ(bar->StaffInfo(), "ch1 Voice: Choir Aahs");
  delete window;
  app.IdleAction();
  EXPECT_EQ(bar->StaffInfo(), " ");
}

TEST_F(StatusBarTest, AlertsShowInBalloonsOneAfterTheOther) {
  ShowFrame();
  for (int i = 1; i <= 3; ++i) app.ErrorLog().Printf("alert line %d", i);
  app.IdleAction();
  EXPECT_TRUE(bar->IsAlertHighlighted());
  EXPECT_EQ(bar->Gadget(kAlertGadgetId).Text(), "!");
  TBalloonAlert& balloon = bar->Balloon();
  ASSERT_TRUE(balloon.IsShowing());
  EXPECT_EQ(balloon.TitleText(), "Alert #1");
  EXPECT_EQ(balloon.BodyText(), "alert line 1");
  // The next one waits for the balloon to go.
  app.IdleAction();
  EXPECT_EQ(balloon.TitleText(), "Alert #1");
  balloon.Hide();
  app.IdleAction();
  ASSERT_TRUE(balloon.IsShowing());
  EXPECT_EQ(balloon.TitleText(), "Alert #2");
  // Seen in the log: the normal look, and nothing more announced.
  balloon.Hide();
  app.SetAlertsSeen(3);
  app.IdleAction();
  EXPECT_FALSE(bar->IsAlertHighlighted());
  EXPECT_EQ(bar->Gadget(kAlertGadgetId).Text(), "-");
  EXPECT_FALSE(balloon.IsShowing());
}

TEST_F(StatusBarTest, AlertIndicatorOpensTheLogAndItsMenu) {
  ShowFrame();
  app.ErrorLog().AddLine("first alert");
  app.ErrorLog().AddLine("second alert");
  app.IdleAction();
  ASSERT_TRUE(bar->IsAlertHighlighted());
  TStatusTextGadget& indicator = bar->Gadget(kAlertGadgetId);
  {
    StatusBarTestCloser closer;
    QTest::mouseClick(&indicator, Qt::RightButton);
    EXPECT_EQ(closer.closed, "menu");
    EXPECT_EQ(closer.menuTexts.size(), 3u);
  }
  EXPECT_TRUE(bar->IsAlertHighlighted()) << "the menu alone sees nothing";
  {
    StatusBarTestCloser closer;
    QTest::mouseClick(&indicator, Qt::LeftButton);
    EXPECT_EQ(closer.closed, "Alert Log");
  }
  EXPECT_FALSE(bar->Balloon().IsShowing());
  app.IdleAction();
  EXPECT_FALSE(bar->IsAlertHighlighted());
  EXPECT_FALSE(bar->Balloon().IsShowing()) << "opening the log announced them all";
}

TEST_F(StatusBarTest, RightClickOnTheStaffInformationOpensTheViewsMenu) {
  ShowFrame();
  TScoreWindow* window = Open(Example("menu.kvttxt"));
  ASSERT_NE(window, nullptr);
  frame->Client().setActiveSubWindow(window);
  app.IdleAction();
  StatusBarTestCloser closer;
  QTest::mouseClick(&bar->Gadget(kStaffInfoGadgetId), Qt::RightButton);
  EXPECT_EQ(closer.closed, "menu");
  EXPECT_FALSE(closer.menuTexts.empty());
}

TEST_F(StatusBarTest, NoBalloonWhileTheFrameIsMinimised) {
  ShowFrame();
  frame->showMinimized();
  app.ErrorLog().AddLine("hidden alert");
  app.IdleAction();
  EXPECT_TRUE(bar->IsAlertHighlighted());
  EXPECT_FALSE(bar->Balloon().IsShowing());
  frame->showNormal();
}

TEST_F(StatusBarTest, OpenMenuOffersTheRecentFiles) {
  const std::string open = Example("Open & Shut.kvttxt");
  const std::string closed = Example("closed.kvttxt");
  const std::string longName = Example(std::string(90, 'n') + ".kvttxt");
  TRecentFiles& recent = app.Files().Recent();
  recent.Clear();
  recent.Add((folder / "gone.kvt").string());
  recent.Add(longName);
  recent.Add(closed);
  std::unique_ptr<QMenu> menu = BuildStatusOpenMenu(*frame);
  EXPECT_FALSE(menu->actions().back()->isEnabled()) << "Close All without a window";
  ASSERT_NE(Open(open), nullptr);  // the window puts its file on top
  menu = BuildStatusOpenMenu(*frame);
  struct Item {
    QString text;
    int id;
    bool checked, enabled;
  };
  std::vector<Item> items;
  for (QAction* action : menu->actions()) {
    items.push_back({action->isSeparator() ? QStringLiteral("-") : action->text(),
                     action->data().toInt(), action->isChecked(), action->isEnabled()});
  }
  const std::vector<Item> expected = {
      {"New...", 2, false, true},
      {"Open...", 3, false, true},
      {"-", 0, false, true},
      {"&1 Open && Shut.kvttxt", 0x6000, true, true},
      {"&2 closed.kvttxt", 0x6001, false, true},
      {"&3 " + QString(80, QLatin1Char('n')) + "...", 0x6002, false, true},
      {"&4 gone.kvt", 0x6003, false, false},
      {"File History...", 16, false, true},
      {"-", 0, false, true},
      {"Close All", kCmdCloseAll, false, true},
  };
  ASSERT_EQ(items.size(), expected.size());
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].text, expected[i].text) << i;
    EXPECT_EQ(items[i].id, expected[i].id) << i;
    EXPECT_EQ(items[i].checked, expected[i].checked) << i;
    EXPECT_EQ(items[i].enabled, expected[i].enabled) << i;
  }

  // The button runs command 203: the menu opens above the bar's top-left corner.
  {
    StatusBarTestCloser closer;
    QTest::mouseClick(&bar->FileMenuButton(), Qt::LeftButton);
    EXPECT_EQ(closer.closed, "menu");
    ASSERT_EQ(closer.menuTexts.size(), expected.size());
    EXPECT_EQ(closer.menuTexts[3], expected[3].text);
  }

  // A recent entry opens its file; another choice goes to the command table (the frame's own
  // Close All, which the next tests need as it is).
  RunStatusOpenChoice(*frame, 0x6001);
  EXPECT_NE(frame->FindScoreWindow(closed), nullptr);
  RunStatusOpenChoice(*frame, 0x6008);  // beyond the list: nothing
  EXPECT_EQ(frame->ScoreWindows().size(), 2u);
  RunStatusOpenChoice(*frame, kCmdCloseAll);
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame->ScoreWindows().empty(); }));
  recent.Clear();
}

}  // namespace
}  // namespace kvt
