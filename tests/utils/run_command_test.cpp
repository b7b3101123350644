/*
 * Tests RunCommand and RunProgram, which start a child program with one file as its standard input
 * and two files for its output and error output, then report whether it ran to its end and what
 * its exit code was. The fixture gives every test a temporary folder with an empty input file and
 * fixed output and error paths, and Run wraps RunCommand over them. The tests cover how arguments
 * are split without a shell, time limits and the cancel callback, the output size limit, the
 * child's work folder and how the program is found. They also check the fixed texts written to the
 * error file when a run cannot start or is stopped.
 */
#include "utils/run_command.h"

#include "tests/utils/scoped_env.h"
#include "tests/utils/temp_folder.h"
#include "utils/file_utils.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace kvt {
namespace {

class RunCommandTest : public ::testing::Test {
protected:
  // The input file is created empty so that commands which read standard input, such as cat, see
  // an immediate end of data instead of a missing file.
  void SetUp() override {
    ASSERT_TRUE(folder.IsValid());
    input = folder / "in.txt";
    output = folder / "out.txt";
    error = folder / "err.txt";
    TTempFolder::WriteFile(input, "");
  }

  // Without a cancel callback the default time limit applies. exitCode is written through a
  // pointer and stays -1 when no program ran, which several tests check.
  bool Run(const std::string& command, const TCommandCancelCallback& cancel = nullptr,
           int timeoutMs = kRunCommandTimeoutMs) {
    return RunCommand(command, input, output, error, &exitCode, cancel, timeoutMs);
  }
  std::string Output() const { return TTempFolder::ReadFile(output); }
  std::string Errors() const { return TTempFolder::ReadFile(error); }

  TTempFolder folder;
  std::string input, output, error;
  int exitCode = -1;
};

TEST_F(RunCommandTest, CatCopiesInputFileToOutputFile) {
  std::string data;
  // The cast wraps i * 7 through every byte value, zeros included, so 100000 bytes of binary data
  // must come back byte for byte.
  for (int i = 0; i < 100000; ++i) data += static_cast<char>(i * 7);
  TTempFolder::WriteFile(input, data);
  ASSERT_TRUE(Run("cat"));
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(Output(), data);
  EXPECT_EQ(Errors(), "");
}

TEST_F(RunCommandTest, ExitCodeIsReported) {
  ASSERT_TRUE(Run("sh -c \"exit 3\""));
  EXPECT_EQ(exitCode, 3);
}

TEST_F(RunCommandTest, ArgumentsReachTheProgramWithoutAShell) {
  // The command line is split only on spaces and double quotes. "a b" stays one argument, while
  // $HOME, *.txt and >x arrive unchanged, so nothing expands variables or globs or redirects, and
  // no file x appears.
  ASSERT_TRUE(Run("printf \"%s|\" \"a b\" $HOME *.txt >x"));
  EXPECT_EQ(Output(), "a b|$HOME|*.txt|>x|");
  EXPECT_FALSE(FileExists(folder / "x"));
}

TEST_F(RunCommandTest, ErrorOutputGoesToTheErrorFile) {
  ASSERT_TRUE(Run("sh -c \"echo oops >&2; echo fine\""));
  EXPECT_EQ(Errors(), "oops\n");
  EXPECT_EQ(Output(), "fine\n");
}

TEST_F(RunCommandTest, TimeOutKillsTheCommandAndSaysSo) {
  auto start = std::chrono::steady_clock::now();
  // With a 200 ms limit the ten-second sleep must be killed; the five-second bound on the elapsed
  // time shows the run did not wait for the sleep to end.
  EXPECT_FALSE(Run("sh -c \"echo started >&2; sleep 10\"", nullptr, 200));
  auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_LT(elapsed, std::chrono::seconds(5));
  // A timed-out run reports exit code 1, the same as an aborted run or one with too much output.
  EXPECT_EQ(exitCode, 1);
  EXPECT_EQ(Errors(), std::string("started\n") + kRunTimedOutText)
      << "the text follows the command's own error output";
}

// Endless writing stops at the file-size limit, on either file, even for a program that
// ignores the limit's signal; the files stay at the limit (the error file's message after it).
TEST_F(RunCommandTest, WritingPastTheFileLimitKillsTheCommandAndSaysSo) {
  constexpr uint64_t kLimit = 64 * 1024;
  // There are three writers: endless output to the output file, endless output to the error file,
  // and a shell loop that ignores SIGXFSZ. The limit must stop the run even when the signal alone
  // does not end the program.
  for (const char* script : {"yes", "yes >&2", "trap '' XFSZ; while :; do echo kvt; done"}) {
    SCOPED_TRACE(script);
    TRunOptions options;
    options.fileSizeLimit = kLimit;
    // The long time limit keeps a timeout from passing for the size limit, and the 30-second check
    // shows the run was ended by the size limit.
    options.timeoutMs = 60000;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(RunProgram({"sh", "-c", script}, input, output, error, &exitCode, options));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(exitCode, 1);
    EXPECT_LE(Output().size(), kLimit);
    const std::string errors = Errors();
    ASSERT_GE(errors.size(), std::strlen(kRunTooMuchOutputText));
    EXPECT_EQ(errors.substr(errors.size() - std::strlen(kRunTooMuchOutputText)),
              kRunTooMuchOutputText);
    // The error file may hold at most the limit plus the appended message, so the command's own
    // error output never exceeds the limit.
    EXPECT_LE(errors.size(), kLimit + std::strlen(kRunTooMuchOutputText));
  }
}

// The limit is the most the program may write: exactly that much is its right, a byte more on
// either file is too much.
TEST_F(RunCommandTest, TheFileLimitAllowsExactlyTheLimit) {
  constexpr uint64_t kLimit = 4096;
  const struct {
    uint64_t bytes;
    const char* redirect;
    bool allowed;
  } cases[] = {
      {kLimit - 1, "", true}, {kLimit, "", true},          {kLimit + 1, "", false},
      {kLimit, " >&2", true}, {kLimit + 1, " >&2", false}, {2 * kLimit, "", false},
  };
  // The cases sit around 4096: 4095 and 4096 bytes pass, 4097 fails on either file, and 8192
  // fails. head copies zeros, so only the sizes matter.
  for (const auto& c : cases) {
    const std::string script = "head -c " + std::to_string(c.bytes) + " /dev/zero" + c.redirect;
    SCOPED_TRACE(script);
    TRunOptions options;
    options.fileSizeLimit = kLimit;
    EXPECT_EQ(RunProgram({"sh", "-c", script}, input, output, error, &exitCode, options),
              c.allowed);
    EXPECT_EQ(exitCode, c.allowed ? 0 : 1);
    // An empty redirect sends the bytes to the output file and " >&2" sends them to the error
    // file; that file's size must equal the bytes written.
    const uint64_t written = c.redirect[0] == '\0' ? Output().size() : Errors().size();
    if (c.allowed) {
      EXPECT_EQ(written, c.bytes);
    } else {
      EXPECT_LE(Output().size(), kLimit);
      EXPECT_EQ(Errors().substr(Errors().size() - std::strlen(kRunTooMuchOutputText)),
                kRunTooMuchOutputText);
    }
  }
}

TEST_F(RunCommandTest, AnEndedCommandGetsSigtermFirstSoItMayCleanUp) {
  // The shell traps TERM, prints "cleaned" and exits 0. Seeing that text before the timeout text
  // shows the child got SIGTERM before any harder kill, yet the run still counts as failed with
  // exit code 1.
  EXPECT_FALSE(Run("sh -c \"trap 'echo cleaned >&2; exit 0' TERM; sleep 30 & wait\"", nullptr, 200));
  EXPECT_EQ(Errors(), std::string("cleaned\n") + kRunTimedOutText);
  EXPECT_EQ(exitCode, 1);
}

TEST_F(RunCommandTest, TheWorkFolderIsTheChildsAlone) {
  const std::string before = GetCurrentDir();
  TRunOptions options;
  // The child runs in the temporary folder, so pwd prints it. The later GetCurrentDir check shows
  // that the test process's own directory did not change.
  options.workFolder = folder.Path();
  ASSERT_TRUE(RunProgram({"sh", "-c", "pwd; cat"}, input, output, error, &exitCode, options));
  EXPECT_EQ(Output(), folder.Path() + "\n");
  EXPECT_EQ(GetCurrentDir(), before);

  // A work folder that does not exist makes the start fail, leaving kRunStartFailedText alone in
  // the error file.
  options.workFolder = folder / "missing";
  EXPECT_FALSE(RunProgram({"pwd"}, input, output, error, &exitCode, options));
  EXPECT_EQ(Errors(), kRunStartFailedText);
}

TEST_F(RunCommandTest, ProgramsAreFoundAsTheStartFindsThem) {
  TTempFolder::WriteFile(folder / "tool", "#!/bin/sh\n");
  TTempFolder::WriteFile(folder / "plain", "");
  ASSERT_EQ(::chmod((folder / "tool").c_str(), 0700), 0);
  // PATH holds a missing folder, then the temporary folder, and no standard folders, so sh is not
  // found by name while the absolute /bin/sh still is.
  const std::string path = "/nowhere:" + folder.Path();
  TScopedEnv env("PATH", path.c_str());
  EXPECT_EQ(FindProgram("tool"), folder / "tool");
  EXPECT_EQ(FindProgram("plain"), "");  // not executable
  EXPECT_EQ(FindProgram("sh"), "");     // not in this PATH
  EXPECT_EQ(FindProgram("/bin/sh"), "/bin/sh");
  EXPECT_EQ(FindProgram(folder / "plain"), "");
  EXPECT_EQ(FindProgram(""), "");
}

// The program is looked for before the child starts, as the child would have found it: in
// PATH for a bare name, from the work folder for a relative path or PATH entry.
TEST_F(RunCommandTest, TheProgramIsFoundBeforeTheChildStarts) {
  const std::string bin = folder / "bin";
  ASSERT_EQ(::mkdir(bin.c_str(), 0700), 0);
  TTempFolder::WriteFile(bin + "/tool", "#!/bin/sh\necho tool \"$1\"\n");
  TTempFolder::WriteFile(bin + "/plain", "echo plain\n");
  ASSERT_EQ(::chmod((bin + "/tool").c_str(), 0700), 0);
  // The relative entry bin comes first and is resolved against the work folder set below. The
  // original PATH at the end still lets sh be found.
  const std::string path = "bin:/nowhere:" + std::string(std::getenv("PATH"));
  TScopedEnv env("PATH", path.c_str());
  const struct {
    std::vector<std::string> arguments;
    std::string output;  // empty: the start fails
  } cases[] = {
      {{"tool", "a"}, "tool a\n"},  // the relative PATH entry, from the work folder
      {{"./bin/tool", "b"}, "tool b\n"},
      {{bin + "/tool", "c"}, "tool c\n"},
      {{"sh", "-c", "echo sh"}, "sh\n"},  // further on in PATH
      {{"plain"}, ""},                    // not executable
      {{"missing"}, ""},
      {{"bin"}, ""},  // a folder
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    TRunOptions options;
    options.workFolder = folder.Path();
    const bool started = RunProgram(c.arguments, input, output, error, &exitCode, options);
    // Streaming the error file into the failure message shows why a start failed when a case goes
    // wrong.
    EXPECT_EQ(started, !c.output.empty()) << Errors();
    EXPECT_EQ(Output(), c.output);
    if (c.output.empty()) {
      EXPECT_EQ(Errors(), kRunStartFailedText);
    }
  }
}

TEST_F(RunCommandTest, CancelCallbackAbortsTheCommand) {
  int calls = 0;
  int seenProcess = 0;
  // The callback returns true to keep the command running. The third call returns false, so
  // exactly three calls happen before the abort, and each gets the child's process id.
  auto cancel = [&](int processId) {
    seenProcess = processId;
    return ++calls < 3;
  };
  EXPECT_FALSE(Run("sleep 10", cancel));
  EXPECT_EQ(calls, 3);
  EXPECT_GT(seenProcess, 0);
  EXPECT_EQ(exitCode, 1);
  EXPECT_EQ(Errors(), kRunAbortedText);
}

TEST_F(RunCommandTest, CancelCallbackLiftsTheTimeLimit) {
  int calls = 0;
  auto keepGoing = [&](int) {
    ++calls;
    return true;
  };
  // The limit is 10 ms, yet the command sleeps 300 ms and still exits normally with 4, because a
  // cancel callback lifts the time limit. At least three calls show that the callback is polled
  // while the run waits.
  EXPECT_TRUE(Run("sh -c \"sleep 0.3; exit 4\"", keepGoing, 10));
  EXPECT_EQ(exitCode, 4);
  EXPECT_GE(calls, 3);
  EXPECT_EQ(Errors(), "");
}

TEST_F(RunCommandTest, StartFailuresAreWrittenToTheErrorFile) {
  struct Case {
    std::string command, input, output;
    const char* text;
  } cases[] = {
      {"no-such-program-here", input, output, kRunStartFailedText},
      {"   ", input, output, kRunStartFailedText},
      {"cat", folder / "missing.txt", output, kRunInputFailedText},
      {"cat", folder.Path(), output, kRunInputFailedText},
      {"cat", input, folder / "missing/out.txt", kRunOutputFailedText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + " < " + c.input + " > " + c.output);
    // exitCode is reset for each case so that a value left by one case cannot hide that the next
    // case ran nothing.
    exitCode = -1;
    EXPECT_FALSE(RunCommand(c.command, c.input, c.output, error, &exitCode));
    EXPECT_EQ(Errors(), c.text);
    EXPECT_EQ(exitCode, -1) << "no program ran";
  }
}

TEST_F(RunCommandTest, ErrorFileThatCannotBeCreatedStopsAtOnce) {
  // The error file is opened first. When it cannot be created, the run stops before the output
  // file is made, and no message is written because there is no file to hold it.
  EXPECT_FALSE(RunCommand("cat", input, output, folder / "missing/err.txt", &exitCode));
  EXPECT_FALSE(FileExists(output));
  EXPECT_EQ(exitCode, -1);
}

}  // namespace
}  // namespace kvt
