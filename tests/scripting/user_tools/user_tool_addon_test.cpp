#include "scripting/user_tools/user_tool_addon.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/utils/scoped_env.h"
#include "tests/utils/temp_folder.h"

namespace kvt {
namespace {

// A stand-in "php" in PATH: a shell script that runs the add-on script with sh.
class UserToolAddOnTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(bin.IsValid() && data.IsValid());
    TTempFolder::WriteFile(bin / "php", "#!/bin/sh\nexec /bin/sh \"$@\"\n");
    ASSERT_EQ(::chmod((bin / "php").c_str(), 0700), 0);
    setup.workFolder = data.Path();
    setup.tempFolder = data.Path();
  }
  TTempFolder bin, data;
  TToolRunSetup setup;
};

TEST_F(UserToolAddOnTest, RunsOnlyWithItsScriptAndPhp) {
  const std::string withPhp = bin.Path() + ":/usr/bin:/bin";
  TScopedEnv path("PATH", withPhp.c_str());
  EXPECT_FALSE(HasAddOnTool(data.Path()));
  EXPECT_FALSE(CanRunAddOnTool(data.Path()));
  TTempFolder::WriteFile(data / "kvt2_addon.php", "cat; echo made\n");
  EXPECT_TRUE(HasAddOnTool(data.Path()));
  EXPECT_TRUE(CanRunAddOnTool(data.Path()));
  const TToolRunResult result = RunAddOnTool(setup, nullptr);
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.output, "\r\nmade\n");  // the one-line input, then the script's own output

  TScopedEnv noPhp("PATH", "/usr/bin/no-such-folder");
  EXPECT_TRUE(HasAddOnTool(data.Path()));
  EXPECT_FALSE(CanRunAddOnTool(data.Path()));
}

}  // namespace
}  // namespace kvt
