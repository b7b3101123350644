// The User page's property table against a fake spec: rows in spec order with their controls,
// the overflow past 16 named in the alert log, and values written back converted.
#include <gtest/gtest.h>

#include "notation/items/user_object.h"
#include "sandbox_fixture.h"
#include "scripting/user_object_plugins.h"
#include "scripting/user_property_table.h"
#include "typed_properties_plugin.h"

namespace kvt::test {
namespace {

class UserPropertyTableTest : public SandboxTest {
protected:
  void SetUp() override {
    SandboxTest::SetUp();
    plugins = std::make_unique<TUserObjectPlugins>(*host);
    plugins->LoadTypeText("Page", kTypedPropertiesPlugin, "1");
    // Twenty spec entries: more than the page shows.
    std::string many =
        "local s = {} for i = 1, 20 do s[i] = { id = 'P' .. i } end "
        "return { spec = s }";
    // Each of P1..P20 has only an id, which is enough to make a row.
    plugins->LoadTypeText("Many", many, "1");
  }
  std::unique_ptr<TUserObjectPlugins> plugins;
};

TEST_F(UserPropertyTableTest, RowsFollowTheSpecThenTheObjectsOwn) {
  TKVTUserObject object("Page");
  object.SetParam("Own", "mine");
  object.SetParam("Count", "9");
  object.SetParam("Kind", "z");
  TUserObjectSpecs specs(*plugins);
  TUserPropertyTable table;
  // Build fills the table from the spec and the object, and reports overflow through the fixture's
  // log.
  ASSERT_TRUE(TUserPropertyTable::Build(specs, object, log, table));
  // The five spec rows come first, then the object's own "Own"; Kind and Count are spec entries,
  // so they are not repeated. Stored values are shown converted: Kind's "z" is not in its choices
  // and shows "b", and Count's "9" shows "5". The label "Caption <b>" is kept as written.
  ASSERT_EQ(table.rows.size(), 6u);
  struct TExpected {
    const char* name;
    const char* label;
    TUserPropType type;
    const char* value;
  } expected[] = {
      {"Title", "Caption <b>", kPropText, ""},
      {"Kind", "Kind", kPropEnum, "b"},
      {"On", "On", kPropBool, "N"},
      {"Count", "Count", kPropInt, "5"},
      {"Scale", "Scale", kPropFloat, ""},
      {"Own", "Own", kPropText, "mine"},
  };
  for (size_t i = 0; i < table.rows.size(); ++i) {
    EXPECT_EQ(table.rows[i].name, expected[i].name);
    EXPECT_EQ(table.rows[i].label, expected[i].label);
    EXPECT_EQ(table.rows[i].type, expected[i].type);
    EXPECT_EQ(table.rows[i].value, expected[i].value) << expected[i].name;
  }
  EXPECT_EQ(table.rows[1].choices, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(table.rows[4].step, 0.25);
  EXPECT_TRUE(log.lines.empty());

  // Values come back converted by each row's type.
  table.rows[0].value = "Hello";
  table.rows[1].value = "nope";
  table.rows[2].value = "yes";
  table.rows[3].value = "-3";
  table.rows[4].value = "0.5";
  table.rows[5].value = "";
  // WriteTo converts each value by its row type. "nope" is not a choice and stores "a", "yes"
  // stores "Y" and "-3" stores "0". The emptied own row removes "Own".
  table.WriteTo(object);
  EXPECT_EQ(*object.FindParamValue("Title"), "Hello");
  EXPECT_EQ(*object.FindParamValue("Kind"), "a");
  EXPECT_EQ(*object.FindParamValue("On"), "Y");
  EXPECT_EQ(*object.FindParamValue("Count"), "0");
  EXPECT_EQ(*object.FindParamValue("Scale"), "0.5");
  EXPECT_EQ(object.FindParamValue("Own"), nullptr);
}

TEST_F(UserPropertyTableTest, PastSixteenTheRestAreNamedInTheLog) {
  TKVTUserObject object("Many");
  TUserObjectSpecs specs(*plugins);
  TUserPropertyTable table;
  ASSERT_TRUE(TUserPropertyTable::Build(specs, object, log, table));
  ASSERT_EQ(table.rows.size(), 16u);
  EXPECT_EQ(table.rows.back().name, "P16");
  ASSERT_EQ(log.lines.size(), 1u);
  // Rows stop at P16, and the four names left over are listed together in one log line.
  EXPECT_NE(log.lines[0].find("not shown: P17, P18, P19, P20"), std::string::npos) << log.lines[0];
}

TEST_F(UserPropertyTableTest, SuspendedTypeGivesNoRows) {
  plugins->Suspend("Page");
  TUserObjectSpecs specs(*plugins);
  TUserPropertyTable table;
  // Prefilled rows show that a failed Build empties the table rather than leaving stale rows.
  table.rows.resize(2);
  EXPECT_FALSE(TUserPropertyTable::Build(specs, TKVTUserObject("Page"), log, table));
  EXPECT_TRUE(table.rows.empty());
}

}  // namespace
}  // namespace kvt::test
