/*
 * Checks whether the add-on script is in the data folder and whether its interpreter can be found,
 * and runs it through RunUserTool with a fixed command, no flags and a one-line input; only the
 * caller's callback can stop it.
 */
#include "scripting/user_tools/user_tool_addon.h"

#include "utils/file_utils.h"
#include "utils/stream.h"

namespace kvt {

bool HasAddOnTool(const std::string& dataFolder) {
  return !dataFolder.empty() && FileExists(dataFolder + "/" + kAddOnScript);
}

bool CanRunAddOnTool(const std::string& dataFolder) {
  return HasAddOnTool(dataFolder) && !FindProgram(kAddOnInterpreter).empty();
}

TToolRunResult RunAddOnTool(const TToolRunSetup& setup, const TCommandCancelCallback& cancel) {
  TToolCommand command;
  command.arguments = {kAddOnInterpreter, kAddOnScript};
  command.text = std::string(kAddOnInterpreter) + " " + kAddOnScript;
  // The add-on gets a single empty line; the writer reports success when the stream saw no error.
  auto oneLine = [](TKRVStream& stream) {
    stream.Write("\r\n", 2);
    return !stream.IsError();
  };
  // The progress dialog's Cancel is the only limit.
  const TCommandCancelCallback wait = cancel ? cancel : [](int) { return true; };
  // Flags 0 leaves kToolCompress off, so the input file is written uncompressed.
  return RunUserTool(command, 0, oneLine, setup, wait);
}

}  // namespace kvt
