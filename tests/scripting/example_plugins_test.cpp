// The example plug-ins installed with the data folder, each through the side of the interface
// it exercises: playing, transposing, the menu, typed properties and their help.
#include <gtest/gtest.h>

#include <algorithm>

#include "notation/context/staff_context_state.h"
#include "notation/index/simple_ntn_idx.h"
#include "notation/items/user_object.h"
#include "notation/midi_events/midi_file_buf.h"
#include "notation/staff/music_staff.h"
#include "sandbox_fixture.h"
#include "scripting/user_object_plugins.h"
#include "scripting/user_object_script_host.h"
#include "scripting/user_object_type_text.h"
#include "scripting/user_object_typed_properties.h"
#include "staff_fixture.h"

namespace kvt::test {
namespace {

// Every plug-in in the installed folder is loaded before each test and a script host is put over
// them; the example types are then checked through that host: their names and help, a trill's MIDI
// notes, a capo under transposition and at creation, and a marker's popup menu, menu runs and
// spin. ObjectOnStaff builds a fresh one-staff score holding a clef, the given user line and a
// bar, and returns an index standing on that object. A type loaded from text checks that a
// cancelled question inside a menu choice changes nothing.
class ExamplePluginsTest : public SandboxTest {
protected:
  void SetUp() override {
    SandboxTest::SetUp();
    plugins = std::make_unique<TUserObjectPlugins>(*host);
    plugins->LoadPluginFolder(KVT_PLUGIN_DIR);
    objects = std::make_unique<TUserObjectScriptHost>(*plugins);
  }
  // A staff holding one object of the type with the parameters (clip text) and an index on it.
  TSimpleNtnIdx& ObjectOnStaff(const std::string& userLine) {
    // EXPECT rather than ASSERT because the helper returns a value; the reference returned is the
    // member index, replaced by the next call.
    score = ReadClipScore("|Clef|Type:Treble\r\n" + userLine + "\r\n|Bar\r\n");
    EXPECT_TRUE(score);
    index = TSimpleNtnIdx(score->GetStaff(0));
    EXPECT_TRUE(index.FindType(kItemUserObject, 1));
    return index;
  }
  // Declared before objects, so it is destroyed after the host that was built over it.
  std::unique_ptr<TUserObjectPlugins> plugins;
  std::unique_ptr<TUserObjectScriptHost> objects;
  std::unique_ptr<TMusicScore> score;
  TSimpleNtnIdx index;
};

TEST_F(ExamplePluginsTest, AllLoadWithoutAWord) {
  std::vector<std::string> names = plugins->GetTypeNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Capo", "Marker", "TextBox", "Trill"}));
  for (const std::string& name : names) EXPECT_TRUE(plugins->IsTypeLoaded(name)) << name;
  // The streamed front() is only evaluated when the check fails, that is only when the log holds a
  // line.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(ExamplePluginsTest, EveryPropertyHasItsHelp) {
  TUserObjectSpecs specs(*plugins);
  for (const std::string& type : plugins->GetTypeNames()) {
    const std::string help = UserObjectHelpText(KVT_PLUGIN_DIR, type);
    EXPECT_FALSE(help.empty()) << type;
    EXPECT_EQ(help.find('@'), std::string::npos) << type << ": the sections are not the type's";
    std::vector<std::string> names;
    ASSERT_TRUE(specs.ListPropertyNames(TKVTUserObject(type.c_str()), names)) << type;
    EXPECT_FALSE(names.empty()) << type;
    // Besides the type's own help, each property the spec lists must have help text of its own.
    for (const std::string& name : names)
      EXPECT_FALSE(UserObjectHelpText(KVT_PLUGIN_DIR, type, name).empty()) << type << "." << name;
  }
}

TEST_F(ExamplePluginsTest, TrillPlaysItsNotes) {
  TSimpleNtnIdx& at = ObjectOnStaff("|User|Trill|Pos:0|Note:\"60\"|Count:\"4\"|Step:\"half\"");
  TStaffContextState state;
  state.SetSongPosition(100);
  TMidiFileBuf events;
  objects->PlayUserObject(at, state, &events);
  // Four trill notes each give an on and an off event.
  ASSERT_EQ(events.GetEventCount(), 8) << (log.lines.empty() ? "" : log.lines.front());
  std::vector<int> notes;
  // Events whose second data byte is zero are skipped, leaving the note-ons in order: 60
  // alternating with 61.
  for (int i = 0; i < events.GetEventCount(); ++i)
    if (events.GetEvent(i).msg.GetData2() != 0) notes.push_back(events.GetEvent(i).msg.GetData1());
  EXPECT_EQ(notes, (std::vector<int>{60, 61, 60, 61}));
  // The first event is placed at the state's song position.
  EXPECT_EQ(events.GetEvent(0).time, 100u);
}

TEST_F(ExamplePluginsTest, CapoFollowsTransposition) {
  TSimpleNtnIdx& at = ObjectOnStaff("|User|Capo|Pos:0|Shift:\"10\"");
  objects->TransposeUserObject(at, TStaffContextState(), 3, 2, false);
  EXPECT_EQ(*at.GetUserObject()->FindParamValue("Shift"), "1");
  TKVTUserObject made("Capo");
  // Creating a Capo gives it the staff-signature class.
  EXPECT_TRUE(objects->CreateUserObject(made, nullptr));
  EXPECT_EQ(made.GetClass(), kUserClassStaffSig);
}

TEST_F(ExamplePluginsTest, MarkerMenuAndProperties) {
  TSimpleNtnIdx& at = ObjectOnStaff("|User|Marker|Pos:0|Shape:\"oval\"|Size:\"4\"");
  const std::vector<TUserObjectPopupEntry> popup = objects->GetUserObjectPopup(at);
  // The type's own two entries come first, then one enum and one bool entry from its property
  // spec, counted without fixing their order.
  ASSERT_EQ(popup.size(), 4u);
  EXPECT_EQ(popup[0].text, "Reset size");
  EXPECT_FALSE(popup[0].disabled);
  EXPECT_EQ(popup[1].kind, TUserObjectPopupEntry::kChoice);
  EXPECT_EQ(popup[1].checkedChoice, 1);
  // The spec's enum and bool entries follow (keyed entries: in the table's order).
  int enums = 0, bools = 0;
  for (size_t i = 2; i < popup.size(); ++i) {
    enums += popup[i].kind == TUserObjectPopupEntry::kEnumProperty;
    bools += popup[i].kind == TUserObjectPopupEntry::kBoolProperty;
  }
  EXPECT_EQ(enums, 1);
  EXPECT_EQ(bools, 1);

  TKVTUserObject edited;
  edited = *at.GetUserObject();
  // Menu runs change the copy in edited, not the object on the staff: entry 1 with choice 2 sets
  // the shape, entry 0 sets the size from 4 to 2.
  EXPECT_TRUE(objects->RunUserObjectMenu(at, edited, 1, 2, nullptr));
  EXPECT_EQ(*edited.FindParamValue("Shape"), "diamond");
  EXPECT_TRUE(objects->RunUserObjectMenu(at, edited, 0, -1, nullptr));
  EXPECT_EQ(*edited.FindParamValue("Size"), "2");
  // Nothing changes: no edit to record.
  EXPECT_FALSE(objects->RunUserObjectMenu(at, edited, 0, -1, nullptr));
  EXPECT_EQ(*at.GetUserObject()->FindParamValue("Shape"), "oval");
  // Spinning changes the object on the staff itself, one step up from 4.
  objects->SpinUserObject(at, 1);
  EXPECT_EQ(*at.GetUserObject()->FindParamValue("Size"), "5");
}

// A menu choice whose own question the user cancels changes nothing; without an owner window
// the plug-in asks nothing and its change stands.
TEST_F(ExamplePluginsTest, CancelledQuestionOfAMenuChoiceChangesNothing) {
  // A single menu entry whose click changes Mark and only then asks through kvtui.msgbox.
  plugins->LoadTypeText("Asking",
                        "return { menu = { { name = 'Change' } }, menuClick = function(p) "
                        "p.Mark = 'changed' kvtui.msgbox('Sure?') end }",
                        "1");
  TSimpleNtnIdx& at = ObjectOnStaff("|User|Asking|Pos:0|Mark:\"old\"");
  // The type's one entry is the whole popup, so entry 0 below is its Change item.
  ASSERT_EQ(objects->GetUserObjectPopup(at).size(), 1u);
  TKVTUserObject edited;
  edited = *at.GetUserObject();
  int window = 0;  // stands for the owner; the null dialogs never look at it
  EXPECT_FALSE(objects->RunUserObjectMenu(at, edited, 0, -1, &window));
  EXPECT_EQ(*edited.FindParamValue("Mark"), "old");
  EXPECT_TRUE(objects->RunUserObjectMenu(at, edited, 0, -1, nullptr));
  EXPECT_EQ(*edited.FindParamValue("Mark"), "changed");
}

}  // namespace
}  // namespace kvt::test
