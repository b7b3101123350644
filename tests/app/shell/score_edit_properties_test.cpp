// "Properties" of the selection (commands 224 and 51): one undo entry on OK that undo reverses
// exactly, nothing on Cancel, and the program's own property dialog reached through the
// service.

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "app/dialogs/properties/ntn_property_dialog.h"
#include "app/dialogs/properties/prop_page_ids.h"
#include "app/shell/qt_edit_dialogs.h"
#include "app/editor/undo_menu_text.h"
#include "notation/items/clef_data.h"
#include "notation/items/item_cast.h"
#include "notation/items/music_note.h"
#include "tests/tools/when_modal.h"
#include "tests/app/editor/staff_commands_fixture.h"
#include "tools/combo_box.h"
#include "tools/message_box_service.h"
#include "tools/property_page.h"

namespace kvt::test {
namespace {

using PropertyCommandsTest = StaffCommandsFixture;

// Commands 224 and 51 both open the property dialog on the selection in these tests; with no
// selection, 51 is expected to stay disabled.
constexpr int kCmdSelectionProperties = 224;
constexpr int kCmdPropertiesKey = 51;

// The selections used below span both slurred notes, one with an upward and one with a downward
// slur, so a shared edit can be checked for keeping each note's own slur.
const std::string kTwoBars =
    StaffLine("Tune") +
    "|Clef|Type:Treble\r\n"
    "|Note|Dur:4th|Pos:0|Opts:Slur=Upward\r\n|Note|Dur:4th|Pos:2\r\n|Bar\r\n"
    "|Note|Dur:Half|Pos:1|Opts:Slur=Downward\r\n|Bar\r\n"
    "|Note|Dur:Half|Pos:3\r\n";

// Stands in for the dialog's edit: mutes every item from first to last inclusive and skips items
// that ItemAs does not yield as notes. For the range (2, 5) it mutes indices 2, 3, 4 and 5 where
// notes stand.
void MuteNotes(TMusicStaff& staff, int first, int last) {
  for (int i = first; i <= last; ++i)
    if (auto* note = ItemAs<TMusicNote>(staff.GetItem(i))) note->SetMuted(true);
}

// Returns an empty string for any command id, so the Undo item text checked below depends only on
// the undo entry's own label and shortcut.
std::u16string MenuText(int) { return {}; }

TEST_F(PropertyCommandsTest, OkIsOneUndoStepThatUndoReversesExactly) {
  Open(kTwoBars);
  dialogs.MakeAvailable({TEditDialog::kItemProperties});
  dialogs.onEditItems = MuteNotes;
  // The caret goes to 2 and the selection is extended to 6; the dialog is then handed the range
  // (2, 5), so the selection's end index is not included.
  view->SetCaretIndex(2, false);
  view->SetCaretIndex(6, true);
  const std::string before = Text();
  const int top = undo.Top();
  ASSERT_TRUE(Enabled(kCmdSelectionProperties));
  Run(kCmdSelectionProperties);
  ASSERT_EQ(dialogs.editedRanges.size(), 1u);
  EXPECT_EQ(dialogs.editedRanges[0], std::make_pair(2, 5));
  const std::string after = Text();
  EXPECT_NE(after, before);
  // Exactly one entry is pushed for the whole range, not one per changed item.
  EXPECT_EQ(undo.Top(), top + 1);
  EXPECT_EQ(UndoMenuItem(undo, true, MenuText).text, u"&Undo Change Selection\tCtrl+Z");
  // Undo must give back the text byte for byte, and redo must give back the edited text, so the
  // entry holds the full change both ways.
  ASSERT_TRUE(view->Undo());
  EXPECT_EQ(Text(), before);
  ASSERT_TRUE(view->Redo());
  EXPECT_EQ(Text(), after);
}

// The dialog is still shown once, but answering Cancel must change no text, push no undo entry and
// cause no beep.
TEST_F(PropertyCommandsTest, CancelRecordsNothing) {
  Open(kTwoBars);
  dialogs.MakeAvailable({TEditDialog::kItemProperties});
  dialogs.answerOk = false;
  view->SetCaretIndex(2, false);
  view->SetCaretIndex(4, true);
  const std::string before = Text();
  const int top = undo.Top();
  Run(kCmdPropertiesKey);
  EXPECT_EQ(dialogs.editedRanges.size(), 1u);
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(undo.Top(), top);
  EXPECT_EQ(host.beeps, 0);
}

TEST_F(PropertyCommandsTest, EnabledWithASelectionAndTheDialog) {
  Open(kTwoBars);
  // Both conditions are needed: with no dialog and no selection, and then with the dialog but
  // still no selection, the command stays off.
  EXPECT_FALSE(Enabled(kCmdSelectionProperties));
  dialogs.MakeAvailable({TEditDialog::kItemProperties});
  EXPECT_FALSE(Enabled(kCmdSelectionProperties)) << "no selection";
  EXPECT_FALSE(Enabled(kCmdPropertiesKey)) << "no selection: the staff properties, not built";
  view->SetCaretIndex(2, false);
  view->SetCaretIndex(3, true);
  EXPECT_TRUE(Enabled(kCmdSelectionProperties));
  EXPECT_TRUE(Enabled(kCmdPropertiesKey));
  Run(kCmdSelectionProperties);
  EXPECT_EQ(dialogs.editedRanges.size(), 1u);
}

// Uses the real Qt dialogs. WhenModal must be armed before Run, because Run blocks inside the
// modal dialog until the queued steps press OK.
TEST_F(PropertyCommandsTest, TheProgramsDialogChangesTheSelectionUnderOneStep) {
  TQtEditDialogs qtDialogs;
  host.dialogs = &qtDialogs;
  Open(kTwoBars);
  view->SetCaretIndex(2, false);
  view->SetCaretIndex(6, true);
  const std::string before = Text();
  const int top = undo.Top();
  WhenModal<TNtnPropertyDlg>([](TNtnPropertyDlg& dialog) {
    TKVPropertyPage* notes = dialog.PageById(TNtnPropPageIds::kNotes);
    ASSERT_NE(notes, nullptr);
    // Checking Muted on the Notes page applies to the whole selection, while fields left alone
    // keep each note's own value, as the slur checks below show.
    auto* muted = dynamic_cast<QCheckBox*>(notes->Control(TNtnPropControlIds::kMuted));
    muted->setCheckState(Qt::Checked);
    QTest::mouseClick(dialog.Control(IDOK), Qt::LeftButton);
  });
  Run(kCmdSelectionProperties);
  EXPECT_EQ(undo.Top(), top + 1);
  // Non-note items in the range, such as the bar line, are skipped rather than failed.
  for (int i = 2; i <= 5; ++i) {
    if (auto* note = ItemAs<TMusicNote>(Staff(0).GetItem(i))) {
      EXPECT_TRUE(note->IsMuted()) << i;
    }
  }
  // The slurs differed: each note keeps its own.
  EXPECT_NE(Text().find("Slur=Upward"), std::string::npos);
  EXPECT_NE(Text().find("Slur=Downward"), std::string::npos);
  ASSERT_TRUE(view->Undo());
  EXPECT_EQ(Text(), before);
}

// Insert with no selection: the new clef goes in at caret index 4 and shifts the later items by
// one.
TEST_F(PropertyCommandsTest, InsertClefThroughTheProgramsDialog) {
  constexpr int kCmdInsertClef = 145;
  TQtEditDialogs qtDialogs;
  host.dialogs = &qtDialogs;
  Open(kTwoBars);
  view->SetCaretIndex(4, false);
  ASSERT_TRUE(Enabled(kCmdInsertClef));
  const int count = Staff(0).GetLastIndex();
  WhenModal<TNtnPropertyDlg>([](TNtnPropertyDlg& dialog) {
    TKVPropertyPage* page = dialog.PageById(TNtnPropPageIds::kClef);
    ASSERT_NE(page, nullptr);
    dynamic_cast<TKRVComboBox*>(page->Control(TNtnPropControlIds::kFirst))
        ->setCurrentIndex(kClefBass);
    QTest::mouseClick(dialog.Control(IDOK), Qt::LeftButton);
  });
  Run(kCmdInsertClef);
  ASSERT_EQ(Staff(0).GetLastIndex(), count + 1);
  const auto* clef = ItemAs<TClefData>(Staff(0).GetItem(4));
  ASSERT_NE(clef, nullptr);
  EXPECT_EQ(clef->GetClefType(), kClefBass);
}

// With "Smart Properties Insert" the insertion places the item: no Placement or Visibility.
TEST_F(PropertyCommandsTest, SmartInsertLeavesPlacementToTheInsertion) {
  // The same insert command is run twice and cancelled both times. The only change between the two
  // runs is the smart option, so any difference in the pages shown comes from that option.
  constexpr int kCmdInsertDynamic = 149;
  TQtEditDialogs qtDialogs;
  host.dialogs = &qtDialogs;
  Open(kTwoBars);
  view->SetCaretIndex(4, false);
  std::vector<std::vector<std::string>> shown;
  auto record = [&shown](TNtnPropertyDlg& dialog) {
    shown.push_back(dialog.PageCaptions());
    QTest::mouseClick(dialog.Control(IDCANCEL), Qt::LeftButton);
  };
  WhenModal<TNtnPropertyDlg>(record);
  Run(kCmdInsertDynamic);
  host.options.smartPropertiesInsert = true;
  WhenModal<TNtnPropertyDlg>(record);
  Run(kCmdInsertDynamic);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], (std::vector<std::string>{"Dynamic", "Placement", "Visibility"}));
  EXPECT_EQ(shown[1], (std::vector<std::string>{"Dynamic"}));
}

// With the options as installed, the item inserted last is where the next of its kind starts:
// typed T, tempo 100, OK, then T again shows 100; the same for a text.
TEST_F(PropertyCommandsTest, TheLastInsertedItemStartsTheNextOfItsKind) {
  // key is the key typed in the view to insert the item; page and field pick the dialog control;
  // typed is what the user enters there.
  struct Case {
    const char* name;
    char key;
    int page;
    int field;
    const char* typed;
  };
  const Case cases[] = {
      {"Tempo", 't', TNtnPropPageIds::kTempo, TNtnPropControlIds::kSecond, "100"},
      {"Text", 'x', TNtnPropPageIds::kText, TNtnPropControlIds::kExpression, "dolce"}};
  TQtEditDialogs qtDialogs;
  host.dialogs = &qtDialogs;
  // The test depends on the installed default, in which smart insert is off.
  ASSERT_FALSE(host.options.smartPropertiesInsert);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(kTwoBars);
    view->SetCaretIndex(4, false);
    QString shown;
    // The tempo is a number field, the text a line of text.
    auto field = [&c](TNtnPropertyDlg& dialog) -> QWidget* {
      TKVPropertyPage* page = dialog.PageById(c.page);
      return page ? page->Control(c.field) : nullptr;
    };
    auto textOf = [](QWidget* edit) {
      if (auto* line = dynamic_cast<QLineEdit*>(edit)) return line->text();
      if (auto* number = dynamic_cast<QAbstractSpinBox*>(edit)) return number->text();
      return QString();
    };
    WhenModal<TNtnPropertyDlg>([&](TNtnPropertyDlg& dialog) {
      QWidget* edit = field(dialog);
      EXPECT_NE(edit, nullptr);
      // Cancelling on a missing field ends the modal dialog, so the test fails instead of hanging.
      if (edit == nullptr) {
        QTest::mouseClick(dialog.Control(IDCANCEL), Qt::LeftButton);
        return;
      }
      edit->setFocus();
      // Ctrl+A selects the field's current contents, so the typed text replaces them rather than
      // being appended.
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, QString::fromLatin1(c.typed));
      QTest::mouseClick(dialog.Control(IDOK), Qt::LeftButton);
    });
    QTest::keyClick(view.get(), c.key);
    // The first keystroke must have inserted an item of the matching type at the caret, index 4.
    ASSERT_EQ(Staff(0).GetItem(4)->GetType(),
              c.page == TNtnPropPageIds::kTempo ? kItemTempo : kItemText);
    // The second dialog is only read, then cancelled. The field must already show the value typed
    // for the previous item.
    WhenModal<TNtnPropertyDlg>([&](TNtnPropertyDlg& dialog) {
      shown = textOf(field(dialog));
      QTest::mouseClick(dialog.Control(IDCANCEL), Qt::LeftButton);
    });
    QTest::keyClick(view.get(), c.key);
    EXPECT_EQ(shown.toStdString(), c.typed);
  }
}

}  // namespace
}  // namespace kvt::test
