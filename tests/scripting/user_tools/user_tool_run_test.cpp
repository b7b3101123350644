/*
 * Runs real child processes through RunUserTool to check the whole round trip. The score or a
 * staff clip is written as input text, and the command runs in the work folder. Output and error
 * output are captured, and ReadToolScore or ReadToolClip parse the output back. The fixture loads
 * the example score and, after each test, requires the temp folder to be empty. Other tests cover
 * time-outs, cancel, output caps, interpreter choice, refusal of foreign programs and
 * ResolveToolProgram's Lua route.
 */
#include "scripting/user_tools/user_tool_run.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "notation/files/text/score_text_file.h"
#include "notation/files/text/score_text_writer.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "scripting/user_tools/user_tool_value.h"
#include "tests/utils/temp_folder.h"
#include "utils/file_utils.h"
#include "utils/flat_ram_stream.h"

namespace kvt {
namespace {

// Writes the score in its text form and reads it back from position 0, so two scores compare as
// plain strings.
std::string ScoreText(const TMusicScore& score) {
  TKRVFlatRamStream out(1 << 16, 1 << 16);
  WriteScoreText(out, score);
  std::string text(static_cast<size_t>(out.Size()), '\0');
  out.Seek(0);
  out.Read(text.data(), static_cast<int>(text.size()));
  return text;
}

// Whether the process still runs (a zombie has ended).
bool IsRunning(int pid) {
  // The state letter is read two characters after the last ')', because the command name in
  // parentheses may itself hold spaces or ')'. For "123 (sleep) S ..." that letter is 'S'. An
  // unreadable file means the process is gone and counts as not running.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// Each test gets a fresh work folder, a fresh temp folder for the run's files, and the example
// score.
class UserToolRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.IsValid());
    ASSERT_TRUE(temp.IsValid());
    setup.workFolder = folder.Path();
    setup.tempFolder = temp.Path();
    TScoreLoadResult loaded =
        LoadTextScoreFile(std::string(KVT_SOURCE_DIR) + "/examples/example.kvttxt", TServices{});
    ASSERT_TRUE(loaded.score);
    score = std::move(loaded.score);
  }
  void TearDown() override {
    // Every run removes its three files.
    EXPECT_TRUE(std::filesystem::is_empty(temp.Path()));
  }

  // No answers are filled, so any prompt placeholder stays literal. The input is the score's file
  // text.
  TToolRunResult Run(const std::string& command, int flags,
                     const TCommandCancelCallback& cancel = nullptr) {
    return RunUserTool(FillToolPrompts(command, {}), flags, FileText(flags), setup, cancel);
  }
  TToolInputWriter FileText(int flags) {
    return [this, flags](TKRVStream& s) {
      // The last argument is true only when the flags ask for a returned file. This adds the
      // ReturnFormat header that the cat test expects.
      return WriteToolFileText(s, *score, "/songs/a.kvttxt", true, (flags & kToolReturnsFile) != 0);
    };
  }

  TTempFolder folder, temp;
  TToolRunSetup setup;
  std::unique_ptr<TMusicScore> score;
};

TEST_F(UserToolRunTest, CatToolGivesBackTheSameScorePlainOrCompressed) {
  // cat echoes its input, so the output must read back as the same score, both in plain text and
  // when compressed.
  for (int flags : {kToolReturnsFile | kToolFileText, kToolReturnsFile | kToolCompress}) {
    SCOPED_TRACE(flags);
    const TToolRunResult result = Run("cat", flags);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    // An rfind from position 0 is a starts-with check on the input sent to the tool.
    EXPECT_EQ(result.input.rfind("#/File:\t/songs/a.kvttxt\r\n#/SavePending:\tY\r\n"
                                 "#/ReturnFormat:\tFileText\r\n",
                                 0),
              0u);
    std::string reason;
    std::unique_ptr<TMusicScore> back = ReadToolScore(result, TServices{}, reason);
    ASSERT_TRUE(back) << reason;
    EXPECT_EQ(ScoreText(*back), ScoreText(*score));
  }
}

TEST_F(UserToolRunTest, CatToolGivesBackTheClip) {
  TMusicStaff& staff = *score->GetStaff(0);
  // Copies items 2 to last, capped at 12. The clip read back holds those last − 1 items plus two
  // more, e.g. 11 items and a count of 13 when last is 12.
  const int last = std::min(staff.GetItemCount() - 1, 12);
  const TToolRunResult result = RunUserTool(
      FillToolPrompts("cat", {}), 0,
      [&](TKRVStream& s) { return WriteToolClipText(s, staff, 2, last); }, setup, nullptr);
  EXPECT_EQ(result.input.rfind("!TarlowmedeRazadoveClip(", 0), 0u);
  std::string reason;
  std::unique_ptr<TMusicStaff> clip = ReadToolClip(result, score.get(), TServices{}, reason);
  ASSERT_TRUE(clip) << reason;
  EXPECT_EQ(clip->GetItemCount() - 2, last - 1);
}

// Three routes are tested: an explicit interpreter, a non-executable script with a "#!" line, and
// a script without one run by its extension. With kToolReturnsFile each must echo the score
// unchanged.
TEST_F(UserToolRunTest, LuaToolsRunThroughTheirInterpreter) {
  TTempFolder::WriteFile(folder / "copy.lua",
                         "for line in io.lines() do io.write(line, '\\n') end\n");
  TTempFolder::WriteFile(folder / "copy.sh", "#!/bin/sh\ncat\n");  // not executable: its #! line
  TTempFolder::WriteFile(folder / "plain.sh", "cat\n");            // no #!: by extension
  for (const char* command : {"lua5.2 copy.lua", "copy.sh", "plain.sh"}) {
    SCOPED_TRACE(command);
    const TToolRunResult result = Run(command, kToolReturnsFile);
    EXPECT_EQ(result.status, 0) << result.errors;
    std::string reason;
    std::unique_ptr<TMusicScore> back = ReadToolScore(result, TServices{}, reason);
    ASSERT_TRUE(back) << reason;
    EXPECT_EQ(ScoreText(*back), ScoreText(*score));
  }
}

TEST_F(UserToolRunTest, SleepingToolIsEndedWithItsChild) {
  // The shell writes its background child's pid to the error output before waiting. The 300 ms
  // time-out must end both, well within 5 s.
  setup.timeoutMs = 300;
  const auto start = std::chrono::steady_clock::now();
  // The shell reports its background child, then waits for it.
  const TToolRunResult result = Run("sh -c \"sleep 30 & echo $! >&2; wait\"", 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(result.status, 1);
  EXPECT_FALSE(result.cancelled);
  EXPECT_NE(result.errors.find(kRunTimedOutText), std::string::npos);
  // The error text starts with the pid, so atoi reads it before the time-out message.
  const int child = std::atoi(result.errors.c_str());
  ASSERT_GT(child, 0);
  // Allows up to about a second for the child to disappear after the run returns.
  for (int i = 0; i < 100 && IsRunning(child); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(IsRunning(child));
}

TEST_F(UserToolRunTest, CancelEndsTheToolAndSaysSo) {
  int calls = 0;
  // The callback answers true twice and false on the third call, and that false answer ends the
  // run as cancelled.
  const TToolRunResult result =
      Run("sleep 30", kToolLongTask, [&](int) { return ++calls < 3; });
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors, kRunAbortedText);
}

TEST_F(UserToolRunTest, StatusAndErrorOutputAreKept) {
  // A non-zero status is returned as is, and standard output and error output are kept apart.
  const TToolRunResult result = Run("sh -c \"echo report; echo careful >&2; exit 99\"", 0);
  EXPECT_EQ(result.status, 99);
  EXPECT_EQ(result.output, "report\n");
  EXPECT_EQ(result.errors, "careful\n");
}

TEST_F(UserToolRunTest, HugeOutputIsCutAtTheCapAndNotUsed) {
  // The tool writes 200 MiB of zeros. Only kToolOutputCap bytes are kept, the errors gain a note,
  // and outputFault becomes the reason both readers refuse.
  const TToolRunResult result = Run("head -c 209715200 /dev/zero", kToolReturnsFile);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.outputCut);
  EXPECT_EQ(result.output.size(), kToolOutputCap);
  EXPECT_NE(result.errors.find("larger than 64 MB"), std::string::npos) << result.errors;
  std::string reason;
  EXPECT_FALSE(ReadToolScore(result, TServices{}, reason));
  EXPECT_EQ(reason, result.outputFault);
  EXPECT_FALSE(ReadToolClip(result, score.get(), TServices{}, reason));
}

// A tool that writes without end, on its output or its error, is stopped at the file limit
// long before its time is up, and its output is not used. The limit holds before the tool
// runs, so neither file grows a byte past it, even when the tool ignores the signal.
TEST_F(UserToolRunTest, EndlessOutputIsStoppedAtTheFileLimit) {
  // A 1 MiB cap with a 60 s time-out, so only the cap can stop these tools. The third command
  // ignores SIGXFSZ, the signal for passing a file size limit, and must still be stopped.
  setup.fileCap = uint64_t{1} << 20;
  setup.timeoutMs = 60000;
  for (const char* command :
       {"yes kvt", "sh -c \"yes kvt >&2\"", "sh -c \"trap '' XFSZ; while :; do echo kvt; done\""}) {
    SCOPED_TRACE(command);
    const auto start = std::chrono::steady_clock::now();
    const TToolRunResult result = Run(command, kToolReturnsFile);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.outputFault,
              "The tool wrote more than 1 MB, so it was stopped; its output is not used.");
    EXPECT_LE(result.output.size(), setup.fileCap);
    // What the tool wrote on its error, then the line that says why it was stopped.
    EXPECT_LE(result.errors.size(), setup.fileCap + 1 + result.outputFault.size());
    EXPECT_NE(result.errors.find(result.outputFault), std::string::npos);
    std::string reason;
    EXPECT_FALSE(ReadToolScore(result, TServices{}, reason));
    EXPECT_EQ(reason, result.outputFault);
  }
}

// Text that is not a score, and empty output from reading a missing file, give kToolNotScoreText.
// A score or gzip stream that is cut short gives kToolDamagedText.
TEST_F(UserToolRunTest, BadOutputGivesAReason) {
  struct Case {
    const char* command;
    const char* reason;
  } cases[] = {
      {"echo not a score", kToolNotScoreText},
      {"head -c 300 /songs/none", kToolNotScoreText},
      // A score cut before its end line.
      {"head -n 12", kToolDamagedText},
      // gzip data that breaks off.
      {"sh -c \"gzip -c | head -c 200\"", kToolDamagedText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const TToolRunResult result = Run(c.command, kToolReturnsFile);
    std::string reason;
    EXPECT_FALSE(ReadToolScore(result, TServices{}, reason));
    EXPECT_EQ(reason, c.reason);
  }
}

TEST_F(UserToolRunTest, AnswersReachTheToolAsTyped) {
  // The answers hold spaces, a semicolon, quotes, $HOME and "*". printf repeats "%s|" for each
  // argument, so the output shows them unchanged. No "x" is created, because nothing passes
  // through a shell.
  const TToolPromptScan scan =
      ScanToolPrompts("printf %s| <PROMPT:A=*> \"-<PROMPT:B=*>-\"", TToolPromptMemory());
  const TToolRunResult result =
      RunUserTool(FillToolPrompts(scan.command, {"a b; rm x", "\"$HOME\" *"}), 0, FileText(0),
                  setup, nullptr);
  EXPECT_EQ(result.output, "a b; rm x|-\"$HOME\" *-|");
  EXPECT_FALSE(FileExists(folder / "x"));
}

// The tool sees the work folder as its current folder, and the caller's current folder is
// unchanged afterwards.
TEST_F(UserToolRunTest, ToolRunsInTheWorkFolderOnly) {
  const std::string before = GetCurrentDir();
  const TToolRunResult result = Run("pwd", 0);
  EXPECT_EQ(result.output, folder.Path() + "\n");
  EXPECT_EQ(GetCurrentDir(), before);
}

TEST_F(UserToolRunTest, ProgramsOfAnotherSystemAreRefused) {
  // ".exe", ".VBS" in any letter case and ".wsf" commands are refused with status 1 before
  // running.
  for (const char* command : {"php/php.exe kvt2_addon.php", "\"My Tool.VBS\"", "x.wsf"}) {
    SCOPED_TRACE(command);
    const TToolRunResult result = Run(command, 0);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("cannot run here"), std::string::npos);
  }
}

TEST_F(UserToolRunTest, StartFailuresAndInputFailuresAreReported) {
  // A program that cannot start gives status 1 and kRunStartFailedText. An input writer that
  // returns false sets inputFailed.
  const TToolRunResult missing = Run("no-such-tool-here", 0);
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.errors, kRunStartFailedText);

  const TToolRunResult broken = RunUserTool(
      FillToolPrompts("cat", {}), 0, [](TKRVStream&) { return false; }, setup, nullptr);
  EXPECT_TRUE(broken.inputFailed);
  EXPECT_EQ(broken.errors, kToolInputFailedText);
}

TEST(UserToolProgramTest, LuaToolsRunThroughTheProgram) {
  TToolRunSetup setup;
  setup.programFile = "/opt/kvt2/bin/kvt2";
  std::string refusal;
  // A ".LUA" script, matched without regard to case, is run by the program with "-kvtut" before
  // the script and its arguments. Other commands pass through unchanged.
  EXPECT_EQ(ResolveToolProgram({"AutoUserTools/Up.LUA", "2"}, setup, refusal),
            (std::vector<std::string>{"/opt/kvt2/bin/kvt2", "-kvtut", "AutoUserTools/Up.LUA", "2"}));
  EXPECT_EQ(ResolveToolProgram({"sort", "-r"}, setup, refusal),
            (std::vector<std::string>{"sort", "-r"}));
}

}  // namespace
}  // namespace kvt
