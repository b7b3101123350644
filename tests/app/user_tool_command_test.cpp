// "kvt2 -kvtut": the built program runs user tools on piped score text.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <thread>

#include "notation/files/text/score_text_reader.h"
#include "notation/files/text/score_text_writer.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "scripting/builtin_lua_texts.h"
#include "scripting/tool_error_message.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/temp_folder.h"
#include "tests/utils/virtual_display.h"
#include "utils/flat_ram_stream.h"
#include "utils/text_encoding.h"

namespace kvt {
namespace {

constexpr char kIdentityTool[] =
    "kvtut.setlevel(tonumber(arg[1]) or 2)\n"
    "kvtut.writeline(kvtut.getprop('StartingLine'))\n"
    "for item in kvtut.items() do kvtut.writeline(item) end\n"
    "kvtut.writeline(kvtut.getprop('EndingLine'))\n";

class UserToolCommandTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.IsValid());
    example = TTempFolder::ReadFile(std::string(KVT_EXAMPLES_DIR) + "/example.kvttxt");
    ASSERT_FALSE(example.empty());
    TTempFolder::WriteFile(input, example);
  }

  std::string Tool(const std::string& name, const std::string& text) {
    const std::string path = folder / name;
    TTempFolder::WriteFile(path, text);
    return path;
  }

  test::TProcessResult Run(const std::vector<std::string>& arguments, const std::string& stdinPath,
                           std::vector<std::string> env = {}, const std::string& program = KVT2_EXECUTABLE) {
    std::vector<std::string> argv = {program, "-kvtut"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // A private single-instance folder: a start that falls through to the editor never hands
    // its arguments to an editor running on this machine.
    env.push_back("XDG_CONFIG_HOME=" + folder.Path());
    env.push_back("XDG_RUNTIME_DIR=" + folder.Path());
    bool hasDisplay = false;
    for (const auto& e : env) hasDisplay |= e.rfind("DISPLAY=", 0) == 0;
    if (!hasDisplay) env.insert(env.end(), {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="});
    return test::RunProcess(argv, env, stdinPath);
  }

  // The score text as the writer gives it after reading `text` (empty when it does not read).
  static std::string Canonical(std::string text) {
    TKRVFlatRamStream in(text.data(), static_cast<int>(text.size()), static_cast<int>(text.size()));
    TScoreLoadResult result = ReadScoreText(in, TServices{});
    if (!result.score) return std::string();
    TKRVFlatRamStream out(1 << 16, 1 << 16);
    WriteScoreText(out, *result.score);
    std::string text2(static_cast<size_t>(out.Size()), '\0');
    out.Seek(0);
    out.Read(text2.data(), static_cast<int>(text2.size()));
    return text2;
  }

  TTempFolder folder;
  std::string example;
  std::string input = folder / "in.kvttxt";
};

TEST_F(UserToolCommandTest, IdentityToolGivesBackTheSameScorePlainOrCompressed) {
  const std::string tool = Tool("identity.lua", kIdentityTool);
  const std::string gz = folder / "in.kvttxt.gz";
  ASSERT_EQ(test::RunProcess({"/bin/sh", "-c", "gzip -c '" + input + "' > '" + gz + "'"}).exitCode, 0);
  for (const char* level : {"1", "2"}) {
    const auto plain = Run({tool, level}, input);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(plain.err, "");
    EXPECT_EQ(Canonical(plain.out), Canonical(example)) << "level " << level;
    EXPECT_FALSE(Canonical(example).empty());
    const auto packed = Run({tool, level}, gz);
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    EXPECT_EQ(packed.out, plain.out) << "level " << level;
  }
}

// The status is a whole number from 0 to 255; anything else the editor could not be told
// truly (256 would end as 0), so the run fails and says what the tool set.
TEST_F(UserToolCommandTest, ExitStatusFollowsTheToolAndStaysWithinAByte) {
  struct Case {
    const char* body;
    int exitCode;
    const char* err;
  } cases[] = {
      {"", 0, ""},
      {"kvtut.status = 99", 99, ""},
      {"kvtut.status = 255", 255, ""},
      {"kvtut.status = 4.0", 4, ""},
      {"kvtut.status = '7'", 7, ""},  // a text that reads as a number, as Lua reads it
      {"kvtut.status = nil", 0, ""},  // as never set
      {"kvtut.status = 256", 1, "not 256."},
      {"kvtut.status = -1", 1, "not -1."},
      {"kvtut.status = 0/0", 1, "not "},
      {"kvtut.status = 1/0", 1, "not inf."},
      {"kvtut.status = 1e300", 1, "not 1e+300."},
      {"kvtut.status = 2.5", 1, "not 2.5."},
      {"kvtut.status = 255.5", 1, "not 255.5."},
      {"kvtut.status = 'seven'", 1, "not \"seven\"."},
      {"kvtut.status = true", 1, "not boolean."},
      {"kvtut.status = {}", 1, "not table."},
  };
  for (const Case& c : cases) {
    const auto run = Run({Tool("status.lua", c.body)}, input);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.body << "\n" << run.err;
    if (c.err[0] == '\0') {
      EXPECT_EQ(run.err, "") << c.body;
    } else {
      EXPECT_EQ(run.err.rfind("kvtut.status must be a whole number from 0 to 255, not ", 0), 0u)
          << c.body << "\n"
          << run.err;
      EXPECT_NE(run.err.find(c.err), std::string::npos) << c.body << "\n" << run.err;
    }
  }
  const auto failed = Run({Tool("fail.lua", "error('tool failed')")}, input);
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.err.find("tool failed\n"), std::string::npos) << failed.err;
}

TEST_F(UserToolCommandTest, DamagedOrCutInputIsAFailure) {
  const std::string tool = Tool("identity.lua", kIdentityTool);
  const std::string gz = folder / "in.gz";
  ASSERT_EQ(test::RunProcess({"/bin/sh", "-c", "gzip -c '" + input + "' | head -c 300 > '" + gz + "'"}).exitCode, 0);
  const auto damaged = Run({tool}, gz);
  EXPECT_EQ(damaged.exitCode, 1) << damaged.err;
  const std::string cut = folder / "cut.kvttxt";
  TTempFolder::WriteFile(cut, example.substr(0, example.size() / 2));
  const auto noEnd = Run({tool}, cut);
  EXPECT_EQ(noEnd.exitCode, 1);
  EXPECT_NE(noEnd.err.find("ending line"), std::string::npos) << noEnd.err;
  const std::string empty = folder / "empty.kvttxt";
  TTempFolder::WriteFile(empty, "#/File: x\n");
  const auto noHeader = Run({tool}, empty);
  EXPECT_EQ(noHeader.exitCode, 1);
  EXPECT_NE(noHeader.err.find("kvttxt required header not found"), std::string::npos) << noHeader.err;
}

TEST_F(UserToolCommandTest, OverridesComeFromTheProgramFolderNeverTheCurrentOne) {
  const std::string bin = folder / "bin";
  const std::string cwd = folder / "cwd";
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(cwd);
  const std::string program = bin + "/kvt2";
  std::filesystem::copy_file(KVT2_EXECUTABLE, program);
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  const std::string builtin(FindBuiltinLuaText("kvttxt.lua"));
  const std::string tool = Tool("origin.lua", "kvtut.writeline(tostring(kvtut.origin))");
  TTempFolder::WriteFile(cwd + "/kvttxt.lua", "kvttxt = {origin = 'current'}");
  TTempFolder::WriteFile(cwd + "/kvtut_sandbox.lua", "os.exit(42)");

  const auto saved = std::filesystem::current_path();
  std::filesystem::current_path(cwd);
  const auto builtinRun = Run({tool}, input, {}, program);
  TTempFolder::WriteFile(bin + "/kvttxt.lua", builtin + "\nkvttxt.origin = 'program'\n");
  const auto overridden = Run({tool}, input, {}, program);
  std::filesystem::current_path(saved);

  EXPECT_EQ(builtinRun.exitCode, 0) << builtinRun.err;
  EXPECT_EQ(builtinRun.out, "nil\n");
  EXPECT_EQ(overridden.exitCode, 0) << overridden.err;
  EXPECT_EQ(overridden.out, "program\n");
}

// A display setting that names an X server nobody runs: no socket of that number, in the
// file system or the abstract namespace.
std::string UnreachableDisplaySetting() {
  const std::string sockets = TTempFolder::ReadFile("/proc/net/unix");
  for (int number = 99;; ++number) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    if (!std::filesystem::exists(socket) && sockets.find(socket + "\n") == std::string::npos)
      return "DISPLAY=:" + std::to_string(number);
  }
}

// Without a display, or with one that does not answer, each box answers as headless: a tool
// that asks is cancelled, a tool past its deadline is ended; never a crash.
TEST_F(UserToolCommandTest, DialogsWithoutADisplayAreCancelled) {
  const std::string unreachable = UnreachableDisplaySetting();
  struct Case {
    std::string body;
    std::vector<std::string> env;
    const char* message;
  } cases[] = {
      {"kvtut.msgbox('Continue?')", {}, "Aborted by user request."},
      {"kvtut.askbox('Continue?')", {}, "Aborted by user request."},
      {"kvtut.prompt('Name', '*', 'x')", {}, "Aborted by user request."},
      {"kvtut.msgbox('Continue?')",
       {"DISPLAY=:1", "KVT_NONINTERACTIVE=1"},
       "Aborted by user request."},
      {"kvtut.msgbox('Continue?')", {unreachable}, "Aborted by user request."},
      {"kvtut.prompt('Name', '*', 'x')",
       {unreachable, "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="},
       "Aborted by user request."},
      // The deadline's question, asked after 10 s of script time.
      {"while true do end", {unreachable}, "Execution limits exceeded."},
  };
  // Side by side: the deadline's case takes its 10 s once.
  std::vector<std::future<test::TProcessResult>> runs;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string tool = Tool("box" + std::to_string(i) + ".lua", cases[i].body);
    runs.push_back(std::async(std::launch::async,
                              [this, tool, &c = cases[i]] { return Run({tool}, input, c.env); }));
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto run = runs[i].get();
    EXPECT_EQ(run.signal, 0) << cases[i].body << ": " << run.err;
    EXPECT_EQ(run.exitCode, 1) << cases[i].body << ": " << run.err;
    EXPECT_NE(run.err.find(cases[i].message), std::string::npos)
        << cases[i].body << ": " << run.err;
  }
}

TEST_F(UserToolCommandTest, ArgumentsReachTheToolAndAMissingScriptIsNoTool) {
  const auto run = Run({Tool("args.lua", "kvtut.writeline(arg[0]:match('[^/]*$'), ' ', #arg, ' ', arg[1], ' ', arg[2])"), "one", "two words"}, input);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "args.lua 2 one two words\n");
  // "-kvtut" with nothing (or nothing usable) after it: the normal start.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {""}}) {
    const auto plain = Run(arguments, input);
    EXPECT_NE(plain.err.find("usage"), std::string::npos) << plain.err;
  }
}

// kvtut.stderr writes and flushes, and nothing else: reading it would wait on a terminal or a
// pipe, seeking it would write over the user's error file.
TEST_F(UserToolCommandTest, TheToolsErrorStreamOnlyWrites) {
  struct Case {
    const char* body;
    int exitCode;
    const char* errStart;  // what the error file starts with
    const char* message;   // then somewhere after it
  } cases[] = {
      {"kvtut.stderr:write('one ', 2, '\\n'):write('three\\n') assert(kvtut.stderr:flush())", 0,
       "one 2\nthree\n", ""},
      {"kvtut.stderr:write('first\\n') kvtut.stderr:seek('set', 0) kvtut.stderr:write('X')", 1,
       "first\n", "attempt to call method 'seek'"},
      {"local all = kvtut.stderr:read('*a')", 1, "", "attempt to call method 'read'"},
      {"for line in kvtut.stderr:lines() do end", 1, "", "attempt to call method 'lines'"},
      {"kvtut.stderr:setvbuf('no')", 1, "", "attempt to call method 'setvbuf'"},
      {"kvtut.stderr:close() kvtut.warn('gone')", 1, "", "attempt to call method 'close'"},
      {"kvtut.stderr.write('x')", 1, "", ":1: call kvtut.stderr:write with a colon"},
  };
  for (const Case& c : cases) {
    const std::string tool = Tool("stream.lua", c.body);
    const auto run = Run({tool}, input);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.body << "\n" << run.err;
    EXPECT_EQ(run.err.substr(0, std::strlen(c.errStart)), c.errStart) << c.body << "\n" << run.err;
    EXPECT_NE(run.err.find(c.message, std::strlen(c.errStart)), std::string::npos) << c.body << "\n"
                                                                                   << run.err;
  }
}

// A message names the tool's own file and line, or none: never a line of the runtime's
// scripts that raised it on the tool's behalf.
TEST_F(UserToolCommandTest, MessagesNameTheToolsLineNeverTheRuntimes) {
  const std::string tool = folder / "named.lua";
  struct Case {
    std::string body;
    std::string err;
  } cases[] = {
      {"kvtut.writeline('a')\nlocal x = = 1", tool + ":2: unexpected symbol near '='\n"},
      {"kvtut.writeline('a')\nkvtut.run()",
       tool + ":2: kvtut.run has started the tool already; it runs no other script\n"},
      {"local function f()\n  kvtut.run('" + tool + "')\nend\nf()",
       tool + ":2: kvtut.run has started the tool already; it runs no other script\n"},
      {"kvtut.writeline({WriteUsing = 1})",
       tool + ":1: attempt to call method 'WriteUsing' (a number value)\n"},
      // The tool's own place stays as it is.
      {"\nerror('mine')", tool + ":2: mine\n"},
      {"error('no place', 0)", "no place\n"},
  };
  for (const Case& c : cases) {
    TTempFolder::WriteFile(tool, c.body);
    const auto run = Run({tool}, input);
    EXPECT_EQ(run.exitCode, 1) << c.body;
    EXPECT_EQ(run.err, c.err) << c.body;
  }
}

// A message of hundreds of megabytes reaches the user as its first few kilobytes, cut on a
// character boundary.
TEST_F(UserToolCommandTest, AHugeErrorMessageIsCutShort) {
  for (const char* piece : {"E", "\xC3\xA9", "\xE2\x82\xAC"}) {
    const std::string body = "error(string.rep('" + std::string(piece) + "', 2^24), 0)";
    const auto run = Run({Tool("huge.lua", body)}, input);
    EXPECT_EQ(run.exitCode, 1) << piece;
    ASSERT_GE(run.err.size(), 5u) << piece;
    EXPECT_LE(run.err.size(), kMaxToolErrorBytes + 4) << piece;
    EXPECT_EQ(run.err.substr(run.err.size() - 4), "...\n") << piece;
    const std::string kept = run.err.substr(0, run.err.size() - 4);
    EXPECT_EQ(Utf8CompleteLength(kept), kept.size()) << piece;
    EXPECT_GT(kept.size(), kMaxToolErrorBytes - 4) << piece;
  }
}

// A tool path that names a folder is a tool that cannot be read, said as such.
TEST_F(UserToolCommandTest, AFolderAsTheToolIsReportedAsUnreadable) {
  const auto run = Run({folder.Path()}, input);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "The tool \"" + folder.Path() + "\" cannot be read: it is a folder.\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(UserToolCommandTest, AByteOrderMarkAndAFirstHashLineAreSkippedAsTheInterpreterDoes) {
  struct Case {
    std::string text;
    int exitCode;
    const char* out;  // or, for a failure, a piece of the message
  } cases[] = {
      {"\xEF\xBB\xBFkvtut.writeline('bom')", 0, "bom\n"},
      {"#!/usr/bin/env lua\nkvtut.writeline('hash')", 0, "hash\n"},
      {"\xEF\xBB\xBF#!/usr/bin/lua5.2\r\nkvtut.writeline('both')", 0, "both\n"},
      {"#", 0, ""},
      // The skipped line still counts: the error is on line 2.
      {"#!/usr/bin/lua\nerror('where')", 1, ":2: where"},
      // Only at the very start.
      {"kvtut.writeline(1)\n#!/usr/bin/lua", 1, "unexpected symbol"},
  };
  for (const Case& c : cases) {
    const auto run = Run({Tool("start.lua", c.text)}, input);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.text << "\n" << run.err;
    if (c.exitCode == 0) {
      EXPECT_EQ(run.out, c.out) << c.text;
    } else {
      EXPECT_NE(run.err.find(c.out), std::string::npos) << c.text << "\n" << run.err;
    }
  }
}

TEST_F(UserToolCommandTest, AZeroByteInAnInputLineIsDataNotALineEnd) {
  static const char kZeroClip[] =
      "!TarlowmedeVezerozaClip(2.75,Single)\n"
      "|Text|Text:\"a\0b\"|Font:StaffItalic\n"
      "|Bar\n"
      "!TarlowmedeVezerozaClip-End\n";
  const std::string zeroText = folder / "zero.kvttxt";
  TTempFolder::WriteFile(zeroText, std::string(kZeroClip, sizeof kZeroClip - 1));
  const std::string tool =
      Tool("raw.lua", "kvtut.setlevel(0)\nfor line in kvtut.items() do kvtut.writeline((line:gsub('\\0', '<0>'))) end");
  const auto run = Run({tool}, zeroText);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "|Text|Text:\"a<0>b\"|Font:StaffItalic\n|Bar\n");
}

// The reader of the output goes away early: the tool ends with status 1 and says why, where a
// signal used to end it without a word.
TEST_F(UserToolCommandTest, OutputThatCannotBeWrittenEndsTheToolWithAMessage) {
  struct Case {
    const char* name;
    const char* body;
  } cases[] = {
      {"writeline", "for i = 1, 200000 do kvtut.writeline(('x'):rep(99)) end"},
      {"write", "for i = 1, 200000 do kvtut.write(('x'):rep(99), '\\n') end"},
      {"print", "for i = 1, 200000 do print(('x'):rep(99)) end"},
  };
  for (const Case& c : cases) {
    const std::string tool = Tool(std::string(c.name) + ".lua", c.body);
    const auto run = test::RunProcess(
        {"/bin/bash", "-c", "set -o pipefail; \"$0\" -kvtut \"$1\" < \"$2\" | head -c 10 > /dev/null", KVT2_EXECUTABLE,
         tool, input},
        {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "XDG_CONFIG_HOME=" + folder.Path(),
         "XDG_RUNTIME_DIR=" + folder.Path()});
    EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.err;
    EXPECT_NE(run.err.find("could not be written"), std::string::npos) << c.name << "\n" << run.err;
  }
}

// A prompt answered through a real display: Xvfb, and xdotool typing into the dialog.
TEST_F(UserToolCommandTest, PromptUnderAVirtualDisplay) {
  if (!test::TVirtualDisplay::IsAvailable()) GTEST_SKIP() << "Xvfb and xdotool are needed";
  test::TVirtualDisplay screen;
  ASSERT_TRUE(screen.Start()) << "Xvfb did not start";

  const std::string tool = Tool("prompt.lua", "kvtut.writeline(kvtut.prompt('Your name', '*', 'abc'))");
  test::TProcessResult run;
  std::thread runner([&] { run = Run({tool}, input, {screen.DisplaySetting(), "QT_QPA_PLATFORM=xcb"}); });
  const std::string window = screen.WaitForWindow("User Prompt", 200);
  if (!window.empty()) {
    screen.Xdotool({"windowfocus", "--sync", window});
    // The program reads the keys in order after the focus event: none goes elsewhere.
    EXPECT_TRUE(screen.WaitForFocus(window)) << "the prompt did not take the focus";
    screen.Xdotool({"type", "--delay", "20", "def"});
    screen.Xdotool({"key", "Return"});
  }
  runner.join();
  ASSERT_FALSE(window.empty()) << "no prompt window appeared: " << run.err;
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The default answer comes up selected: what the user types replaces it.
  EXPECT_EQ(run.out, "def\n");
}

}  // namespace
}  // namespace kvt
