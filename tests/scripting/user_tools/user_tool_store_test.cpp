/*
 * Tests the tool store over three sources named in TUserToolFiles. These are the user's ini file,
 * the program's ini file, whose groups are listed with a leading ".", and the AutoUserTools
 * folder, whose Lua scripts form the ".Automatic" group. Lookups read across all three. Writing,
 * removing, replacing and copy naming change only the user file, and program groups are refused.
 */
#include "scripting/user_tools/user_tool_store.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/utils/temp_folder.h"

namespace kvt {
namespace {

class UserToolStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.IsValid());
    files.userFile = folder / "mine.ini";
    files.programFile = folder / "kvt2UserTools.ini";
    files.autoFolder = folder / "AutoUserTools";
    // The user file has a [Config] section that is not a tool group. Its values are in single
    // quotes, with or without a flags prefix, and one holds backslash separators and escaped
    // quotes.
    TTempFolder::WriteFile(files.userFile,
                           "[Config]\r\nCount=1\r\n"
                           "[Default]\r\n"
                           "Identity='4,cat'\r\n"
                           "Quoted='\"a b.sh\" \"x\"'\r\n"
                           "Windows='0,Scripts\\Up.lua \"say \\\"hi\\\"\"'\r\n"
                           "[Solo]\r\nOnly='cat'\r\n");
    TTempFolder::WriteFile(files.programFile, "[Samples]\r\nSort='1,sort'\r\n");
    ::mkdir(files.autoFolder.c_str(), 0700);
    // Only Up.lua and down.LUA should be listed. The dot file, the text file and the directory
    // named "dir.lua" must be skipped.
    TTempFolder::WriteFile(files.autoFolder + "/Up.lua", "-- $KVTUT$CONFIG: FileText\n");
    TTempFolder::WriteFile(files.autoFolder + "/down.LUA", "print(1)\n");
    TTempFolder::WriteFile(files.autoFolder + "/.hidden.lua", "");
    TTempFolder::WriteFile(files.autoFolder + "/notes.txt", "");
    ::mkdir((files.autoFolder + "/dir.lua").c_str(), 0700);
  }

  // Names of a group's tools in listed order.
  std::vector<std::string> Names(const std::string& group) {
    std::vector<std::string> names;
    for (const TUserTool& tool : ListGroupTools(files, group)) names.push_back(tool.name);
    return names;
  }

  TTempFolder folder;
  TUserToolFiles files;
};

TEST_F(UserToolStoreTest, GroupsListUserThenAutomaticThenProgramGroups) {
  // User groups come in file order, then ".Automatic", then program groups with a dot. [Config] is
  // neither listed nor holds tools.
  EXPECT_EQ(ListToolGroups(files),
            (std::vector<std::string>{"Default", "Solo", ".Automatic", ".Samples"}));
  EXPECT_EQ(Names("Default"), (std::vector<std::string>{"Identity", "Quoted", "Windows"}));
  EXPECT_EQ(Names(".Samples"), (std::vector<std::string>{"Sort"}));
  EXPECT_TRUE(Names("Config").empty());
}

TEST_F(UserToolStoreTest, ValuesReadWithoutTheirQuotesAndWithSlashes) {
  struct Case {
    const char* group;
    const char* name;
    TUserToolValue value;
  } cases[] = {
      {"default", "IDENTITY", {4, "cat"}},
      {"Default", "Quoted", {0, "\"a b.sh\" \"x\""}},
      // Separators become "/"; backslashes that escape quotes stay.
      {"Default", "Windows", {0, "Scripts/Up.lua \"say \\\"hi\\\"\""}},
      {".Samples", "Sort", {1, "sort"}},
      {".Automatic", "Up", {21, "AutoUserTools/Up.lua"}},
      {".Automatic", "down", {16, "AutoUserTools/down.LUA"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.group) + "/" + c.name);
    const std::optional<TUserTool> tool = FindUserTool(files, c.group, c.name);
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->value, c.value);
  }
  // The hidden script, the directory and the text file are not tools.
  EXPECT_FALSE(FindUserTool(files, ".Automatic", "hidden"));
  EXPECT_FALSE(FindUserTool(files, ".Automatic", "dir"));
  EXPECT_FALSE(FindUserTool(files, ".Automatic", "notes"));
}

TEST_F(UserToolStoreTest, WrittenToolsKeepQuotesAndRefuseProgramGroups) {
  // The inner quotes are written as they are between the single quotes of the ini value.
  const TUserTool tool{"New", "Say", {8, "\"echo\" x\""}};
  ASSERT_TRUE(WriteUserTool(files, tool));
  EXPECT_NE(TTempFolder::ReadFile(files.userFile).find("Say='8,\"echo\" x\"'"), std::string::npos);
  EXPECT_EQ(FindUserTool(files, "New", "Say"), tool);
  // Refused: a program group, an empty group, the Config section and a command with a newline.
  // Afterwards New still holds only Say, and the program file is unchanged byte for byte.
  EXPECT_FALSE(WriteUserTool(files, {".Samples", "X", {0, "cat"}}));
  EXPECT_FALSE(WriteUserTool(files, {"", "X", {0, "cat"}}));
  EXPECT_FALSE(WriteUserTool(files, {"Config", "X", {0, "cat"}}));
  EXPECT_FALSE(WriteUserTool(files, {"New", "X", {0, "cat\nrm -rf ~"}}));
  EXPECT_EQ(Names("New"), (std::vector<std::string>{"Say"}));
  EXPECT_EQ(TTempFolder::ReadFile(files.programFile), "[Samples]\r\nSort='1,sort'\r\n");
}

TEST_F(UserToolStoreTest, RemovingTheLastToolRemovesItsGroup) {
  // Removing one tool keeps the others in order. Removing Solo's only tool removes the Solo group,
  // and a program group's tool cannot be removed.
  ASSERT_TRUE(RemoveUserTool(files, "Default", "Quoted"));
  EXPECT_EQ(Names("Default"), (std::vector<std::string>{"Identity", "Windows"}));
  ASSERT_TRUE(RemoveUserTool(files, "Solo", "Only"));
  EXPECT_EQ(ListToolGroups(files),
            (std::vector<std::string>{"Default", ".Automatic", ".Samples"}));
  EXPECT_FALSE(RemoveUserTool(files, ".Samples", "Sort"));
}

TEST_F(UserToolStoreTest, EditMovesTheToolAndDropsAnEmptiedGroup) {
  const TUserTool old = *FindUserTool(files, "Solo", "Only");
  const TUserTool moved{"Default", "Only Moved", {2, "cat"}};
  // A moved tool is added at the end of its new group, and the emptied Solo group is dropped. A
  // replace with the same group and name keeps the tool's position.
  ASSERT_TRUE(ReplaceUserTool(files, old, moved));
  EXPECT_EQ(FindUserTool(files, "Default", "Only Moved"), moved);
  EXPECT_EQ(ListToolGroups(files),
            (std::vector<std::string>{"Default", ".Automatic", ".Samples"}));
  // Same group and name: the value changes in place.
  const TUserTool changed{"Default", "Identity", {0, "tac"}};
  ASSERT_TRUE(ReplaceUserTool(files, changed, changed));
  EXPECT_EQ(Names("Default"),
            (std::vector<std::string>{"Identity", "Quoted", "Windows", "Only Moved"}));
}

TEST_F(UserToolStoreTest, CopyNamesTakeTheFirstFreeNumber) {
  TUserTool identity = *FindUserTool(files, "Default", "Identity");
  // The first free number from 1 is taken, so 2 is given when 1 and 3 exist. When 1 to 99 are all
  // taken there is no name.
  EXPECT_EQ(CopyToolName(files, identity), "Identity 1");
  ASSERT_TRUE(WriteUserTool(files, {"Default", "Identity 1", {0, "cat"}}));
  ASSERT_TRUE(WriteUserTool(files, {"Default", "Identity 3", {0, "cat"}}));
  EXPECT_EQ(CopyToolName(files, identity), "Identity 2");
  for (int n = 1; n <= 99; ++n)
    ASSERT_TRUE(WriteUserTool(files, {"Default", "Identity " + std::to_string(n), {0, "cat"}}));
  EXPECT_FALSE(CopyToolName(files, identity));
  // From a program group the name stays.
  EXPECT_EQ(CopyToolName(files, *FindUserTool(files, ".Samples", "Sort")), "Sort");
}

TEST_F(UserToolStoreTest, InstalledScriptsQuoteTheirPathOrAreRefused) {
  const std::string path = folder / "My Tool.lua";
  TTempFolder::WriteFile(path, "-- $KVTUT$CONFIG: FileText\n");
  // The tool goes to Default, named by the file stem. It takes flags 21 from the config line, and
  // its path is quoted because it holds a space.
  const std::optional<TUserTool> tool = MakeInstalledTool(path);
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->group, "Default");
  EXPECT_EQ(tool->name, "My Tool");
  EXPECT_EQ(tool->value, (TUserToolValue{21, "\"" + path + "\""}));
  ASSERT_TRUE(WriteUserTool(files, *tool));
  EXPECT_EQ(FindUserTool(files, "Default", "My Tool"), tool);

  // Paths holding a double quote or a backslash cannot be quoted this way and are refused.
  EXPECT_FALSE(MakeInstalledTool(folder / "say \"hi\".lua"));
  EXPECT_FALSE(MakeInstalledTool(folder / "back\\slash.lua"));
}

}  // namespace
}  // namespace kvt
