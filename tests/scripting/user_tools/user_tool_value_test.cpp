#include "scripting/user_tools/user_tool_value.h"

#include <gtest/gtest.h>

#include "tests/utils/temp_folder.h"

namespace kvt {
namespace {

TEST(UserToolValueTest, FlagsAndCommandSplitAtTheFirstCommaAfterDigits) {
  struct Case {
    const char* value;
    int flags;
    const char* command;
  } cases[] = {
      {"21,\"Transpose Up.lua\"", 21, "\"Transpose Up.lua\""},
      {"cat", 0, "cat"},                            // no number: flags 0
      {"0,cat", 0, "cat"},
      {",cat", 0, ",cat"},                          // a comma without digits is command text
      {"12 ,cat", 0, "12 ,cat"},                    // digits must meet the comma
      {"5", 0, "5"},                                // digits alone are the command
      {"4,sort -k1,1 x", 4, "sort -k1,1 x"},        // only the first comma splits
      {"63,x", 31, "x"},                            // bits past the five flags are dropped
      {"99999999999999999999993,x", 25, "x"},       // a huge number keeps its low bits
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const TUserToolValue value = ParseUserToolValue(c.value);
    EXPECT_EQ(value.flags, c.flags);
    EXPECT_EQ(value.command, c.command);
  }
}

TEST(UserToolValueTest, FormattedValueReadsBackAndStaysWithinTheField) {
  const TUserToolValue value{20, "lua5.2 x.lua \"<PROMPT:Step=#[1,12]>\""};
  EXPECT_EQ(FormatUserToolValue(value), "20,lua5.2 x.lua \"<PROMPT:Step=#[1,12]>\"");
  EXPECT_EQ(ParseUserToolValue(FormatUserToolValue(value)), value);

  // A long command of two-byte characters is cut on a character boundary.
  std::string longCommand;
  for (int i = 0; i < 600; ++i) longCommand += "\xC3\xA9";
  const std::string formatted = FormatUserToolValue({1, longCommand});
  EXPECT_LE(formatted.size(), kToolValueMax);
  EXPECT_EQ(formatted.size(), size_t{1022});  // "1," plus 510 whole characters
}

TEST(UserToolValueTest, LuaScriptFlagsComeFromTheConfigLine) {
  TTempFolder folder;
  struct Case {
    const char* text;
    int flags;
  } cases[] = {
      {"-- $KVTUT$CONFIG: FileText\nprint(1)\n", 21},
      {"print(1)\n-- x $KVTUT$CONFIG:Level=2,FileText\n", 21},
      {"-- FileText $KVTUT$CONFIG:\n", 16},  // "FileText" must follow the tag
      {"-- $KVTUT$CONFIG:\n-- FileText\n", 16},  // on the same line
      {"print(1)\n", 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TTempFolder::WriteFile(folder / "t.lua", c.text);
    EXPECT_EQ(LuaScriptToolFlags(folder / "t.lua"), c.flags);
  }
  EXPECT_EQ(LuaScriptToolFlags(folder / "missing.lua"), 16);
}

}  // namespace
}  // namespace kvt
