// The property table that methods see and the spec operations, against one fake spec.
#include <gtest/gtest.h>

#include "notation/items/user_object.h"
#include "sandbox_fixture.h"
#include "scripting/user_object_plugins.h"
#include "scripting/user_object_typed_properties.h"

namespace kvt::test {
namespace {

// One entry of each type, an array entry and keyed ones (given their key as id).
constexpr char kSpecPlugin[] = R"(
local t = {
  spec = {
    { id = "Text", label = "Caption", default = "hi" },
    Shape = { type = "enum", list = { "box", "oval" }, default = "box" },
    Shown = { type = "bool", default = true },
    Count = { type = "int", min = 1, max = 9, default = 2, step = 0 },
    Scale = { type = "float", min = 0.5, max = 2, default = 1, step = 0.001 },
  },
}
return t
)";

// Each test gets a fresh plug-in registry on the sandbox host with the "Spec" type loaded from
// kSpecPlugin.
class UserPropTableTest : public SandboxTest {
protected:
  void SetUp() override {
    SandboxTest::SetUp();
    plugins = std::make_unique<TUserObjectPlugins>(*host);
    plugins->LoadTypeText("Spec", kSpecPlugin, "1");
    // Every later check reads this spec, so a failed load stops the test here.
    ASSERT_TRUE(plugins->IsTypeLoaded("Spec"));
  }
  // Runs `body` as a function of p under a context of `kind` about `object`; "" or the error.
  std::string RunOn(TKVTUserObject& object, TLuaRunKind kind, const std::string& body) {
    lua_State* L = host->GetState();
    TLuaRunContext context;
    context.kind = kind;
    context.userObject = &object;
    std::string error;
    // Restoring this top at the end drops the chunk's result or error message, so repeated runs do
    // not grow the Lua stack.
    const int top = lua_gettop(L);
    const std::string chunk = "local p = ...; " + body;
    if (luaL_loadbufferx(L, chunk.data(), chunk.size(), "=t", "t") != 0) return "<syntax>";
    // The property table is taken from the registry and pushed as the chunk's one argument.
    // CallProtected then calls with one argument and one result under the context, which is how
    // the table knows the object and the run kind.
    lua_getfield(L, LUA_REGISTRYINDEX, ":ud:kvtUserPropTable");
    const int status = host->CallProtected(1, 1, &context);
    // Numbers come back as their text, and nil or no return value as empty text, so bodies that
    // only write return "".
    std::string result = status == 0 ? (lua_tostring(L, -1) ? lua_tostring(L, -1) : "")
                                     : "<error: " + host->GetLastError() + ">";
    lua_settop(L, top);
    return result;
  }
  std::unique_ptr<TUserObjectPlugins> plugins;
};

struct TPropReadCase {
  const char* name;
  // A null stored value leaves the parameter unset, so the spec default shows.
  const char* stored;  // null: not stored
  const char* expected;
};

// An unstored value reads as its default, and an enum text must match its list exactly ("Oval"
// falls back to "box"). Bool texts such as "YES" and "0" are parsed, and ints are truncated then
// clamped to min..max ("3.9" gives 3, "12" gives 9, "-4" gives 1). A name with no spec entry reads
// its stored text, or nil.
TEST_F(UserPropTableTest, ReadsConvertStoredTextsByTheSpec) {
  const TPropReadCase cases[] = {
      {"Text", nullptr, "hi"},    {"Text", "x y", "x y"},    {"Shape", "oval", "oval"},
      {"Shape", "Oval", "box"},   {"Shown", "YES", "true"},  {"Shown", "0", "false"},
      {"Shown", nullptr, "true"}, {"Count", "12", "9"},      {"Count", "3.9", "3"},
      {"Count", "-4", "1"},       {"Scale", "1.25", "1.25"}, {"Scale", "7", "2"},
      {"Free", "own", "own"},     {"Free", nullptr, "nil"},
  };
  for (const TPropReadCase& c : cases) {
    // A fresh object per case keeps one case's stored value out of the next.
    TKVTUserObject object("Spec");
    if (c.stored) object.SetParam(c.name, c.stored);
    EXPECT_EQ(RunOn(object, TLuaRunKind::kDraw, std::string("return tostring(p.") + c.name + ")"),
              c.expected)
        << c.name << " " << (c.stored ? c.stored : "(none)");
  }
}

// Defaults and list values of other Lua types read as their texts would: numbers as Lua shows
// them, booleans as "Y"/"N", anything else as empty text.
constexpr char kOddSpecPlugin[] = R"(
return {
  spec = {
    Num = { type = "text", default = 2.5 },
    Flag = { type = "text", default = false },
    Tab = { type = "text", default = {} },
    Size = { type = "enum", list = { 10, 20, true }, default = 20 },
    Yes = { type = "bool", default = "yes" },
    Five = { type = "int", default = "5.7", min = 0, max = 9 },
    Big = { type = "float", default = 99 },
    Odd = { type = "nope", default = 3 },
  },
}
)";

// A numeric text default reads as "2.5", false as "N" and a table as empty text. Enum list entries
// become texts, so stored "10" and "Y" (from true) match while "30" falls back to "20". Bool
// default "yes" is parsed, int "5.7" becomes 5 and stored "12" clamps to 9, and an unknown type
// reads as text.
TEST_F(UserPropTableTest, DefaultsAndListsOfOtherTypesReadAsTheirTexts) {
  plugins->LoadTypeText("Odd", kOddSpecPlugin, "1");
  ASSERT_TRUE(plugins->IsTypeLoaded("Odd"));
  const TPropReadCase cases[] = {
      {"Num", nullptr, "2.5 string"},   {"Flag", nullptr, "N string"},
      {"Tab", nullptr, " string"},      {"Size", nullptr, "20 string"},
      {"Size", "10", "10 string"},      {"Size", "Y", "Y string"},
      {"Size", "30", "20 string"},      {"Yes", nullptr, "true boolean"},
      {"Five", nullptr, "5 number"},    {"Five", "12", "9 number"},
      {"Big", nullptr, "99 number"},    {"Odd", nullptr, "3 string"},
  };
  for (const TPropReadCase& c : cases) {
    TKVTUserObject object("Odd");
    if (c.stored) object.SetParam(c.name, c.stored);
    const std::string read = std::string("p.") + c.name;
    // Appending type() checks the Lua type as well as the text, e.g. "5 number" rather than "5
    // string".
    EXPECT_EQ(RunOn(object, TLuaRunKind::kDraw,
                    "return tostring(" + read + ") .. ' ' .. type(" + read + ")"),
              c.expected)
        << c.name << " " << (c.stored ? c.stored : "(none)");
  }
}

TEST_F(UserPropTableTest, WritesStoreTextsAndRespectTheContext) {
  TKVTUserObject object("Spec");
  // "40" lies outside Count's 1..9 range, so p.Count reads 9 and writing it back stores "9".
  object.SetParam("Count", "40");
  // Assigning a property to itself stores its clamped value.
  EXPECT_EQ(RunOn(object, TLuaRunKind::kEdit,
                  "p.Count = p.Count p.On = true p.Off = false p.N = 2.5 p.Class = 'StaffSig' "
                  "p.Pos = 3 return ''"),
            "");
  EXPECT_EQ(*object.FindParamValue("Count"), "9");
  // Booleans are stored as "Y"/"N" and numbers as their text.
  EXPECT_EQ(*object.FindParamValue("On"), "Y");
  EXPECT_EQ(*object.FindParamValue("Off"), "N");
  EXPECT_EQ(*object.FindParamValue("N"), "2.5");
  // Class and Pos are not stored as parameters: Class sets the object's class, and Pos is kept
  // negated (3 becomes -3.0f) yet reads back as 3.
  EXPECT_EQ(object.GetClass(), kUserClassStaffSig);
  EXPECT_EQ(object.GetPos(), -3.0f);
  EXPECT_EQ(RunOn(object, TLuaRunKind::kDraw, "return p.Class .. ' ' .. p.Pos"), "StaffSig 3");
  // Assigning nil removes the stored property.
  EXPECT_EQ(RunOn(object, TLuaRunKind::kEdit, "p.N = nil return tostring(p.N)"), "nil");

  // Writes need an edit context, Color is read-only, a name with a space cannot be created, and
  // under kInit even reads fail.
  EXPECT_EQ(RunOn(object, TLuaRunKind::kDraw, "p.Count = 1"),
            "<error: t:1: Invalid user object update context>");
  EXPECT_EQ(RunOn(object, TLuaRunKind::kEdit, "p.Color = 1"),
            "<error: t:1: Attempt to change a read-only property ('Color')>");
  EXPECT_EQ(RunOn(object, TLuaRunKind::kEdit, "p['bad name'] = 1"),
            "<error: t:1: Could not create a 'bad name' property.>");
  EXPECT_EQ(RunOn(object, TLuaRunKind::kInit, "return p.Count"),
            "<error: t:1: Invalid user object reference context>");
  // pairs lists only stored parameters in store order: N was removed, and Class, Pos and unstored
  // defaults do not appear.
  EXPECT_EQ(
      RunOn(object, TLuaRunKind::kDraw,
            "local s = '' for k, v in pairs(p) do s = s .. k .. '=' .. v .. ';' end return s"),
      "Count=9;On=Y;Off=N;");
}

TEST_F(UserPropTableTest, SpecOperationsPutSpecPropertiesFirst) {
  std::vector<TUserPropSpec> spec;
  // Array entries come before keyed ones, so Text is entry 0 of the five.
  ASSERT_TRUE(TUserObjectSpecs(*plugins).ReadSpec("Spec", spec));
  ASSERT_EQ(spec.size(), 5u);
  EXPECT_EQ(spec[0].id, "Text");
  const TUserPropSpec* count = FindPropSpec(spec, "Count");
  ASSERT_NE(count, nullptr);
  // Count's step 0 reads as 1, and Scale's 0.001 as 0.01.
  EXPECT_EQ(count->step, 1);
  EXPECT_EQ(FindPropSpec(spec, "Scale")->step, 0.01);
  EXPECT_EQ(FindPropSpec(spec, "Shape")->list, (std::vector<std::string>{"box", "oval"}));

  TKVTUserObject source("Spec");
  source.SetParam("Extra", "e");
  source.SetParam("Empty", "");
  source.SetParam("Count", "99");
  source.SetParam("Shown", "no");
  TKVTUserObject target("Other");
  // The target takes the source's type. Each spec property is written first, converted or
  // defaulted ("99" becomes "9", "no" becomes "N"), then the source's other non-empty parameters.
  // The empty one is dropped, which gives six entries.
  ASSERT_TRUE(TUserObjectSpecs(*plugins).ApplyObjectSpec(target, source));
  EXPECT_EQ(target.GetTypeName(), "Spec");
  std::vector<std::pair<std::string, std::string>> stored;
  for (int i = 0; i < target.GetParamCount(); ++i)
    stored.emplace_back(target.GetParamName(i), target.GetParamValue(i));
  // Spec order in the table is array entries, then keyed ones in the table's own order.
  ASSERT_EQ(stored.size(), 6u);
  EXPECT_EQ(stored[0], (std::pair<std::string, std::string>{"Text", "hi"}));
  EXPECT_EQ(stored[5], (std::pair<std::string, std::string>{"Extra", "e"}));
  EXPECT_EQ(*target.FindParamValue("Count"), "9");
  EXPECT_EQ(*target.FindParamValue("Shown"), "N");
  EXPECT_EQ(target.FindParamValue("Empty"), nullptr);

  // Applied to itself, the object keeps its other properties.
  ASSERT_TRUE(TUserObjectSpecs(*plugins).ApplyObjectSpec(source, source));
  EXPECT_EQ(*source.FindParamValue("Extra"), "e");
  EXPECT_EQ(source.GetParamName(0), "Text");

  std::vector<std::string> names;
  TKVTUserObject own("Spec");
  own.SetParam("Mine", "1");
  own.SetParam("Count", "1");
  // Spec names come first, then the object's own names. Count is listed once, giving 5 spec names
  // plus "Mine".
  ASSERT_TRUE(TUserObjectSpecs(*plugins).ListPropertyNames(own, names));
  ASSERT_EQ(names.size(), 6u);
  EXPECT_EQ(names.front(), "Text");
  EXPECT_EQ(names.back(), "Mine");
}

// A suspended type has no readable spec, and a refused apply leaves the object's stored "99"
// untouched.
TEST_F(UserPropTableTest, SpecOfASuspendedTypeIsRefused) {
  plugins->Suspend("Spec");
  std::vector<TUserPropSpec> spec;
  EXPECT_FALSE(TUserObjectSpecs(*plugins).ReadSpec("Spec", spec));
  TKVTUserObject object("Spec");
  object.SetParam("Count", "99");
  EXPECT_FALSE(TUserObjectSpecs(*plugins).ApplyObjectSpec(object, object));
  EXPECT_EQ(*object.FindParamValue("Count"), "99");
}

TEST_F(UserPropTableTest, MalformedSpecFailsTheLoad) {
  // One spec entry that is not a table fails the whole load, and the host keeps the error naming
  // the type.
  plugins->LoadTypeText("BadSpec", "return { spec = { 'not a table' } }", "1");
  EXPECT_FALSE(plugins->IsTypeLoaded("BadSpec"));
  EXPECT_EQ(host->GetLastError(), "invalid 'spec' for 'BadSpec'");
}

}  // namespace
}  // namespace kvt::test
