// kvt2 under a real (virtual) display with a window manager, while another program holds the
// focus: the frame's title stays as it is. Only a real run shows this: the title fought with
// the maximised child's own caption each time the loop fell idle, once the application was
// no longer active.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

class Kvt2FocusDisplayTest : public test::TKvt2DisplayFixture {
protected:
  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable({kWindowManagerTool}))
      GTEST_SKIP() << "Xvfb, xdotool and openbox are needed";
    StartDisplay("focus_display_home");
  }

  bool Exists(const std::string& window) const {
    return screen.Xdotool({"getwindowname", window}).exitCode == 0;
  }

  // A shown window named by the pattern other than `other`, waiting for one; empty when none
  // comes.
  std::string WaitForOtherWindow(const std::string& pattern, const std::string& other) const {
    for (int i = 0; i < 200; ++i) {
      const std::string found = screen.Xdotool({"search", "--onlyvisible", "--name", pattern}).out;
      size_t at = 0;
      while (at < found.size()) {
        const size_t end = std::min(found.find('\n', at), found.size());
        const std::string id = found.substr(at, end - at);
        if (!id.empty() && id != other) return id;
        at = end + 1;
      }
      test::TVirtualDisplay::Pause();
    }
    return {};
  }

  // Picks File > Exit in the window until it is gone.
  void ExitThroughMenu(const std::string& window) const {
    for (int attempt = 0; attempt < 8 && Exists(window); ++attempt) {
      screen.Xdotool({"windowactivate", window});
      screen.WaitForFocus(window, std::chrono::seconds(5));
      const std::vector<std::string> before = screen.ShownWindows();
      screen.Xdotool({"key", "alt+f"});
      screen.WaitForNewWindow(before, std::chrono::seconds(5));  // the menu
      screen.Xdotool({"key", "x"});
      test::WaitUntil([&] { return !Exists(window); }, std::chrono::seconds(2),
                      std::chrono::milliseconds(50));
    }
  }

  // How often the window's name changed while it was polled for the given time.
  int NameChanges(const std::string& window, std::chrono::milliseconds span) const {
    int changes = 0;
    std::string last = screen.Xdotool({"getwindowname", window}).out;
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
      const std::string name = screen.Xdotool({"getwindowname", window}).out;
      if (name != last) ++changes;
      last = name;
    }
    return changes;
  }

};

TEST_F(Kvt2FocusDisplayTest, TitleStaysWhileAnotherProgramIsActive) {
  StartWindowManager(120);
  const fs::path song = CopyExample("focus.kvttxt");

  test::TProcessResult first;
  std::thread firstRunner([&] {
    first =
        test::RunProcess({"/usr/bin/timeout", "60", KVT2_EXECUTABLE, song.string()}, Environment());
  });
  const std::string scoreFrame = screen.WaitForWindow("^Tarlowmede Razadove - \\[focus ", 200);

  // A second instance, without a score, takes the focus.
  test::TProcessResult second;
  std::thread secondRunner;
  std::string otherFrame;
  int changes = -1;
  if (!scoreFrame.empty()) {
    secondRunner = std::thread([&] {
      second =
          test::RunProcess({"/usr/bin/timeout", "60", KVT2_EXECUTABLE, "/newinst"}, Environment());
    });
    otherFrame = WaitForOtherWindow("^Tarlowmede Razadove$", scoreFrame);
    if (!otherFrame.empty()) {
      // Without --sync: a window manager flooded with title changes may never confirm it.
      screen.Xdotool({"windowactivate", otherFrame});
      screen.WaitForFocus(otherFrame, std::chrono::seconds(5));  // the activation settles
      changes = NameChanges(scoreFrame, std::chrono::seconds(2));
      ExitThroughMenu(otherFrame);
    }
    ExitThroughMenu(scoreFrame);
  }
  firstRunner.join();
  if (secondRunner.joinable()) secondRunner.join();
  StopWindowManager();

  ASSERT_FALSE(scoreFrame.empty()) << "the score was not shown: " << first.err;
  ASSERT_FALSE(otherFrame.empty()) << "the second instance was not shown: " << second.err;
  EXPECT_LE(changes, 1);
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(second.exitCode, 0) << second.err;
}

}  // namespace
}  // namespace kvt
