/*
 * Runs an external user tool: writes its input to a temporary file, optionally compressed, chooses
 * how to start the program, and runs it with its output and errors going to two more temporary
 * files. The program is this program with -kvtut for a Lua tool, the script itself, its "#!"
 * interpreter, or an interpreter chosen by extension. The output is read back capped, and the
 * output file's limit, a cut or damaged data become a fault text added to the errors.
 * ReadToolScore and ReadToolClip then turn the output into a score or a clip, refusing first
 * whenever that fault was noted.
 */
#include "scripting/user_tools/user_tool_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "notation/files/text/clip_exchange.h"
#include "notation/files/text/clip_text.h"
#include "notation/files/text/score_text_reader.h"
#include "notation/files/text/score_text_writer.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "scripting/user_tools/user_tool_value.h"
#include "utils/buffered_file_stream.h"
#include "utils/file_utils.h"
#include "utils/flat_ram_stream.h"
#include "utils/path_utils.h"
#include "utils/process_arguments.h"
#include "utils/zlib_out_stream.h"

namespace kvt {

namespace {

constexpr int kFileBuffer = 1 << 16;

// A file made by mkstemp, removed with this object.
class TTempToolFile {
public:
  // An empty folder means the current one; when mkstemp fails, path stays empty and IsValid is
  // false.
  explicit TTempToolFile(const std::string& folder) {
    std::string pattern = (folder.empty() ? std::string(".") : folder) + "/kvqXXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return;
    ::close(fd);
    path = pattern;
  }
  ~TTempToolFile() {
    if (!path.empty()) ::unlink(path.c_str());
  }
  TTempToolFile(const TTempToolFile&) = delete;
  TTempToolFile& operator=(const TTempToolFile&) = delete;
  const std::string& Path() const { return path; }
  bool IsValid() const { return !path.empty(); }

private:
  std::string path;
};

// The file read through the decompressing stream (gzip or plain), at most cap bytes; `cut`
// when there was more, `damaged` when the compressed data failed.
std::string ReadCapped(const std::string& path, size_t cap, bool& cut, bool& damaged) {
  // The flags are reset first; a file that cannot be opened gives empty data with both flags
  // false.
  cut = damaged = false;
  std::string data;
  TKRVBFStream file(kFileModeRead, path.c_str(), kFileBuffer);
  if (!file.IsOpen()) return data;
  TKRVZLibInStream in(2, &file);
  std::vector<char> buffer(kFileBuffer);
  for (;;) {
    const int n = in.Read(buffer.data(), kFileBuffer);
    if (n <= 0) break;
    // With cap 10, 8 bytes held and 5 read, 2 are appended and cut is set; a file of exactly cap
    // bytes ends on a zero read and is not cut.
    const size_t room = cap - data.size();
    if (static_cast<size_t>(n) > room) {
      data.append(buffer.data(), room);
      cut = true;
      break;
    }
    data.append(buffer.data(), static_cast<size_t>(n));
  }
  // Damage is checked even after a cut.
  damaged = in.IsFailed();
  return data;
}

// Whether the file ends with `text`.
bool EndsWithText(const std::string& path, std::string_view text) {
  // Opening at the end makes tellg the file's size; a file that cannot be opened counts as size 0
  // and so never ends with a non-empty text.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  if (size < static_cast<std::streamoff>(text.size())) return false;
  std::string end(text.size(), '\0');
  in.seekg(size - static_cast<std::streamoff>(text.size()));
  in.read(end.data(), static_cast<std::streamsize>(end.size()));
  return in.good() && end == text;
}

// Reads up to kToolTextCap, dropping the cut and damage flags.
std::string ReadText(const std::string& path) {
  bool cut = false, damaged = false;
  return ReadCapped(path, kToolTextCap, cut, damaged);
}

std::string FormatText(const char* format, const std::string& value) {
  // The buffer holds the format's length plus the value's plus the terminator.
  std::vector<char> buffer(std::strlen(format) + value.size() + 1);
  std::snprintf(buffer.data(), buffer.size(), format, value.c_str());
  return buffer.data();
}

// The interpreter arguments of a "#!" first line; empty when there is none.
std::vector<std::string> ShebangArguments(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[2] = {};
  // Only a file starting with exactly "#!" has interpreter arguments.
  if (!in.read(head, 2) || head[0] != '#' || head[1] != '!') return {};
  std::string line;
  line.resize(256);
  // At most 255 bytes of the first line are read; resizing to strlen keeps what getline stored.
  in.getline(line.data(), static_cast<std::streamsize>(line.size()));
  line.resize(std::strlen(line.c_str()));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // As the kernel reads it: the interpreter, then the rest of the line as one argument.
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return {};
  const size_t end = line.find_first_of(" \t", start);
  // For "#!/usr/bin/env python3 -u" this gives "/usr/bin/env" and then "python3 -u".
  std::vector<std::string> arguments{line.substr(start, end - start)};
  if (end != std::string::npos) {
    const size_t rest = line.find_first_not_of(" \t", end);
    const size_t last = line.find_last_not_of(" \t");
    if (rest != std::string::npos) arguments.push_back(line.substr(rest, last + 1 - rest));
  }
  return arguments;
}

const char* InterpreterOf(std::string_view path) {
  static const struct {
    const char* extension;
    const char* interpreter;
  } kInterpreters[] = {{".py", "python3"}, {".pl", "perl"},  {".php", "php"},
                       {".wxphp", "php"},  {".js", "node"}, {".sh", "sh"}};
  // The first matching extension in table order wins; no match gives nullptr.
  for (const auto& entry : kInterpreters)
    if (HasExtension(path, entry.extension)) return entry.interpreter;
  return nullptr;
}

// The refusal for a program of another system, or "".
std::string ForeignProgramRefusal(const std::string& program) {
  for (const char* foreign : {".exe", ".vbs", ".wsf"})
    if (HasExtension(program, foreign))
      return FormatText(kToolForeignProgramText, std::string(GetFileNamePart(program)));
  return std::string();
}

}  // namespace

std::string ForeignProgramText(const std::string& commandLine) {
  const std::vector<std::string> arguments = SplitCommandLine(commandLine);
  // Only the first word, the program, is checked.
  return arguments.empty() ? std::string() : ForeignProgramRefusal(arguments[0]);
}

std::optional<std::vector<std::string>> ResolveToolProgram(
    const std::vector<std::string>& arguments, const TToolRunSetup& setup, std::string& refusal) {
  if (arguments.empty()) return arguments;
  const std::string& program = arguments[0];
  // A Lua tool runs in this program: {"t.lua", "x"} becomes {programFile, "-kvtut", "t.lua", "x"},
  // with no file check or refusal here.
  if (HasExtension(program, ".lua")) {
    std::vector<std::string> run{setup.programFile, "-kvtut"};
    run.insert(run.end(), arguments.begin(), arguments.end());
    return run;
  }
  refusal = ForeignProgramRefusal(program);
  // nullopt means refused, with the reason in refusal; every other case returns arguments.
  if (!refusal.empty()) return std::nullopt;
  // A script file, found as the child will find it: from its work folder.
  const bool relative = program.empty() || program[0] != '/';
  const std::string folder = setup.workFolder.empty() ? std::string(".") : setup.workFolder;
  const std::string path = relative ? folder + "/" + program : program;
  // A missing file or a folder is passed on unchanged.
  if (!FileExists(path) || IsDirectory(path)) return arguments;
  std::vector<std::string> run;
  // When FindProgram accepts the path, the script is started itself.
  if (!FindProgram(path).empty()) {
    // A name without "/" would be looked for in PATH, not in the work folder.
    run = arguments;
    if (program.find('/') == std::string::npos) run[0] = "./" + program;
    return run;
  }
  // Otherwise the "#!" line, then the extension, picks the interpreter; with neither the arguments
  // pass unchanged.
  run = ShebangArguments(path);
  if (run.empty()) {
    const char* interpreter = InterpreterOf(program);
    if (interpreter == nullptr) return arguments;
    run.push_back(interpreter);
  }
  // The interpreter's words come first, then the script as written, relative to the work folder:
  // {"python3", "sort.py", "-r"}.
  run.insert(run.end(), arguments.begin(), arguments.end());
  return run;
}

bool WriteToolFileText(TKRVStream& stream, const TMusicScore& score, const std::string& path,
                       bool savePending, bool returnsFile) {
  // The header lines come before the score text: "#/File:" only with a path, then SavePending Y or
  // N and ReturnFormat, each ending in CRLF.
  std::string header;
  if (!path.empty()) header += "#/File:\t" + path + "\r\n";
  header += std::string("#/SavePending:\t") + (savePending ? "Y" : "N") + "\r\n";
  header += std::string("#/ReturnFormat:\t") + (returnsFile ? "FileText" : "ClipText") + "\r\n";
  stream.Write(header.data(), static_cast<int>(header.size()));
  WriteScoreText(stream, score);
  // Any failed write, header or score, gives false.
  return !stream.IsError();
}

bool WriteToolClipText(TKRVStream& stream, TMusicStaff& staff, int first, int last,
                       const TServices& services) {
  WriteClipText(staff, first, last, stream, true, true, services);
  return !stream.IsError();
}

TToolRunResult RunUserTool(const TToolCommand& command, int flags,
                           const TToolInputWriter& writeInput, const TToolRunSetup& setup,
                           const TCommandCancelCallback& cancel) {
  TToolRunResult result;
  // All three files lie in setup.tempFolder and are removed on every return.
  TTempToolFile input(setup.tempFolder), output(setup.tempFolder), error(setup.tempFolder);
  bool written = input.IsValid() && output.IsValid() && error.IsValid();
  if (written) {
    TKRVBFStream file(kFileModeWrite, input.Path().c_str(), kFileBuffer);
    // The input is compressed only with kToolCompress.
    TKRVZLibOutStream compressed((flags & kToolCompress) != 0 ? 2 : 0, &file);
    written = file.IsOpen() && writeInput(compressed);
    // An empty input writes nothing through the filter: End then leaves the file as it is.
    written = compressed.End() && written;
    written = file.Close() && written;
  }
  if (!written) {
    // Without its input the program is not started.
    result.inputFailed = true;
    result.errors = kToolInputFailedText;
    return result;
  }
  // The input kept is what was sent, read back through the decompressing reader and capped.
  result.input = ReadText(input.Path());

  std::string refusal;
  const std::optional<std::vector<std::string>> program =
      ResolveToolProgram(command.arguments, setup, refusal);
  if (!program) {
    result.errors = refusal;
    return result;
  }
  TRunOptions options;
  options.workFolder = setup.workFolder;
  options.timeoutMs = setup.timeoutMs;
  options.fileSizeLimit = setup.fileCap;
  if (cancel) {
    // Lives only through RunProgram: returning false stops the process, and the result records
    // that it was cancelled.
    options.cancel = [&](int processId) {
      if (cancel(processId)) return true;
      result.cancelled = true;
      return false;
    };
  }
  // Stays 1 unless RunProgram sets it.
  int status = 1;
  RunProgram(*program, input.Path(), output.Path(), error.Path(), &status, options);
  result.status = status;
  // Stopped at the file limit: the end of the error file says so (a tool may write exactly
  // the limit), and it may lie past what is read of it.
  const bool tooMuch = setup.fileCap > 0 && EndsWithText(error.Path(), kRunTooMuchOutputText);
  bool damaged = false;
  result.output = ReadCapped(output.Path(), setup.outputCap, result.outputCut, damaged);
  result.errors = ReadText(error.Path());
  if (tooMuch) {
    // At least 1, so a cap of 512 KiB is reported as 1 MB.
    const int megabytes = static_cast<int>(std::max<uint64_t>(setup.fileCap >> 20, 1));
    std::vector<char> text(sizeof kToolTooMuchOutputText + 20);
    std::snprintf(text.data(), text.size(), kToolTooMuchOutputText, megabytes);
    result.outputFault = text.data();
  } else if (result.outputCut) {
    // An 8 MiB cap gives 8; the file limit outranks a cut, and a cut outranks damage.
    const int megabytes = static_cast<int>(setup.outputCap >> 20);
    std::vector<char> text(sizeof kToolOutputCutText + 40);
    std::snprintf(text.data(), text.size(), kToolOutputCutText, megabytes, megabytes);
    result.outputFault = text.data();
  } else if (damaged) {
    result.outputFault = kToolDamagedText;
  }
  if (!result.outputFault.empty()) {
    // The fault starts a line of its own, so the results dialog shows it under the tool's
    // messages.
    if (!result.errors.empty() && result.errors.back() != '\n') result.errors += '\n';
    result.errors += result.outputFault;
  }
  return result;
}

std::unique_ptr<TMusicScore> ReadToolScore(const TToolRunResult& result, const TServices& services,
                                           std::string& reason) {
  reason = result.outputFault;
  // Any output fault refuses before reading, with the fault as the reason.
  if (!reason.empty()) return nullptr;
  std::string text = result.output;
  TKRVFlatRamStream in(text.data(), static_cast<int>(text.size()), static_cast<int>(text.size()));
  TScoreLoadResult loaded = ReadScoreText(in, services, kScoreTextModeTool);
  // No score at all, or a text that is not a score, is refused as not a score; any other load
  // problem or a missing end line counts as damaged.
  if (!loaded.score || loaded.status == TLoadStatus::kNotScore) {
    reason = kToolNotScoreText;
    return nullptr;
  }
  if (loaded.status != TLoadStatus::kLoaded || loaded.endLineMissing) {
    reason = kToolDamagedText;
    return nullptr;
  }
  return std::move(loaded.score);
}

std::unique_ptr<TMusicStaff> ReadToolClip(const TToolRunResult& result, const TMusicScore* score,
                                          const TServices& services, std::string& reason) {
  reason = result.outputFault;
  if (!reason.empty()) return nullptr;
  std::string text = result.output;
  TKRVFlatRamStream in(text.data(), static_cast<int>(text.size()), static_cast<int>(text.size()));
  auto staff = std::make_unique<TMusicStaff>();
  const TClipLoadResult loaded = ReadClipText(in, *staff, true, score, services);
  // Reading no items or pasting none counts as not a score.
  if (loaded.items <= 0 || PastedItemCount(*staff) <= 0) {
    reason = kToolNotScoreText;
    return nullptr;
  }
  if (loaded.status != TLoadStatus::kLoaded) {
    reason = kToolDamagedText;
    return nullptr;
  }
  return staff;
}

}  // namespace kvt
