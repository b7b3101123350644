// The staff properties dialog offscreen: what OK writes into the working copy, the refusals,
// and the bits and fields shown.

#include "app/dialogs/staff/staff_properties_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/tools/recording_message_box.h"
#include "tests/tools/when_modal.h"
#include "tools/edit_number.h"

namespace kvt {
namespace {

// These page indices are the ones SelectPage and GetPage take.
constexpr int kGeneralTab = 0;
constexpr int kVisualTab = 1;
constexpr int kMidiTab = 2;

// The score holds Violin, Viola and Cello. copy is the working copy of staff 1, and only copy is
// changed when OK is pressed.
class StaffPropertiesDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char16_t* name : {u"Violin", u"Viola", u"Cello"}) {
      auto staff = std::make_unique<TMusicStaff>();
      staff->SetName(name);
      score.AddStaff(std::move(staff));
    }
    copy.SetName(u"Viola");
  }
  bool Run() { return RunStaffPropertiesDialog(nullptr, score, copy, 1, false, portSlots); }

  TMusicScore score;
  TMusicStaff copy;
  // Three port slots are given, but the device list shows 16 rows, with these three first.
  std::vector<std::string> portSlots{"Synth", "Out 2", "<Unavailable>"};
  // Records each message box the dialog raises, so the tests can read the caption and text from
  // boxes.boxes.
  test::TRecordingMessageBoxService boxes;
};

// Selects the page before fetching the control. Later lookups on the same page use GetPage
// directly, because that page is already selected.
QWidget* StaffTabControl(TStaffPropertiesDlg& dialog, int tab, int32_t id) {
  dialog.SelectPage(tab);
  return dialog.GetPage(tab)->Control(id);
}

TEST_F(StaffPropertiesDialogTest, NameInUseIsRefusedThenATrimmedNameIsTaken) {
  bool stayedOpen = false;
  test::WhenModal<TStaffPropertiesDlg>([&stayedOpen](TStaffPropertiesDlg& dialog) {
    auto* name = static_cast<QLineEdit*>(
        StaffTabControl(dialog, kGeneralTab, TStaffPropGeneralTab::kNameId));
    // "Cello" belongs to staff 2, so OK is refused and the dialog stays open.
    name->setText(QStringLiteral("Cello"));
    dialog.PressOk();
    stayedOpen = dialog.isVisible();
    // The text is trimmed to "cello". Name checks are case-sensitive, so this name is accepted.
    name->setText(QStringLiteral("  cello \t"));  // case makes it another name
    dialog.PressOk();
  });
  ASSERT_TRUE(Run());
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Staff Name Problem"));
  EXPECT_EQ(std::u16string(copy.GetName()), u"cello");
  EXPECT_EQ(std::u16string(score.GetStaff(1)->GetName()), u"Viola");  // only the copy changes
}

// A user types the new name as soon as the dialog opens: it replaces the old one.
TEST_F(StaffPropertiesDialogTest, TypingAtOnceReplacesTheName) {
  test::WhenModal<TStaffPropertiesDlg>([](TStaffPropertiesDlg& dialog) {
    // The key clicks go to whatever widget has focus. The result being "Alto" rather than
    // "ViolaAlto" shows that focus starts in the name field with its text selected.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, "Alto");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Closes the dialog if Return did not, so the modal run always ends.
    if (dialog.isVisible()) dialog.reject();
  });
  ASSERT_TRUE(Run());
  EXPECT_EQ(copy.GetName(), std::u16string(u"Alto"));
}

TEST_F(StaffPropertiesDialogTest, BlankNameIsRefused) {
  test::WhenModal<TStaffPropertiesDlg>([](TStaffPropertiesDlg& dialog) {
    // A name of blanks trims to empty and is refused with the blank-name message. Cancel then
    // makes the run return false.
    static_cast<QLineEdit*>(StaffTabControl(dialog, kGeneralTab, TStaffPropGeneralTab::kNameId))
        ->setText(QStringLiteral("   "));
    dialog.PressOk();
    if (dialog.isVisible()) dialog.PressCancel();
  });
  EXPECT_FALSE(Run());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Please specify a name for this staff."));
}

TEST_F(StaffPropertiesDialogTest, SizeBelowTheLinesIsRefused) {
  test::WhenModal<TStaffPropertiesDlg>([](TStaffPropertiesDlg& dialog) {
    // Sets five lines and then an upper size of 4. The size is below the line count, so OK is
    // refused with the "Problem" box.
    static_cast<TEditNumber*>(StaffTabControl(dialog, kVisualTab, TStaffPropVisualTab::kLinesId))
        ->SetValue(5);
    static_cast<TEditNumber*>(dialog.GetPage(kVisualTab)->Control(TStaffPropVisualTab::kUpperId))
        ->SetValue(4);
    dialog.PressOk();
    if (dialog.isVisible()) dialog.PressCancel();
  });
  EXPECT_FALSE(Run());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Problem"));
}

TEST_F(StaffPropertiesDialogTest, ChannelIsShownFromOneAndStoredFromZero) {
  // The stored channel is zero-based and the field shows it plus one. Here 0 is shown as 1, and 16
  // is stored as 15.
  copy.SetChannel(0);
  test::WhenModal<TStaffPropertiesDlg>([](TStaffPropertiesDlg& dialog) {
    auto* channel =
        static_cast<TEditNumber*>(StaffTabControl(dialog, kMidiTab, TStaffPropMidiTab::kChannelId));
    EXPECT_EQ(channel->GetValue(), 1);
    channel->SetValue(16);
    static_cast<QCheckBox*>(dialog.GetPage(kMidiTab)->Control(TStaffPropMidiTab::kMutedId))
        ->setChecked(true);
    dialog.PressOk();
  });
  ASSERT_TRUE(Run());
  EXPECT_EQ(copy.GetChannel(), 15);
  EXPECT_TRUE(copy.IsMuted());
}

// The device list shows every port slot by its device, so the staff's port keeps its row.
TEST_F(StaffPropertiesDialogTest, DeviceListNamesThePortSlots) {
  // Device index 2 selects the "<Unavailable>" row, so a slot that has no device still keeps its
  // place in the list.
  copy.SetDevice(2);
  QStringList rows;
  test::WhenModal<TStaffPropertiesDlg>([&rows](TStaffPropertiesDlg& dialog) {
    auto* device =
        static_cast<QComboBox*>(StaffTabControl(dialog, kMidiTab, TStaffPropMidiTab::kDeviceId));
    for (int i = 0; i < device->count(); ++i) rows << device->itemText(i);
    EXPECT_EQ(device->currentIndex(), 2);
    device->setCurrentIndex(1);
    dialog.PressOk();
  });
  ASSERT_TRUE(Run());
  ASSERT_EQ(rows.size(), 16);
  EXPECT_EQ(rows.mid(0, 3), (QStringList{"Synth", "Out 2", "<Unavailable>"}));
  EXPECT_EQ(copy.GetDevice(), 1);
}

TEST_F(StaffPropertiesDialogTest, HiddenBitsAreKeptAndShown) {
  // Turning layering off disables the layer box, but the box still shows the staff's layered bit.
  score.SetAllowLayering(false);
  copy.SetConnectionBits(0x18);  // layered, dot placement
  test::WhenModal<TStaffPropertiesDlg>([](TStaffPropertiesDlg& dialog) {
    auto* layer = static_cast<QCheckBox*>(
        StaffTabControl(dialog, kVisualTab, TStaffPropVisualTab::kBracketId + 3));
    EXPECT_FALSE(layer->isEnabled());
    EXPECT_TRUE(layer->isChecked());
    static_cast<QCheckBox*>(dialog.GetPage(kVisualTab)->Control(TStaffPropVisualTab::kBracketId))
        ->setChecked(true);
    dialog.PressOk();
  });
  ASSERT_TRUE(Run());
  // 0x18 with the bracket bit 0x01 added gives 0x19, so both hidden bits survive OK.
  EXPECT_EQ(copy.GetConnectionBits(), 0x19);
}

}  // namespace
}  // namespace kvt
