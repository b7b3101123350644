// The help text of a plug-in file, its sections, and the links a help text may open.
#include <gtest/gtest.h>

#include "scripting/user_object_type_text.h"
#include "tests/utils/temp_folder.h"

namespace kvt {
namespace {

// Only a block comment that opens the file counts, after blank lines or indentation. A line
// comment, a comment after code, an unclosed comment or a malformed level marker each give empty
// text. A matching run of equals signs lets "]]" appear inside.
TEST(PluginHelpText, IsTheLeadingBlockComment) {
  struct TCase {
    const char* file;
    const char* help;
  } cases[] = {
      {"--[[\nA box.\n]]\nreturn {}", "A box."},
      {"\n\n  --[==[\nHas ]] inside.\n]==]\nreturn {}", "Has ]] inside."},
      {"\xEF\xBB\xBF--[[One line]]", "One line"},
      {"-- a line comment\nreturn {}", ""},
      {"return {} --[[late]]", ""},
      {"--[[never closed", ""},
      {"--[=x[odd]]", ""},
  };
  // Streaming the file text names the failing case in the test output.
  for (const TCase& c : cases) EXPECT_EQ(PluginHelpText(c.file), c.help) << c.file;
  // A 100000-character comment is cut to exactly kMaxPluginHelpChars rather than refused.
  EXPECT_EQ(PluginHelpText("--[[" + std::string(100000, 'x') + "]]").size(), kMaxPluginHelpChars);
}

// Text before the first "@" line is the general help, and each "@Name" line starts section Name,
// with spaces round the name ignored. Names match whole and by case, so "size" finds nothing and
// "@Sizes" is a section of its own. Two blank lines in a row become one, while indentation stays.
TEST(PluginHelpText, SectionsNameTheParametersHelp) {
  const char* file =
      "--[[\nA box.\nDrawn round a caption.\n\n\n  More about it.\n"
      "@Size\nHow big.\n\nIn steps.\n@ Count \nHow many.\n@Sizes\nNot Size.\n]]\nreturn {}";
  struct TCase {
    const char* section;
    const char* help;
  } cases[] = {
      {"", "A box.\nDrawn round a caption.\n\n  More about it."},
      {"Size", "How big.\n\nIn steps."},
      {"Count", "How many."},
      {"size", ""},
      {"Missing", ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(PluginHelpText(file, c.section), c.help) << c.section;
  // Only the first lines of a long comment are looked at.
  std::string longer = "--[[\nTop.\n";
  // kMaxPluginHelpLines filler lines push "@Late" past the line limit, so that section is not
  // found.
  for (int i = 0; i < kMaxPluginHelpLines; ++i) longer += "filler\n";
  longer += "@Late\nToo far down.\n]]";
  EXPECT_EQ(PluginHelpText(longer, "Late"), "");
}

TEST(PluginHelpText, IsReadFromTheTypesPluginFile) {
  TTempFolder folder;
  // Only "Box.kvtuser.lua" belongs to type "Box", so the help in "Box.lua" is never returned.
  TTempFolder::WriteFile(folder / "Box.kvtuser.lua", "--[[\nA box.\n@Size\nHow big.\n]]\nreturn {}");
  TTempFolder::WriteFile(folder / "Box.lua", "--[[\nNot a plug-in.\n]]");
  EXPECT_EQ(UserObjectHelpText(folder.Path(), "Box"), "A box.");
  EXPECT_EQ(UserObjectHelpText(folder.Path(), "Box", "Size"), "How big.");
  // Only a valid type name reaches the file system.
  for (const char* type : {"Other", "", "../Box", ".Box", "Box/x"})
    EXPECT_EQ(UserObjectHelpText(folder.Path(), type), "") << type;
  // An empty folder path gives empty text.
  EXPECT_EQ(UserObjectHelpText("", "Box"), "");
}

TEST(PluginHelpText, OnlyWebAddressesAreLinks) {
  // The scheme is matched regardless of case.
  for (const char* url : {"http://a.example", "HTTPS://a.example/x"}) EXPECT_TRUE(IsWebLink(url));
  // "httpx" shows the scheme must match whole, not merely begin with "http".
  for (const char* url : {"file:///etc", "javascript:x", "httpx://a", "mailto:a@b", ""})
    EXPECT_FALSE(IsWebLink(url)) << url;
}

}  // namespace
}  // namespace kvt
