#pragma once
// Running a user tool, without any window: the input file, the child process and its result.
//
// RunUserTool makes three temporary files ("kvq" + mkstemp's letters, mode 0600) in the temp
// folder, lets the input writer fill the first (through the compressing stream: gzip with
// kToolCompress, else plain), runs the command with the three files as its standard input,
// output and error (utils/run_command.h: no shell, its own process group, the work folder for
// the child only), reads the output back through the decompressing stream, and removes the
// files whatever happened.
//
// Which program runs (ResolveToolProgram): a first argument ending in ".lua" runs as
// "<program> -kvtut <arguments>"; one naming a program of another system (.exe, .vbs, .wsf) is
// refused with kToolForeignProgramText; a script file that is not executable runs through the
// interpreter of its "#!" line, else the one of its extension (.py python3, .pl perl, .php and
// .wxphp php, .js node, .sh sh); anything else runs as it stands.
//
// The output is outside data: at most outputCap bytes (after decompression) are read; more cuts
// it there and sets outputCut. A tool that writes more than fileCap bytes to its output or
// error file is stopped there (RunProgram's file-size limit) and its output is not used
// (kToolTooMuchOutputText); exactly fileCap bytes are its right. The standard input and error
// texts are kept for the results dialog up to kToolTextCap bytes each.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "notation/services/services.h"
#include "scripting/user_tools/user_tool_prompts.h"
#include "utils/run_command.h"

namespace kvt {

class TKRVStream;
class TMusicScore;
class TMusicStaff;

inline constexpr size_t kToolOutputCap = size_t{64} << 20;
// The most a tool may write to its output or error file: four times what is read of the
// output (a score that fits the read cap, even uncompressed, is far below it), and far below
// what fills a disk. A tool that writes more is stopped.
inline constexpr uint64_t kToolFileCap = uint64_t{256} << 20;
inline constexpr size_t kToolTextCap = size_t{1} << 20;

// Status texts and messages of a run.
inline constexpr char kToolCreatingText[] = "Creating clip text...";
inline constexpr char kToolProcessingText[] = "Processing tool results...";
inline constexpr char kToolInputFailedText[] = "Error detected while creating clip text file";
inline constexpr char kToolForeignProgramText[] =
    "This tool runs a program of another system (%s), which cannot run here.";
inline constexpr char kToolOutputCutText[] =
    "The tool's output is larger than %d MB; only its first %d MB were read, so it is not used.";
inline constexpr char kToolNotScoreText[] = "The tool's output holds no score text.";
inline constexpr char kToolTooMuchOutputText[] =
    "The tool wrote more than %d MB, so it was stopped; its output is not used.";
inline constexpr char kToolDamagedText[] =
    "The tool's output is damaged or incomplete, so it is not used.";

// Where and how tools run.
struct TToolRunSetup {
  std::string programFile;  // this program, which runs ".lua" tools
  std::string workFolder;   // the child's current folder (the program's data folder)
  std::string tempFolder;   // where the three files are made
  size_t outputCap = kToolOutputCap;
  uint64_t fileCap = kToolFileCap;  // see kToolFileCap
  int timeoutMs = kRunCommandTimeoutMs;
};

// The arguments to start for the tool's arguments; nothing, with `refusal` set, for a program
// that cannot run here.
std::optional<std::vector<std::string>> ResolveToolProgram(
    const std::vector<std::string>& arguments, const TToolRunSetup& setup, std::string& refusal);

// The refusal a tool's command line meets when its program belongs to another system
// (kToolForeignProgramText with the program's name); empty when it may run here.
std::string ForeignProgramText(const std::string& commandLine);

// Writes the tool's input; false when it could not.
using TToolInputWriter = std::function<bool(TKRVStream& stream)>;

struct TToolRunResult {
  int status = 1;          // the tool's exit code; 1 for a failure to start, a refusal, an abort
  bool cancelled = false;  // the user's Cancel ended it
  bool inputFailed = false;
  std::string input;       // the standard input as sent (decompressed, cut at kToolTextCap)
  std::string output;      // the standard output (decompressed, cut at outputCap)
  std::string errors;      // the standard error with the runner's own texts (cut at kToolTextCap)
  bool outputCut = false;
  std::string outputFault;  // why the output cannot be used (cut, damaged compression), or ""
};

// Runs the tool (see the header comment). `cancel` (null: the time-out holds) is asked about
// every 50 ms; false ends the tool and marks the result cancelled.
TToolRunResult RunUserTool(const TToolCommand& command, int flags, const TToolInputWriter& writeInput,
                           const TToolRunSetup& setup, const TCommandCancelCallback& cancel);

// The file-text header lines and the whole score, as a tool with kToolFileText or
// kToolReturnsFile receives them.
bool WriteToolFileText(TKRVStream& stream, const TMusicScore& score, const std::string& path,
                       bool savePending, bool returnsFile);
// Items first..last of the staff as a framed clip with its context lines; the services' cancel
// test is polled once per item (a cancelled clip ends early, still framed).
bool WriteToolClipText(TKRVStream& stream, TMusicStaff& staff, int first, int last,
                       const TServices& services = TServices());

// The tool's output as a whole score; null with `reason` set when it holds none, was cut or is
// damaged.
std::unique_ptr<TMusicScore> ReadToolScore(const TToolRunResult& result, const TServices& services,
                                           std::string& reason);
// The tool's output as clip text in a new staff (items between its boundary bar lines); null
// with `reason` set when it gives no item, was cut or is damaged.
std::unique_ptr<TMusicStaff> ReadToolClip(const TToolRunResult& result, const TMusicScore* score,
                                          const TServices& services, std::string& reason);

}  // namespace kvt
