// The find dialog offscreen: the live count in its captions, presets, refusals and answers.

#include "app/dialogs/find/find_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/tools/when_modal.h"
#include "tests/notation/staff_builder.h"
#include "tests/tools/recording_message_box.h"

namespace kvt {
namespace {

// Staff 0: notes at items 1, 2 and 4, a rest at 3; staff 1: a rest and a note.
class FindDialogTest : public testing::Test {
protected:
  // The fixture builds a two-staff score with test::TStaffBuilder and a TFindRequest that starts
  // at staff 0, item 3 with an empty range, the text |Note* and a history of two entries. Most
  // tests build TKVFindDlg straight from the request, read its controls by id and call RunCount to
  // do at once the count the dialog otherwise leaves for a timer. The other tests run it modally
  // through EditFind with WhenModal callbacks, then check the answer and the request. Caption,
  // TextField and Status cast the controls to their Qt types. The request's text and scope change
  // only on a non-cancel answer, but history deletions stay even on Cancel.
  void SetUp() override {
    // The staffs must exist before the builders take them by index.
    for (int s = 0; s < 2; ++s) score.AddStaff(std::make_unique<TMusicStaff>());
    test::TStaffBuilder top(*score.GetStaff(0));
    top.Note(0);
    top.Note(1);
    top.Rest();
    top.Note(2);
    test::TStaffBuilder below(*score.GetStaff(1));
    below.Rest(kDurHalf);
    below.Note(3);
    request.score = &score;
    request.origin = {0, 3, 3};
    request.text = "|Note*";
    request.history = {"|Note*", "Allegro"};
  }
  static QString Caption(TKVFindDlg& dialog, int id) {
    return static_cast<QPushButton*>(dialog.Control(id))->text();
  }
  static QComboBox& TextField(TKVFindDlg& dialog) {
    return *static_cast<QComboBox*>(dialog.Control(TKVFindDlg::kTextId));
  }
  static QString Status(TKVFindDlg& dialog) {
    return static_cast<QLabel*>(dialog.Control(TKVFindDlg::kStatusId))->text();
  }

  TMusicScore score;
  TFindRequest request;
};

TEST_F(FindDialogTest, CountsAtOnceAndAfterEachChange) {
  TKVFindDlg dialog(nullptr, request);
  EXPECT_EQ(dialog.windowTitle(), "Find");
  EXPECT_EQ(TextField(dialog).count(), 2);
  // From item 3 of staff 0, Find counts the note at item 4 and Previous the notes at items 1 and
  // 2, which gives the (1) and (2) captions.
  EXPECT_EQ(Caption(dialog, TKVFindDlg::kFindId), "Fi&nd (1)");
  EXPECT_EQ(Caption(dialog, TKVFindDlg::kPreviousId), "&Previous (2)");

  // Scope "right then down": the lower staff's note is ahead. The captions clear at once and
  // the count waits for the timer.
  static_cast<QRadioButton*>(dialog.Control(TKVFindDlg::kScopeFirstId + 1))->click();
  // The count is pending until RunCount does it.
  EXPECT_TRUE(dialog.CountPending());
  EXPECT_EQ(Caption(dialog, TKVFindDlg::kFindId), "Fi&nd");
  dialog.RunCount();
  // Right then down reaches the note at item 4 and then staff 1's note: 1 + 1 = 2.
  EXPECT_EQ(Caption(dialog, TKVFindDlg::kFindId), "Fi&nd (2)");

  // A text that does not compile, or starts with ":", shows no count.
  struct Case {
    const char* text;
    const char* find;
  };
  // A regex that does not compile, a leading ':' and an empty text all leave the plain caption,
  // while |Rest*|* finds 2 ahead.
  for (const Case& c : {Case{"/(", "Fi&nd"}, Case{"::OctaveAccidentalUnassigned", "Fi&nd"},
                        Case{"", "Fi&nd"}, Case{"|Rest*|*", "Fi&nd (2)"}}) {
    SCOPED_TRACE(c.text);
    TextField(dialog).setEditText(QString::fromUtf8(c.text));
    dialog.RunCount();
    EXPECT_EQ(Caption(dialog, TKVFindDlg::kFindId), c.find);
  }
  // A preset puts its expression in the field.
  dialog.ChoosePreset(3);  // "&Rest"
  EXPECT_EQ(TextField(dialog).currentText(), "|Rest*|*");
}

TEST_F(FindDialogTest, SelectionCountsInTheStatusLine) {
  request.origin = {0, 1, 4};  // items 1 to 3 selected
  {
    TKVFindDlg dialog(nullptr, request);
    // Items 1 to 3 hold two notes and a rest, so two are found.
    EXPECT_EQ(Status(dialog), "2 found in selection");
  }
  request.filter = true;
  TKVFindDlg filter(nullptr, request);
  EXPECT_EQ(filter.windowTitle(), "Filter Expression");
  // A filter dialog has no Previous button, and its status gives the matches out of the
  // selection's items: 2 of 3.
  EXPECT_EQ(filter.Control(TKVFindDlg::kPreviousId), nullptr);
  EXPECT_EQ(Status(filter), "2 of 3");
}

TEST_F(FindDialogTest, RefusesToCloseWithoutACompilingText) {
  test::TRecordingMessageBoxService boxes;
  TKVFindDlg dialog(nullptr, request);
  dialog.show();
  TextField(dialog).setEditText("/a{2,1}");
  static_cast<QPushButton*>(dialog.Control(TKVFindDlg::kFindId))->click();
  // The compile error goes into an Error box whose text gives the offset, and the dialog stays
  // open.
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "Error");
  EXPECT_TRUE(boxes.boxes[0].text.contains("offset 6"));
  // An empty text also keeps the dialog open, and no answer is set while it is open.
  TextField(dialog).setEditText("");
  static_cast<QPushButton*>(dialog.Control(TKVFindDlg::kFindId))->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.Answer(), TFindAnswer::kCancel);
}

TEST_F(FindDialogTest, AnswersTheButtonAndChangesTheRequestOnlyThen) {
  struct Case {
    int button;
    TFindAnswer answer;
  };
  for (const Case& c :
       {Case{TKVFindDlg::kPreviousId, TFindAnswer::kPrevious},
        Case{TKVFindDlg::kFindId, TFindAnswer::kFind}, Case{IDCANCEL, TFindAnswer::kCancel}}) {
    // Each round starts from a fresh copy, so one case's edits cannot reach the next.
    TFindRequest edited = request;
    test::WhenModal<TKVFindDlg>([&](TKVFindDlg& dialog) {
      TextField(dialog).setEditText("Allegro");
      static_cast<QRadioButton*>(dialog.Control(TKVFindDlg::kScopeFirstId + 2))->click();
      static_cast<QPushButton*>(dialog.Control(c.button))->click();
    });
    EXPECT_EQ(EditFind(nullptr, edited), c.answer);
    const bool changed = c.answer != TFindAnswer::kCancel;
    EXPECT_EQ(edited.text, changed ? "Allegro" : "|Note*");
    // On Cancel the typed text and the scope are thrown away: the request keeps |Note* and the
    // staff-only scope.
    EXPECT_EQ(edited.scope, changed ? kFindDownThenRight : kFindStaffOnly);
  }
}

// What the user types reaches the search as typed: the history neither completes a prefix
// nor respells a text that matches an entry in other letters.
TEST_F(FindDialogTest, ATypedExpressionIsTakenAsTyped) {
  request.text = "";
  // One history entry extends the first typed text and the other matches the second apart from
  // case.
  request.history = {"|Note*|Dur:Half", "/allegro"};
  for (const char* typed : {"|Note*", "/Allegro"}) {
    TFindRequest edited = request;
    test::WhenModal<TKVFindDlg>([&](TKVFindDlg& dialog) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
      QWidget* field = QApplication::focusWidget();
      ASSERT_NE(field, nullptr);
      EXPECT_TRUE(TextField(dialog).isAncestorOf(field)) << "the text field has the keyboard";
      QTest::keyClicks(field, QString::fromUtf8(typed));
      QTest::keyClick(field, Qt::Key_Return);
      // Rejects only if Return left the dialog open, so the run ends either way and the kFind
      // check fails.
      if (dialog.isVisible()) dialog.reject();
    });
    EXPECT_EQ(EditFind(nullptr, edited), TFindAnswer::kFind) << typed;
    EXPECT_EQ(edited.text, typed);
  }
}

// The dialog opens on the last expression, selected: what the user types replaces it.
TEST_F(FindDialogTest, TypingAtOnceReplacesTheLastExpression) {
  TFindRequest edited = request;
  test::WhenModal<TKVFindDlg>([](TKVFindDlg& dialog) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QWidget* field = QApplication::focusWidget();
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, "|Rest*");
    QTest::keyClick(field, Qt::Key_Return);
    if (dialog.isVisible()) dialog.reject();
  });
  EXPECT_EQ(EditFind(nullptr, edited), TFindAnswer::kFind);
  EXPECT_EQ(edited.text, "|Rest*");
}

TEST_F(FindDialogTest, HistoryListShowsAPlaceholderAndDeletesEntries) {
  request.text = "";
  TKVFindDlg dialog(nullptr, request);
  dialog.show();
  QComboBox& field = TextField(dialog);
  field.showPopup();
  // With the popup open over an empty field, " -- " shows in place of the text.
  EXPECT_EQ(field.currentText(), " -- ");
  dialog.RunCount();  // the placeholder is never counted
  EXPECT_EQ(Caption(dialog, TKVFindDlg::kFindId), "Fi&nd");
  field.hidePopup();
  // Closing the popup puts the empty text back.
  EXPECT_EQ(field.currentText(), "");

  // Delete on the highlighted "Allegro" removes it.
  field.showPopup();
  field.view()->setCurrentIndex(field.model()->index(1, 0));
  // Delete on row 1 removes Allegro from the history and marks the history as edited.
  QTest::keyClick(field.view(), Qt::Key_Delete);
  EXPECT_TRUE(dialog.HistoryEdited());
  EXPECT_EQ(dialog.History(), std::vector<std::string>{"|Note*"});
  EXPECT_EQ(field.currentText(), " -- ");
  // Typing closes the list and goes to the field.
  QTest::keyClick(field.view(), Qt::Key_A);
  EXPECT_FALSE(field.view()->isVisible());
  EXPECT_TRUE(field.currentText().endsWith("a"));
}

TEST_F(FindDialogTest, DeletedEntriesStayDeletedOnCancel) {
  TFindRequest edited = request;
  test::WhenModal<TKVFindDlg>([&](TKVFindDlg& dialog) {
    QComboBox& field = TextField(dialog);
    field.showPopup();
    field.view()->setCurrentIndex(field.model()->index(0, 0));
    // Backspace removes the highlighted entry as Delete does; removing row 0 leaves only Allegro.
    QTest::keyClick(field.view(), Qt::Key_Backspace);
    field.hidePopup();
    dialog.reject();
  });
  EXPECT_EQ(EditFind(nullptr, edited), TFindAnswer::kCancel);
  // Cancel keeps the deletion but drops everything else: the text is still |Note*.
  EXPECT_EQ(edited.history, std::vector<std::string>{"Allegro"});
  EXPECT_EQ(edited.text, "|Note*");
}

}  // namespace
}  // namespace kvt
