// The help text of a plug-in file and the links a help text may open.
#include <gtest/gtest.h>

#include "scripting/user_object_type_text.h"

namespace kvt {
namespace {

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
  for (const TCase& c : cases) EXPECT_EQ(PluginHelpText(c.file), c.help) << c.file;
  EXPECT_EQ(PluginHelpText("--[[" + std::string(100000, 'x') + "]]").size(), kMaxPluginHelpChars);
}

TEST(PluginHelpText, OnlyWebAddressesAreLinks) {
  for (const char* url : {"http://a.example", "HTTPS://a.example/x"}) EXPECT_TRUE(IsWebLink(url));
  for (const char* url : {"file:///etc", "javascript:x", "httpx://a", "mailto:a@b", ""})
    EXPECT_FALSE(IsWebLink(url)) << url;
}

}  // namespace
}  // namespace kvt
