#pragma once
// Test support: the main frame shown and active, as the user meets it, with a folder of the
// test's own for the copies of the example score it opens. TearDown closes the score windows;
// a fixture that changes more of the program undoes that in its own TearDown after this one's.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QTest>
#include <filesystem>
#include <string>

#include "app/editor/score_window.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/tarlowmede_app.h"
#include "tests/app/shell/discard_score_windows.h"
#include "tests/app/shell/shell_test_env.h"
#include "tests/tools/recording_message_box.h"

namespace kvt::test {

// A fresh folder for the running test: the shell tests' folder / group / the test's name.
inline std::filesystem::path PerTestFolder(const char* group) {
  const std::filesystem::path folder =
      std::filesystem::path(ShellTestFolder()) / group /
      ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Copies an example score shipped with the program into the folder under the name given.
inline std::string CopyExample(const std::filesystem::path& folder, const char* name,
                               const char* source = "example.kvttxt") {
  const std::filesystem::path path = folder / name;
  std::filesystem::copy_file(std::filesystem::path(KVT_EXAMPLES_DIR) / source, path,
                             std::filesystem::copy_options::overwrite_existing);
  return path.string();
}

// The frame's menu of that title on the menu bar (with its '&'), or null.
inline QMenu* MenuTitled(TTarlowmedeFrame& frame, const QString& title) {
  for (QAction* action : frame.menuBar()->actions()) {
    if (action->text() == title) return action->menu();
  }
  return nullptr;
}

class TShownFrameTest : public ::testing::Test {
protected:
  explicit TShownFrameTest(const char* group) : group_(group) {}

  void SetUp() override {
    frame = &app.InitMainWindow();
    folder = PerTestFolder(group_);
    frame->resize(720, 520);
    frame->move(0, 0);
    frame->show();
    frame->activateWindow();
    // The frame hidden by the last test may still be the platform's focus window, so that its
    // activation changes nothing there and the widgets would not hear of it: told as well.
    QApplication::setActiveWindow(frame);
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame->isActiveWindow(); }));
  }
  void TearDown() override { DiscardScoreWindows(*frame); }

  // Opens a copy of the example score, named so, as the Open dialog would; its window or null.
  TScoreWindow* OpenExampleKeepingAlerts(const char* name) {
    const std::string path = CopyExample(folder, name);
    OpenFileByPath(*frame, path, kOpenDialog);
    return frame->FindScoreWindow(path);
  }
  // As above, and the alerts of the load cleared: a balloon for one (a face the test machine
  // lacks) would take the activation from the frame on this platform.
  TScoreWindow* OpenExample(const char* name) {
    TScoreWindow* window = OpenExampleKeepingAlerts(name);
    app.ErrorLog().Clear();
    return window;
  }
  QMenu* MenuTitled(const QString& title) { return test::MenuTitled(*frame, title); }

  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame* frame = nullptr;
  std::filesystem::path folder;
  TRecordingMessageBoxService boxes;

private:
  const char* group_;
};

}  // namespace kvt::test
