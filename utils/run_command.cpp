#include "utils/run_command.h"

#include "utils/process_arguments.h"
#include "utils/unique_fd.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string_view>
#include <thread>
#include <vector>

namespace kvt {

namespace {

constexpr int kPollMs = 50;

// Opens a file on a descriptor above 2, so that placing the three files on 0, 1 and 2 in the
// child can never overwrite one of them with another.
int OpenAboveStandard(const std::string& path, int flags) {
  if (path.empty()) return -1;
  int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0 || fd > 2) return fd;
  int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  ::close(fd);
  return moved;
}

int OpenForWriting(const std::string& path) {
  return OpenAboveStandard(path, O_WRONLY | O_CREAT | O_TRUNC);
}

int OpenForReading(const std::string& path) {
  int fd = OpenAboveStandard(path, O_RDONLY);
  struct stat info;
  if (fd >= 0 && (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The path the child starts, found here: between fork and exec only async-signal-safe calls
// belong, and a search of PATH is not one. Relative names and PATH entries count from the
// folder the child starts in; the path is absolute, so the child's change of folder leaves it
// pointing at the same file. Empty when there is no such program.
std::string ProgramToStart(const std::string& name, const std::string& workFolder) {
  std::string program = FindProgram(name, workFolder);
  if (program.empty() || program.front() == '/') return program;
  std::error_code error;
  program = std::filesystem::absolute(program, error).string();
  return error ? std::string() : program;
}

// Starts the program with the three descriptors as its standard handles; -1 on failure.
// `fileSizeLimit` (0: none) bounds what the child may write: its file-size limit is one byte
// more, so a write past the limit leaves a mark the caller can see, and no more.
pid_t StartProcess(const std::vector<std::string>& arguments, const std::string& workFolder,
                   int input, int output, int error, uint64_t fileSizeLimit) {
  const std::string program = ProgramToStart(arguments[0], workFolder);
  if (program.empty()) return -1;
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);

  // The child starts with no blocked signals and the usual handlers, whatever this process
  // (or the calling thread) has set up, and in a process group of its own.
  sigset_t noSignals;
  sigemptyset(&noSignals);
  const rlimit limit{static_cast<rlim_t>(fileSizeLimit + 1),
                     static_cast<rlim_t>(fileSizeLimit + 1)};
  // A failed start is told through a pipe that the program's start closes.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only calls that are safe between fork and exec in a threaded program.
    int failure = 0;
    if (::setpgid(0, 0) != 0) failure = errno;
    for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGXFSZ}) {
      struct sigaction action {};
      action.sa_handler = SIG_DFL;
      ::sigaction(signal, &action, nullptr);
    }
    ::sigprocmask(SIG_SETMASK, &noSignals, nullptr);
    if (failure == 0 && (::dup2(input, STDIN_FILENO) < 0 || ::dup2(output, STDOUT_FILENO) < 0 ||
                         ::dup2(error, STDERR_FILENO) < 0))
      failure = errno;
    if (failure == 0 && !workFolder.empty() && ::chdir(workFolder.c_str()) != 0) failure = errno;
    if (failure == 0 && fileSizeLimit > 0 && ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
      failure = errno;
    if (failure == 0) {
      ::execv(program.c_str(), argv.data());
      failure = errno;
    }
    (void)!::write(report[1], &failure, sizeof failure);
    ::_exit(127);
  }
  ::close(report[1]);
  if (pid < 0) {
    ::close(report[0]);
    return -1;
  }
  int failure = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got > 0) {
    // The program never ran: collect the child that said so.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return -1;
  }
  return pid;
}

// Waits for the child to end; returns its exit code.
int Reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

// Whether the child has ended, without collecting it: while it is not collected its process id,
// and so its group id, names no other process.
bool HasEnded(pid_t pid) {
  siginfo_t info{};
  for (;;) {
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0)
      return info.si_pid == pid;
    if (errno != EINTR) return true;
  }
}

// Ends the child's process group (and the child itself, should it have left the group): SIGTERM
// so that the programs may clean up, then SIGKILL for whatever still runs once the child has
// ended or the grace time is over; then collects the child.
void Kill(pid_t pid) {
  ::kill(-pid, SIGTERM);
  ::kill(pid, SIGTERM);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kRunCommandGraceMs);
  while (!HasEnded(pid) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
  Reap(pid);
}

// Whether either file holds more than `limit` bytes (0: no limit).
bool FilesExceed(int output, int error, uint64_t limit) {
  if (limit == 0) return false;
  for (int fd : {output, error}) {
    struct stat info;
    if (fd >= 0 && ::fstat(fd, &info) == 0 && static_cast<uint64_t>(info.st_size) > limit)
      return true;
  }
  return false;
}

// Cuts both files back to `limit` bytes, the most the program was allowed.
void CutToLimit(int output, int error, uint64_t limit) {
  for (int fd : {output, error}) {
    struct stat info;
    if (fd >= 0 && ::fstat(fd, &info) == 0 && static_cast<uint64_t>(info.st_size) > limit)
      (void)!::ftruncate(fd, static_cast<off_t>(limit));
  }
}

// Waits for the started child under the cancel callback or the time-out, and while its output
// and error files stay under the limit. Returns the exit code and sets `failure` when the
// child had to be killed.
int Wait(pid_t pid, const TCommandCancelCallback& cancel, int timeoutMs, int output, int error,
         uint64_t limit, const char*& failure) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  // Short naps first, so a quick command is not held up for a whole poll period.
  int napMs = 1;
  for (;;) {
    int status = 0;
    pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) {
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    } else if (ended < 0 && errno != EINTR) {
      // Someone else collected the child (SIGCHLD ignored): it has ended, its status is lost.
      return 1;
    }
    if (FilesExceed(output, error, limit)) {
      Kill(pid);
      failure = kRunTooMuchOutputText;
      return 1;
    }
    if (cancel) {
      if (!cancel(static_cast<int>(pid))) {
        Kill(pid);
        failure = kRunAbortedText;
        return 1;
      }
    } else if (Clock::now() >= deadline) {
      Kill(pid);
      failure = kRunTimedOutText;
      return 1;
    }
    Clock::duration nap = std::chrono::milliseconds(napMs);
    if (!cancel) {
      nap = std::clamp<Clock::duration>(deadline - Clock::now(), Clock::duration::zero(), nap);
    }
    std::this_thread::sleep_for(nap);
    napMs = std::min(napMs * 2, kPollMs);
  }
}

}  // namespace

std::string FindProgram(const std::string& name, const std::string& folder) {
  // A relative path counts from `folder` when one is given.
  auto placed = [&folder](const std::string& path) {
    return folder.empty() || path.front() == '/' ? path : folder + "/" + path;
  };
  auto isProgram = [](const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
  };
  if (name.empty()) return std::string();
  if (name.find('/') != std::string::npos)
    return isProgram(placed(name)) ? placed(name) : std::string();
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const size_t colon = folders.find(':');
    std::string entry(folders.substr(0, colon));
    // An empty entry is the current folder, as for the shell.
    const std::string candidate = placed((entry.empty() ? std::string(".") : entry) + "/" + name);
    if (isProgram(candidate)) return candidate;
    if (colon == std::string_view::npos) return std::string();
    folders.remove_prefix(colon + 1);
  }
}

bool RunCommand(const std::string& commandLine, const std::string& inputFile,
                const std::string& outputFile, const std::string& errorFile, int* exitCode,
                const TCommandCancelCallback& cancel, int timeoutMs) {
  TRunOptions options;
  options.cancel = cancel;
  options.timeoutMs = timeoutMs;
  return RunProgram(SplitCommandLine(commandLine), inputFile, outputFile, errorFile, exitCode,
                    options);
}

bool RunProgram(const std::vector<std::string>& arguments, const std::string& inputFile,
                const std::string& outputFile, const std::string& errorFile, int* exitCode,
                const TRunOptions& options) {
  TUniqueFd error(OpenForWriting(errorFile));
  if (!error.IsValid()) return false;

  const char* failure = nullptr;
  TUniqueFd output(OpenForWriting(outputFile));
  TUniqueFd input;
  if (!output.IsValid()) {
    failure = kRunOutputFailedText;
  } else {
    input.Reset(OpenForReading(inputFile));
    if (!input.IsValid()) failure = kRunInputFailedText;
  }

  if (failure == nullptr) {
    pid_t pid = arguments.empty() || arguments[0].empty()
                    ? -1
                    : StartProcess(arguments, options.workFolder, input.Get(), output.Get(),
                                   error.Get(), options.fileSizeLimit);
    input.Close();
    if (pid < 0) {
      failure = kRunStartFailedText;
    } else {
      // The child's own limit stops a write past it at once; the polling below ends the
      // child (which may ignore the signal and go on trying).
      int code = Wait(pid, options.cancel, options.timeoutMs, output.Get(), error.Get(),
                      options.fileSizeLimit, failure);
      if (failure == nullptr && options.fileSizeLimit > 0 &&
          (code == 128 + SIGXFSZ ||
           FilesExceed(output.Get(), error.Get(), options.fileSizeLimit))) {
        failure = kRunTooMuchOutputText;
        code = 1;
      }
      if (failure == kRunTooMuchOutputText)
        CutToLimit(output.Get(), error.Get(), options.fileSizeLimit);
      if (exitCode != nullptr) *exitCode = code;
    }
    output.Close();
  }

  if (failure != nullptr) {
    // After whatever the command wrote itself.
    ::lseek(error.Get(), 0, SEEK_END);
    const char* text = failure;
    size_t left = std::strlen(text);
    while (left > 0) {
      ssize_t written = ::write(error.Get(), text, left);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) break;
      text += written;
      left -= static_cast<size_t>(written);
    }
  }
  return failure == nullptr;
}

}  // namespace kvt
