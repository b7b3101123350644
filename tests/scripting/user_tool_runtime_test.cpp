// The user-tool runtime in process: the limits that end a tool whatever the tool catches,
// waiting on its input included. A run that could hang goes into a child process with an
// alarm, so a fault fails the test instead of stopping it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "scripting/user_tool_runtime.h"
#include "tests/utils/temp_folder.h"

namespace kvt {
namespace {

constexpr char kRuntimeTestClip[] =
    "!TarlowmedeVezerozaClip(2.75,Single)\n|Bar\n!TarlowmedeVezerozaClip-End\n";

struct TToolChildResult {
  int status = -1;  // the exit status, or -1 when the child did not exit by itself
  int signal = 0;
  std::string errors;
};

// Runs the tool in a child process that the alarm ends after alarmSeconds; the tool's errors
// come back through a file.
TToolChildResult RunToolInChild(TUserToolRun run, unsigned alarmSeconds) {
  TToolChildResult result;
  std::FILE* errors = std::tmpfile();
  if (errors == nullptr) return result;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(alarmSeconds);
    run.errorOut = errors;
    std::fflush(errors);
    ::_exit(RunUserToolRuntime(run));
  }
  int status = 0;
  while (pid > 0 && ::waitpid(pid, &status, 0) < 0) {
  }
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  std::rewind(errors);
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, errors)) > 0;)
    result.errors.append(buffer, n);
  std::fclose(errors);
  return result;
}

class UserToolRuntimeTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.IsValid());
    TTempFolder::WriteFile(clipPath, kRuntimeTestClip);
  }

  TUserToolRun Tool(const std::string& body) {
    TTempFolder::WriteFile(toolPath, body);
    TUserToolRun run;
    run.scriptPath = toolPath;
    return run;
  }

  TTempFolder folder;
  std::string clipPath = folder / "in.kvttxt";
  std::string toolPath = folder / "tool.lua";
};

// An endless stream of zero bytes: the line bound (the room of the state) or the deadline ends
// the tool. The writer gives up after a few seconds, so a reader that neither bound stops still
// comes back, with the wrong message.
TEST_F(UserToolRuntimeTest, EndlessZeroBytesMeetTheLineBoundOrTheDeadline) {
  struct Case {
    size_t memoryCap;
    int64_t questionMilliseconds;
    int pauseMicroseconds;  // between writes of 4 KiB
    const char* message;
  } cases[] = {
      {size_t{8} << 20, 60000, 0, "an input line is too long"},
      {size_t{1} << 30, 200, 1000, "Execution limits exceeded."},
  };
  for (const Case& c : cases) {
    int sockets[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    // The writer is a process, not a thread: the tool's child is forked next, and a fork while
    // another thread runs may leave the child's allocator locked (seen under the sanitizers).
    const std::string zeros(4096, '\0');
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      ::close(sockets[0]);
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(4);
      while (std::chrono::steady_clock::now() < giveUp) {
        if (::send(sockets[1], zeros.data(), zeros.size(), MSG_NOSIGNAL) < 0) break;
        if (c.pauseMicroseconds > 0) ::usleep(static_cast<useconds_t>(c.pauseMicroseconds));
      }
      ::_exit(0);
    }
    ::close(sockets[1]);
    TUserToolRun run = Tool("kvtut.writeline('never')");
    run.inputFd = sockets[0];
    run.memoryCap = c.memoryCap;
    run.questionMilliseconds = c.questionMilliseconds;
    const auto started = std::chrono::steady_clock::now();
    const TToolChildResult result = RunToolInChild(run, 10);
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ::shutdown(sockets[0], SHUT_RDWR);
    ::kill(writer, SIGTERM);
    ::waitpid(writer, nullptr, 0);
    ::close(sockets[0]);
    EXPECT_EQ(result.status, 1) << c.message;
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    EXPECT_LT(seconds, 3.0) << c.message;
  }
}

// Standard input that stays open and says nothing (or stops half-way through a line) is waited
// for under the deadline, as reading is.
TEST_F(UserToolRuntimeTest, SilentOpenInputMeetsTheDeadline) {
  for (const std::string& sent : {std::string(), std::string("#/File: x\n#/SavePending: N")}) {
    int sockets[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    ASSERT_EQ(::send(sockets[1], sent.data(), sent.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(sent.size()));
    TUserToolRun run = Tool("kvtut.writeline('never')");
    run.inputFd = sockets[0];
    run.questionMilliseconds = 200;
    const auto started = std::chrono::steady_clock::now();
    const TToolChildResult result = RunToolInChild(run, 10);
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ::close(sockets[0]);
    ::close(sockets[1]);
    EXPECT_EQ(result.status, 1) << sent;
    EXPECT_NE(result.errors.find("Execution limits exceeded."), std::string::npos) << result.errors;
    EXPECT_LT(seconds, 3.0) << sent;
  }
}

// Tools that catch the end of their own run, or hide endless work where no check runs: each
// still ends, with the limit's message.
TEST_F(UserToolRuntimeTest, TheLimitsEndAToolWhateverItCatches) {
  // The memory cases get a long time limit, so that a slow machine reaches the memory limit
  // first; the others end at once or by the time limit, which leaves the built-in chunks time
  // to set up first even under the sanitizers on a loaded machine (the allocator looks at the
  // deadline during that set-up too).
  constexpr int64_t kShort = 1000;
  constexpr int64_t kLong = 10000;
  struct Case {
    const char* body;
    const char* message;
    int64_t milliseconds = kShort;
  } cases[] = {
      {"while true do pcall(function() while true do end end) end", "Execution limits exceeded."},
      {"local function f() while true do pcall(f) end end f()", "Execution limits exceeded."},
      {"while true do pcall(function() local t = {} while true do t[#t + 1] = {} end end) end",
       "Memory usage limit exceeded.", kLong},
      {"while true do pcall(string.rep, 'x', 2^26) end", "Memory usage limit exceeded.", kLong},
      {"setmetatable({}, {__gc = function() while true do end end})",
       "__gc metamethods are not allowed"},
      {"kvtItem.__gc = function() while true do end end kvtItem.new('|Bar', 2)",
       "__gc metamethods are not allowed"},
      // A finalizer that is there already cannot be changed either.
      {"getmetatable(kvtut.stderr).__gc = function() while true do end end", "attempt to index"},
  };
  for (const Case& c : cases) {
    TUserToolRun run = Tool(c.body);
    const int fd = ::open(clipPath.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    run.inputFd = fd;
    run.memoryCap = size_t{32} << 20;
    run.questionMilliseconds = c.milliseconds;
    const TToolChildResult result = RunToolInChild(run, 20);
    ::close(fd);
    EXPECT_EQ(result.status, 1) << c.body << "\n" << result.errors;
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << c.body << "\n" << result.errors;
  }
}

// Work that the count hook cannot stop in time (one operation copying hundreds of megabytes,
// a library call, a loop inside the built-in scripts) still ends at the deadline, and the
// message names the tool's own line, or no place at all: never the runtime's scripts.
TEST_F(UserToolRuntimeTest, TheDeadlineEndsEveryLongOperationAndNamesTheToolsLine) {
  struct Case {
    const char* body;
    const char* place;  // the line the message names; null: the tool's line or none
  } cases[] = {
      {"while true do end", "tool.lua:1: "},
      {"local function spin()\n  while true do end\nend\nspin()", "tool.lua:2: "},
      {"local s = 'x' while true do s = s .. s end", nullptr},
      {"local s = string.rep('x', 2^24)\nwhile true do local t = s .. s .. s .. s end", nullptr},
      {"local t = {} for i = 1, 2^16 do t[i] = ('x'):rep(64) end\n"
       "while true do local s = table.concat(t) s = s:upper():lower():reverse() end",
       nullptr},
      {"local t = {} for i = 1, 2^14 do t[i] = i end\n"
       "while true do table.sort(t, function(a, b) return a > b end) end",
       nullptr},
      // The loop runs mostly inside kvtut.lua.
      {"local item = kvtItem.new('|Note|Dur:4th|Pos:1', 2)\n"
       "while true do kvtut.getprop('Mode') local text = tostring(item) end",
       "tool.lua:2: "},
      {"while true do pcall(function() local s = 'x' while true do s = s .. s end end) end",
       nullptr},
  };
  for (const Case& c : cases) {
    TUserToolRun run = Tool(c.body);
    const int fd = ::open(clipPath.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    run.inputFd = fd;
    // Long enough that the built-in chunks have set up before it, even under the sanitizers
    // on a loaded machine; short enough that the doubling cannot reach the memory cap first.
    run.questionMilliseconds = 1000;
    const auto started = std::chrono::steady_clock::now();
    const TToolChildResult result = RunToolInChild(run, 30);
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ::close(fd);
    EXPECT_EQ(result.status, 1) << c.body << "\n" << result.errors;
    const size_t at = result.errors.find("Execution limits exceeded.");
    ASSERT_NE(at, std::string::npos) << c.body << "\n" << result.errors;
    const std::string place = result.errors.substr(0, at);
    if (c.place != nullptr) {
      EXPECT_EQ(place.substr(place.size() - std::min(place.size(), std::strlen(c.place))), c.place)
          << c.body << "\n"
          << result.errors;
    } else if (!place.empty()) {
      EXPECT_NE(place.find("tool.lua:"), std::string::npos) << c.body << "\n" << result.errors;
    }
    EXPECT_EQ(result.errors.find("kvtut"), std::string::npos) << c.body << "\n" << result.errors;
    EXPECT_LT(seconds, 8.0) << c.body;
  }
}

TEST_F(UserToolRuntimeTest, OrdinaryErrorsAreStillCaught) {
  TUserToolRun run = Tool(
      "local ok, message = pcall(error, 'plain', 0)\n"
      "local ok3, a, b = pcall(function(x, y) return y, x end, 1, 2)\n"
      "kvtut.status = (not ok and message == 'plain' and\n"
      "                ok3 and a == 2 and b == 1) and 42 or 7");
  const int fd = ::open(clipPath.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  run.inputFd = fd;
  const TToolChildResult result = RunToolInChild(run, 20);
  ::close(fd);
  EXPECT_EQ(result.status, 42) << result.errors;
}

// kvtut.run is in every tool's reach: from inside a tool it runs nothing and reads nothing,
// whatever it is given, and it never waits or reads without end.
TEST_F(UserToolRuntimeTest, KvtutRunFromInsideAToolIsRefused) {
  TTempFolder outside;
  ASSERT_TRUE(outside.IsValid());
  const std::string otherTool = outside / "other.lua";
  TTempFolder::WriteFile(otherTool, "kvtut.status = 42\n");
  const std::string textFile = outside / "private.txt";
  TTempFolder::WriteFile(textFile, "secret-word and more\n");
  const std::string fifo = outside / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& target :
       {otherTool, textFile, fifo, std::string("/dev/zero"), std::string("/dev/stdin"), toolPath}) {
    TUserToolRun run = Tool("kvtut.run('" + target + "')\n");
    const int fd = ::open(clipPath.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    run.inputFd = fd;
    run.memoryCap = size_t{64} << 20;
    const auto started = std::chrono::steady_clock::now();
    const TToolChildResult result = RunToolInChild(run, 10);
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ::close(fd);
    EXPECT_EQ(result.status, 1) << target << "\n" << result.errors;
    EXPECT_NE(result.errors.find("kvtut.run has started the tool already"), std::string::npos)
        << target << "\n"
        << result.errors;
    EXPECT_EQ(result.errors.find("secret-word"), std::string::npos) << result.errors;
    EXPECT_LT(seconds, 3.0) << target;
  }
}

// The runtime reads only a regular file as its tool, under the size cap, and says why it cannot
// read anything else, without waiting on a FIFO or reading a device without end.
TEST_F(UserToolRuntimeTest, AToolThatIsNoRegularFileCannotBeRead) {
  const std::string fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string large = folder / "large.lua";
  TTempFolder::WriteFile(large, "-- " + std::string(size_t{2} << 20, 'x') + "\n");
  struct Case {
    std::string path;
    const char* why;
  } cases[] = {
      {folder.Path(), "it is a folder."},
      {fifo, "it is not a regular file."},
      {"/dev/zero", "it is not a regular file."},
      {folder / "missing.lua", "No such file or directory"},
      {large, "it is larger than"},
  };
  for (const Case& c : cases) {
    TUserToolRun run;
    run.scriptPath = c.path;
    const int fd = ::open(clipPath.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    run.inputFd = fd;
    run.memoryCap = size_t{1} << 20;
    const TToolChildResult result = RunToolInChild(run, 10);
    ::close(fd);
    EXPECT_EQ(result.status, 1) << c.path << "\n" << result.errors;
    EXPECT_NE(result.errors.find("The tool \"" + c.path + "\" cannot be read: "), std::string::npos)
        << result.errors;
    EXPECT_NE(result.errors.find(c.why), std::string::npos) << c.path << "\n" << result.errors;
  }
}

}  // namespace
}  // namespace kvt
