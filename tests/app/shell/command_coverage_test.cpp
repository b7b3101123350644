// Every command the user can reach (the menu bar, the toolbar catalogue, the status bar's open
// menu) walked against the enablers of an empty frame, of an open score window and of one with
// a selection: none is enabled without a handler, and none stays grey in all of them unless the
// table below gives the reason (the README lists what the program does not do).

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "app/dialogs/toolbars/toolbar_catalog.h"
#include "app/editor/score_document.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_window.h"
#include "app/shell/app_options.h"
#include "app/shell/file_services.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/shell_playback.h"
#include "app/shell/status_bar.h"
#include "app/shell/status_open_menu.h"
#include "app/shell/tarlowmede_app.h"
#include "app/shell/web_settings.h"
#include "tests/app/shell/discard_score_windows.h"
#include "tests/app/shell/shell_test_env.h"
#include "tests/tools/recording_message_box.h"
#include "tools/command_table.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

constexpr int kCmdLayerWithNext = 62;

// Commands that stay grey here, each with why. A command whose part is built leaves the table.
struct TKnownGrey {
  int32_t id;
  const char* reason;
};
constexpr TKnownGrey kKnownGrey[] = {
    {57, "the piano bar: a toolbar control, not a command"},
};

void CollectMenuIds(const TCommandTable& commands, const QMenu& menu, std::set<int32_t>& ids) {
  for (QAction* action : menu.actions()) {
    if (action->menu() != nullptr) CollectMenuIds(commands, *action->menu(), ids);
    if (const int32_t id = commands.ActionId(action)) ids.insert(id);
  }
}

class CommandCoverageTest : public ::testing::Test {
protected:
  void SetUp() override {
    frame = &app.InitMainWindow();
    folder = fs::path(test::ShellTestFolder()) / "command_coverage";
    fs::create_directories(folder);
    // Shown and active, as the user has it: the view then holds the keyboard focus, which
    // the idle step's status refresh asks for.
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  }
  void TearDown() override {
    test::DiscardScoreWindows(*frame);
    frame->hide();
  }

  // Walks every reachable command in the frame's present state: records which are enabled
  // and lists the enabled ones that have no handler.
  void Walk(const char* state) {
    TCommandTable& commands = app.Commands();
    // The idle step first, as between the user's key presses: the view's selection summary,
    // which the note tools' enablers read, is refreshed there.
    app.IdleAction();
    commands.Refresh();
    std::set<int32_t> ids;
    for (QAction* action : frame->menuBar()->actions()) {
      if (action->menu() != nullptr) CollectMenuIds(commands, *action->menu(), ids);
    }
    for (const TToolbarCatalogEntry& entry : ToolbarCatalog()) ids.insert(entry.id);
    ids.insert(kCmdStatusBarOpenMenu);
    for (const int32_t id : ids) {
      const bool enabled = commands.IsEnabled(id);
      everEnabled[id] = everEnabled[id] || enabled;
      if (enabled && !commands.HasHandler(id))
        enabledWithoutHandler << state << ":" << id << " ";
    }
    // The status bar's open menu makes its own items: the commands among them too.
    const std::unique_ptr<QMenu> open = BuildStatusOpenMenu(*frame);
    for (QAction* action : open->actions()) {
      const int32_t id = action->data().toInt();
      if (action->isSeparator() || id >= 0x6000) continue;
      everEnabled[id] = everEnabled[id] || action->isEnabled();
      if (action->isEnabled() && !commands.HasHandler(id))
        enabledWithoutHandler << state << ":" << id << " ";
    }
  }

  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame* frame = nullptr;
  fs::path folder;
  test::TRecordingMessageBoxService boxes;
  std::map<int32_t, bool> everEnabled;
  std::ostringstream enabledWithoutHandler;
};

TEST_F(CommandCoverageTest, NoCommandIsEnabledWithoutAHandlerOrGreyWithoutAReason) {
  Walk("empty frame");
  const fs::path path = folder / "walk.kvttxt";
  fs::copy_file(fs::path(KVT_EXAMPLES_DIR) / "example.kvttxt", path,
                fs::copy_options::overwrite_existing);
  OpenFileByPath(*frame, path.string(), kOpenDialog);
  TScoreWindow* window = frame->FindScoreWindow(path.string());
  ASSERT_NE(window, nullptr);
  frame->Client().setActiveSubWindow(window);
  TScoreEdit& view = *window->View();
  view.setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&view] { return view.hasFocus(); }));
  view.SetCaretIndex(1, false);
  Walk("score window");
  // Three eighth notes typed: undo has something to undo.
  ASSERT_TRUE(app.Commands().Execute(104));
  const int first = view.Caret().caret;
  for (int i = 0; i < 3; ++i) QTest::keyClick(&view, Qt::Key_Return);
  Walk("typed");
  view.SetCaretIndex(first, false);
  view.SetCaretIndex(first + 3, true);
  Walk("selection");
  ASSERT_TRUE(app.Commands().Execute(33));  // copied: the clipboard holds a clip
  Walk("copied");
  ASSERT_TRUE(app.Commands().Execute(40));  // undone: redo has something to redo
  Walk("undone");
  // The online guide waits for a web site in the settings (README); with one it is on.
  TWebSettings web;
  web.webSite = "https://guide.example";
  app.Files().SetWeb(web);
  Walk("web site set");
  app.Files().SetWeb(TWebSettings());
  // Layering in Edit Mode is for a score with layered staves.
  ASSERT_TRUE(app.Commands().Execute(kCmdLayerWithNext));
  Walk("layered");
  // Pause is for a score that plays.
  app.Options().Set(kOptPlayDelay, 0);
  ASSERT_TRUE(app.Commands().Execute(kCmdPlay));
  ASSERT_EQ(app.Playback().State(), TPlayState::kPlaying);
  Walk("playing");
  app.Playback().HaltPlay();
  app.Options() = TAppOptions();
  EXPECT_EQ(enabledWithoutHandler.str(), "") << "enabled, but nothing would run";

  std::map<int32_t, std::string> known;
  for (const TKnownGrey& grey : kKnownGrey) known[grey.id] = grey.reason;
  std::ostringstream greyWithoutReason;
  std::ostringstream builtButListed;
  for (const auto& [id, enabled] : everEnabled) {
    if (!enabled && !known.contains(id)) greyWithoutReason << id << " ";
    if (enabled && known.contains(id)) builtButListed << id << " ";
  }
  EXPECT_EQ(greyWithoutReason.str(), "") << "always grey, with no reason in the table";
  EXPECT_EQ(builtButListed.str(), "") << "enabled now: delete its row";
}

}  // namespace
}  // namespace kvt
