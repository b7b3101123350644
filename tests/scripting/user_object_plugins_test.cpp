// The plug-in registry: loading from a folder and from text, reloading, suspension of hostile
// plug-ins, the property table and the spec operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "notation/items/user_object.h"
#include "sandbox_fixture.h"
#include "scripting/user_object_plugins.h"
#include "scripting/user_object_script_host.h"
#include "scripting/user_object_typed_properties.h"

namespace kvt::test {
namespace {

// A plug-in that is well behaved, with width always 3; the tests use it as the type that must keep
// working.
constexpr char kGoodPlugin[] = "return { width = function(p) return 3 end }";

class UserObjectPluginsTest : public SandboxTest {
protected:
  void SetUp() override {
    SandboxTest::SetUp();
    // Made after the base SetUp, which supplies the host the registry runs on.
    plugins = std::make_unique<TUserObjectPlugins>(*host);
  }
  bool Logged(const std::string& text) const {
    return std::any_of(log.lines.begin(), log.lines.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
  }
  // The width method's result on a throw-away object (nullopt: none).
  std::optional<double> Width(const std::string& type) {
    // The object and context are made for this call only, with predraw as the kind of run.
    TKVTUserObject object(type);
    TLuaRunContext context;
    context.kind = TLuaRunKind::kPredraw;
    context.userObject = &object;
    // `.number` is empty when the method gave no number, as the NaN and nil cases show.
    return plugins
        ->CallMethod(type, "width", context, TPluginCallLimits::kWidth,
                     TUserObjectPlugins::TExpect::kNumber)
        .number;
  }
  std::unique_ptr<TUserObjectPlugins> plugins;
};

TEST_F(UserObjectPluginsTest, FolderLoadsOnlyPluginFilesOfValidTypeNames) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kvt_plugins_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  // A directory whose name has the plug-in suffix must not load as a type.
  std::filesystem::create_directories(folder / "Dir.kvtuser.lua");
  for (const char* name : {"Box.kvtuser.lua", "Upper.KVTUSER.LUA", ".Hidden.kvtuser.lua",
                           "Bad!.kvtuser.lua", "Other.lua", ".kvtuser.lua"})
    std::ofstream(folder / name) << kGoodPlugin;
  plugins->LoadPluginFolder(folder.string());
  std::vector<std::string> names = plugins->GetTypeNames();
  std::sort(names.begin(), names.end());
  // Only Box and Upper load: the suffix's case does not matter, while the hidden name, the '!',
  // the other suffix and the empty type name are skipped.
  EXPECT_EQ(names, (std::vector<std::string>{"Box", "Upper"}));
  EXPECT_EQ(Width("Box"), 3.0);

  // Only a file whose time changed loads again; an older time counts as a change too.
  log.lines.clear();
  std::filesystem::last_write_time(
      folder / "Box.kvtuser.lua",
      std::filesystem::last_write_time(folder / "Box.kvtuser.lua") - std::chrono::hours(1));
  std::ofstream(folder / "Box.kvtuser.lua", std::ios::app) << "\n";
  // The final time is 24 hours back, earlier than the one loaded, yet reload counts it as a
  // change; unchanged Upper logs nothing.
  std::filesystem::last_write_time(
      folder / "Box.kvtuser.lua",
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
  plugins->ReloadPluginFolder();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Reloading object type 'Box'"}));
  std::filesystem::remove_all(folder);
}

TEST_F(UserObjectPluginsTest, LookupsFollowCaseRules) {
  plugins->LoadTypeText("Box", kGoodPlugin, "1");
  plugins->LoadTypeText("Broken", "return 5", "1");
  EXPECT_TRUE(Logged("'Broken' should return a method table"));
  EXPECT_EQ(plugins->GetTypeNames(), (std::vector<std::string>{"Box", "Broken"}));
  EXPECT_TRUE(plugins->IsTypeLoaded("Box"));
  EXPECT_FALSE(plugins->IsTypeLoaded("Broken"));
  EXPECT_EQ(plugins->FindLoadedType("bOX"), "Box");
  // Lookup ignores case but only finds types that loaded, so Broken gives "".
  EXPECT_EQ(plugins->FindLoadedType("broken"), "");
  std::string name = "box";
  EXPECT_TRUE(plugins->IsKnownType(name, false));
  EXPECT_EQ(name, "box");
  // With true, the name is rewritten to the registered spelling "Box".
  EXPECT_TRUE(plugins->IsKnownType(name, true));
  EXPECT_EQ(name, "Box");
  plugins->RemoveType("BOX");
  EXPECT_EQ(plugins->GetTypeNames(), (std::vector<std::string>{"Broken"}));
  EXPECT_FALSE(plugins->IsTypeLoaded("Box"));
  // The same time again does nothing; a removed type loads as new.
  log.lines.clear();
  // Broken with the same version "1" is skipped, and Box loads again as new; neither logs a line.
  plugins->LoadTypeText("Broken", "return 5", "1");
  plugins->LoadTypeText("Box", kGoodPlugin, "1");
  EXPECT_TRUE(log.lines.empty());
}

struct THostileCase {
  const char* name;
  // A string_view so the bytecode row can hold an embedded zero byte with its length of 12.
  std::string_view text;
  const char* method;   // null: the file fails as it loads
  const char* message;  // a part of the logged message
  bool suspended;
};

// Rows with a method must fail when called and get the type suspended. Rows without one must fail
// while loading, which leaves the type unloaded but listed and not suspended.
const THostileCase kHostileCases[] = {
    {"endless draw", "return { draw = function(p) while true do end end }", "draw",
     "Execution limit exceeded.", true},
    {"gigantic rep", "return { draw = function(p) local s = string.rep('x', 2^40) end }", "draw",
     "Memory usage limit exceeded.", true},
    {"text width", "return { width = function(p) return 'wide' end }", "width",
     "width function for 'Hostile' should return a number", true},
    {"table width", "return { width = function(p) return {} end }", "width",
     "width function for 'Hostile' should return a number", true},
    {"erring gc", "setmetatable({}, {__gc = function() error('boom') end}) return {}", nullptr,
     "__gc", false},
    {"gigantic load", "local s = 'x' for i = 1, 1e9 do s = s .. s end return {}", nullptr,
     "Memory usage limit exceeded.", false},
    {"bytecode", std::string_view("\x1bLua\x52\x00\x01\x04\x08\x04\x08\x00", 12), nullptr,
     "binary chunk", false},
    {"string metatable", "getmetatable('').__index = function() return 1 end return {}", nullptr,
     "", false},
    {"error in draw", "return { draw = function(p) error('plug-in fault') end }", "draw",
     "plug-in fault", true},
};

TEST_F(UserObjectPluginsTest, HostilePluginsAreSuspendedAndOthersKeepWorking) {
  // Growing memory costs time in page faults: under a small cap the plug-ins that allocate
  // without end meet the cap long before their time limit, however busy the machine is.
  MakeHost("", size_t{8} << 20);
  // The registry is rebuilt on the new host.
  plugins = std::make_unique<TUserObjectPlugins>(*host);
  for (const THostileCase& c : kHostileCases) {
    SCOPED_TRACE(c.name);
    log.lines.clear();
    // The row name is used as the version, so both types load again in every row instead of being
    // skipped as unchanged.
    plugins->LoadTypeText("Good", kGoodPlugin, c.name);
    plugins->LoadTypeText("Hostile", c.text, c.name);
    if (c.method != nullptr) {
      ASSERT_TRUE(plugins->IsTypeLoaded("Hostile"));
      TKVTUserObject object("Hostile");
      TLuaRunContext context;
      context.kind = TLuaRunKind::kDraw;
      context.userObject = &object;
      const auto result = plugins->CallMethod("Hostile", c.method, context, 200,
                                              std::string(c.method) == "width"
                                                  ? TUserObjectPlugins::TExpect::kNumber
                                                  : TUserObjectPlugins::TExpect::kNothing);
      EXPECT_FALSE(result.ran);
      EXPECT_TRUE(plugins->IsSuspended("Hostile"));
      EXPECT_TRUE(Logged("The 'Hostile' object plugin has been suspended"));
    } else {
      EXPECT_FALSE(plugins->IsTypeLoaded("Hostile"));
      EXPECT_EQ(plugins->GetTypeNames(), (std::vector<std::string>{"Good", "Hostile"}));
    }
    EXPECT_TRUE(Logged(c.message)) << ::testing::PrintToString(log.lines);
    // The good type must keep its width and the host must stay available after each hostile row.
    EXPECT_EQ(Width("Good"), 3.0);
    EXPECT_FALSE(host->IsUnavailable());
    // Bans and the hostile type are cleared so the next row starts fresh.
    host->ClearBans();
    plugins->RemoveType("Hostile");
  }
}

TEST_F(UserObjectPluginsTest, NanOrNilWidthIsNoResultAndDoesNotSuspend) {
  for (const char* text :
       {"return { width = function(p) return 0/0 end }", "return { width = function(p) end }"}) {
    plugins->LoadTypeText("Odd", text, text);
    // A NaN or missing width gives no result and leaves the type running.
    EXPECT_EQ(Width("Odd"), std::nullopt) << text;
    EXPECT_FALSE(plugins->IsSuspended("Odd"));
  }
  plugins->LoadTypeText("Huge", "return { width = function(p) return 1e300 end }", "1");
  // A width of 1e300 is held to 99,999,999.
  EXPECT_EQ(Width("Huge"), 99'999'999.0);
}

TEST_F(UserObjectPluginsTest, SuspendedTypeRunsNothingUntilBansClear) {
  plugins->LoadTypeText("Once",
                        "local n = 0 return { width = function(p) n = n + 1 "
                        "if n == 1 then error('first') end return n end }",
                        "1");
  EXPECT_EQ(Width("Once"), std::nullopt);
  // The second call would succeed, but the suspended type does not run, so n stays 1.
  EXPECT_EQ(Width("Once"), std::nullopt);
  host->ClearBans();
  // Once bans clear, the call runs again and n reaches 2, which shows the second call never ran.
  EXPECT_EQ(Width("Once"), 2.0);
}

// The score window's refresh: suspensions lifted, new and changed plug-ins loaded.
TEST_F(UserObjectPluginsTest, RefreshLiftsSuspensionsAndLoadsNewFiles) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kvt_refresh_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Box.kvtuser.lua") << kGoodPlugin;
  plugins->LoadPluginFolder(folder.string());
  plugins->Suspend("Box");
  // Written after the folder was loaded, so only the refresh can bring in this type.
  std::ofstream(folder / "Added.kvtuser.lua") << kGoodPlugin;
  TUserObjectScriptHost objects(*plugins);
  // Called through the TUserObjectHost interface.
  static_cast<TUserObjectHost&>(objects).ReloadUserObjectTypes();
  EXPECT_FALSE(plugins->IsSuspended("Box"));
  EXPECT_EQ(Width("Added"), 3.0);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kvt::test
