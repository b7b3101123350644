// Tool values come from the user's and the program's tool files: any bytes must parse, scan
// their prompt tags and take the prompts' answers without fault, with at most 16 prompts and a
// final command within its 1023 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scripting/user_tools/user_tool_prompts.h"
#include "scripting/user_tools/user_tool_value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kvt::TUserToolValue value = kvt::ParseUserToolValue(text);
  if (value.command.size() > kvt::kToolValueMax || (value.flags & ~kvt::kToolFlagMask) != 0)
    std::abort();
  // The value itself as every remembered answer: labels and answers come from the same bytes.
  kvt::TToolPromptMemory memory;
  memory.Remember(std::string(text.substr(0, 16)), value.command);
  const kvt::TToolPromptScan scan = kvt::ScanToolPrompts(value.command, memory);
  if (scan.prompts.size() > static_cast<size_t>(kvt::kMaxToolPrompts)) std::abort();
  std::vector<std::string> answers;
  for (const kvt::TToolPrompt& prompt : scan.prompts) answers.push_back(prompt.Answer());
  const kvt::TToolCommand command = kvt::FillToolPrompts(scan.command, answers);
  if (command.text.size() > kvt::kToolCommandMax) std::abort();
  return 0;
}
