// kvt2 under a real (virtual) display: Alt+F8 opens "User Tools" on the user's tool file, Return
// runs its Lua tool (through "kvt2 -kvtut") on the selected notes, which it moves one staff
// position up; a save shows them moved, and Ctrl+Z and a save give the notes back as they were.
// A second run makes the tool in "User Tool Description", answers its prompt in "User Tool
// Input" and accepts its warning in the results window. Under a window manager Ctrl+Shift+F8
// runs the last tool again.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

// Items 2 and 3 (the first two notes) are selected.
constexpr const char* kScore =
    "!TarlowmedeRazadove(2.75)\r\n"
    "|Editor|ActiveStaff:1|CaretIndex:4|SelectIndex:2|CaretPos:0\r\n"
    "|AddStaff|Name:\"Tune\"|Group:\"Standard\"\r\n"
    "|Clef|Type:Treble\r\n"
    "|Note|Dur:4th|Pos:0\r\n|Note|Dur:4th|Pos:2\r\n|Note|Dur:4th|Pos:4\r\n"
    "!TarlowmedeRazadove-End\r\n";

constexpr const char* kTransposeTool =
    "kvtut.writeline(kvtut.getprop('StartingLine'))\n"
    "for item in kvtut.items() do\n"
    "  kvtut.writeline((tostring(item):gsub('^(|Note|.-|Pos:)(-?%d+)',\n"
    "    function(head, pos) return head .. (tonumber(pos) + 1) end)))\n"
    "end\n"
    "kvtut.writeline(kvtut.getprop('EndingLine'))\n";

// The same with the step from its prompt (arg[1]) and a warning on standard error.
constexpr const char* kPromptedTool =
    "kvtut.warn('moving up\\n')\n"
    "kvtut.writeline(kvtut.getprop('StartingLine'))\n"
    "for item in kvtut.items() do\n"
    "  kvtut.writeline((tostring(item):gsub('^(|Note|.-|Pos:)(-?%d+)',\n"
    "    function(head, pos) return head .. (tonumber(pos) + tonumber(arg[1])) end)))\n"
    "end\n"
    "kvtut.writeline(kvtut.getprop('EndingLine'))\n";


constexpr const char* kMoved = "|Note|Dur:4th|Pos:1\r\n|Note|Dur:4th|Pos:3\r\n|Note|Dur:4th|Pos:4\r\n";
constexpr const char* kOriginal =
    "|Note|Dur:4th|Pos:0\r\n|Note|Dur:4th|Pos:2\r\n|Note|Dur:4th|Pos:4\r\n";

class Kvt2UserToolDisplayTest : public test::TKvt2DisplayFixture {
protected:
  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable()) GTEST_SKIP() << "Xvfb and xdotool are needed";
    // A home of its own per test: the tool files of one test are not the next one's.
    StartDisplay(std::string("user_tool_") +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // Writes the score NAME.kvttxt and the tool "Move Up", listed in the user's tools; the
  // score's path.
  fs::path WriteScoreAndTool(const std::string& name) const {
    const fs::path song = home / (name + ".kvttxt");
    std::ofstream(song, std::ios::binary) << kScore;
    const fs::path tool = home / "Move Up.lua";
    std::ofstream(tool, std::ios::binary) << kTransposeTool;
    const fs::path config = home / "config" / "Tarlowmede Software" / "kvt2";
    fs::create_directories(config);
    std::ofstream(config / "kvt2UserTools.ini", std::ios::binary)
        << "[Tests]\r\nMove Up='0,\"" << tool.string() << "\"'\r\n";
    return song;
  }
  static bool WaitForText(const fs::path& file, const std::string& part) {
    return WaitForFileText(
        file, [&](const std::string& text) { return text.find(part) != std::string::npos; });
  }
};

TEST_F(Kvt2UserToolDisplayTest, AltF8RunsALuaToolAndCtrlZRestoresTheNotes) {
  const fs::path song = WriteScoreAndTool("tool");

  test::TProcessResult run;
  std::thread runner([&] {
    run = test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE, song.string()},
                           Environment());
  });
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove - \\[tool ", 200);
  std::string tools;
  bool moved = false, restored = false;
  if (!frame.empty()) {
    PressKeys(frame, {"alt+F8"});
    tools = screen.WaitForWindow("^User Tools$", 100);
    if (!tools.empty()) {
      PressKeys(tools, {"Return"});
      EXPECT_TRUE(screen.WaitForNoWindow("^User Tools$")) << "User Tools stayed open";
      PressKeys(frame, {"ctrl+s"});
      moved = WaitForText(song, kMoved);
      PressKeys(frame, {"ctrl+z", "ctrl+s"});
      restored = moved && WaitForText(song, kOriginal);
    }
    QuitFrame(frame);
  }
  runner.join();
  ASSERT_FALSE(frame.empty()) << "the score was not shown: " << run.err;
  ASSERT_FALSE(tools.empty()) << "no User Tools dialog";
  EXPECT_TRUE(moved) << test::ReadWholeFile(song.string());
  EXPECT_TRUE(restored) << test::ReadWholeFile(song.string());
}

TEST_F(Kvt2UserToolDisplayTest, ANewToolAsksItsPromptAndWarnsBeforeItsResultIsUsed) {
  const fs::path song = home / "prompted.kvttxt";
  std::ofstream(song, std::ios::binary) << kScore;
  const fs::path tool = home / "step.lua";
  std::ofstream(tool, std::ios::binary) << kPromptedTool;

  test::TProcessResult run;
  std::thread runner([&] {
    run = test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE, song.string()},
                           Environment());
  });
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove - \\[prompted ", 200);
  std::string tools, description, input, results;
  bool moved = false;
  if (!frame.empty()) {
    PressKeys(frame, {"alt+F8"});
    tools = screen.WaitForWindow("^User Tools$", 100);
    if (!tools.empty()) {
      PressKeys(tools, {"alt+n"});
      description = screen.WaitForWindow("^User Tool Description$", 100);
    }
    if (!description.empty()) {
      // Group, name and command in their tab order; then the prompts option, and OK.
      PressKeys(description, {"ctrl+a"});
      screen.Xdotool({"type", "Mine"});
      screen.Xdotool({"key", "Tab"});
      screen.Xdotool({"type", "Step"});
      screen.Xdotool({"key", "Tab"});
      screen.Xdotool({"type", "\"" + tool.string() + "\" <PROMPT:Steps=#[1,7]>"});
      ToggleByMnemonic(description, "alt+p");
      PressKeys(description, {"Return"});
      EXPECT_TRUE(screen.WaitForNoWindow("^User Tool Description$"))
          << "User Tool Description stayed open";
      // The new tool is selected: Run.
      PressKeys(tools, {"Return"});
      input = screen.WaitForWindow("^User Tool Input$", 100);
    }
    if (!input.empty()) {
      // The prompt's number field starts at its low bound, 1: OK.
      PressKeys(input, {"Return"});
      results = screen.WaitForWindow("^Step$", 200);
    }
    if (!results.empty()) {
      PressKeys(results, {"Return"});
      EXPECT_TRUE(screen.WaitForNoWindow("^Step$")) << "the results window stayed open";
      PressKeys(frame, {"ctrl+s"});
      moved = WaitForText(song, kMoved);
    }
    QuitFrame(frame);
  }
  runner.join();
  ASSERT_FALSE(frame.empty()) << "the score was not shown: " << run.err;
  ASSERT_FALSE(tools.empty()) << "no User Tools dialog";
  ASSERT_FALSE(description.empty()) << "no User Tool Description dialog";
  ASSERT_FALSE(input.empty()) << "no User Tool Input dialog";
  ASSERT_FALSE(results.empty()) << "no results window for the warning";
  EXPECT_TRUE(moved) << test::ReadWholeFile(song.string());
  const std::string written =
      test::ReadWholeFile((home / "config" / "Tarlowmede Software" / "kvt2" / "kvt2UserTools.ini").string());
  EXPECT_NE(written.find("[Mine]"), std::string::npos) << written;
  EXPECT_NE(written.find("Step='16,\"" + tool.string() + "\" <PROMPT:Steps=#[1,7]>'"),
            std::string::npos)
      << written;
}

// Under a window manager, Ctrl+Shift+F8 reaches the program and runs the last tool again on
// the notes it left selected; Ctrl+Alt+F8, which the X keymap turns into a console switch,
// could not.
TEST_F(Kvt2UserToolDisplayTest, CtrlShiftF8RepeatsTheLastTool) {
  if (!test::TVirtualDisplay::IsAvailable({kWindowManagerTool})) GTEST_SKIP() << "openbox is needed";
  StartWindowManager(120);
  const fs::path song = WriteScoreAndTool("repeat");

  test::TProcessResult run;
  std::thread runner([&] {
    run = test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE, song.string()},
                           Environment());
  });
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove - \\[repeat ", 200);
  std::string tools;
  bool movedOnce = false, movedTwice = false;
  if (!frame.empty()) {
    PressKeys(frame, {"alt+F8"});
    tools = screen.WaitForWindow("^User Tools$", 100);
    if (!tools.empty()) {
      PressKeys(tools, {"Return"});
      screen.WaitForNoWindow("^User Tools$");
      PressKeys(frame, {"ctrl+s"});
      movedOnce = WaitForText(song, kMoved);
      PressKeys(frame, {"ctrl+shift+F8"});
      // The tool runs as a child process: its result comes in later, so the score is saved
      // until the file shows it.
      const std::string twice = "|Note|Dur:4th|Pos:2\r\n|Note|Dur:4th|Pos:4\r\n";
      for (int attempt = 0; movedOnce && !movedTwice && attempt < 10; ++attempt) {
        PressKeys(frame, {"ctrl+s"});
        movedTwice = WaitForFileText(
            song, [&](const std::string& text) { return text.find(twice) != std::string::npos; },
            std::chrono::seconds(2));
      }
    }
    QuitFrame(frame);
  }
  runner.join();
  StopWindowManager();
  ASSERT_FALSE(frame.empty()) << "the score was not shown: " << run.err;
  ASSERT_FALSE(tools.empty()) << "no User Tools dialog";
  ASSERT_TRUE(movedOnce) << test::ReadWholeFile(song.string());
  EXPECT_TRUE(movedTwice) << test::ReadWholeFile(song.string());
}

}  // namespace
}  // namespace kvt
