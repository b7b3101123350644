#pragma once
// RunCommand: runs an external program with its standard input, output and error on files,
// bounded in time or cancellable, and reports its exit code.
//
// The command line is split into arguments by SplitCommandLine (utils/process_arguments.h) and the
// program (the first argument; searched in PATH when it has no "/", here before the child
// starts, a relative name from the work folder) is started directly, never through a shell;
// RunProgram takes the arguments already split. The child runs in a process group of its own, in
// the working folder given for it alone (this process's current folder never changes). Aborting it
// ends that whole group: SIGTERM first, then, after kRunCommandGraceMs or once the child has ended,
// SIGKILL for whatever of the group is left.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kvt {

// Called about every 50 ms while the command runs, with the child's process id. Returning
// false aborts the command. It must not throw.
using TCommandCancelCallback = std::function<bool(int processId)>;

// How long a command without a cancel callback may run.
inline constexpr int kRunCommandTimeoutMs = 10000;
// How long an aborted command's group has to end after SIGTERM before SIGKILL.
inline constexpr int kRunCommandGraceMs = 500;

// The failure texts RunCommand writes, without terminator, at the end of the error file.
inline constexpr const char* kRunOutputFailedText = "Std Output could not be started";
inline constexpr const char* kRunInputFailedText = "Std Input could not be started";
inline constexpr const char* kRunStartFailedText = "Command process failed\n";
inline constexpr const char* kRunAbortedText = "Operation aborted by request.";
inline constexpr const char* kRunTimedOutText = "The command took too long, so it was aborted.";
inline constexpr const char* kRunTooMuchOutputText =
    "The command wrote more than its output limit, so it was aborted.";

// Runs the command with standard input read from `inputFile` (which must exist) and standard
// output and error written to `outputFile` and `errorFile` (each created anew).
// - When the error file cannot be created, returns false at once and starts nothing.
// - When the output or input file cannot be opened or the program cannot be started (also for
//   an empty command line), the matching failure text goes into the error file.
// - With a cancel callback the command may run as long as the callback allows; a false answer
//   kills it with exit code 1 and records kRunAbortedText.
// - Without one, a command still running after timeoutMs is killed with exit code 1 and
//   kRunTimedOutText is recorded.
// - The exit code is stored in *exitCode (when not null) once the program has started: its
//   own exit status, 1 when it was killed here, 128 + the signal number when a signal from
//   elsewhere ended it.
// True when the command ran to its end with no failure text recorded, whatever its exit code.
bool RunCommand(const std::string& commandLine, const std::string& inputFile,
                const std::string& outputFile, const std::string& errorFile, int* exitCode,
                const TCommandCancelCallback& cancel = nullptr,
                int timeoutMs = kRunCommandTimeoutMs);

// How RunProgram runs its program.
struct TRunOptions {
  TCommandCancelCallback cancel;        // as RunCommand's; null: the time-out holds
  int timeoutMs = kRunCommandTimeoutMs;
  std::string workFolder;               // the child's current folder; empty: this process's
  // The most bytes the program may write to its output or error file (and to any file it
  // writes itself: the child's file-size limit, set before the program runs and inherited by
  // what it starts, one byte past this so that a write beyond it shows); 0: no limit. A
  // program that writes more is killed (exit code 1), its output and error files are cut back
  // to the limit and kRunTooMuchOutputText is recorded.
  uint64_t fileSizeLimit = 0;
};

// The path of the program as execvp would find it: a name holding "/" as it stands when
// it is an executable file; otherwise the first executable file of that name in the folders
// of PATH. Empty when there is none. A relative name or PATH entry counts from `folder` when
// one is given (the folder a child will start in), else from the current folder.
std::string FindProgram(const std::string& name, const std::string& folder = std::string());

// RunCommand on arguments already split (arguments[0] is the program). A work folder that
// cannot be entered is a start failure (kRunStartFailedText).
bool RunProgram(const std::vector<std::string>& arguments, const std::string& inputFile,
                const std::string& outputFile, const std::string& errorFile, int* exitCode,
                const TRunOptions& options);

}  // namespace kvt
