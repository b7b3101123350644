// The "Customize Toolbars" dialog over toolbars of a plain main window.

#include "app/dialogs/toolbars/customize_toolbars_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/dialogs/toolbars/toolbar_name_dialog.h"
#include "tests/tools/when_modal.h"
#include "tests/app/dialogs/toolbars/toolbar_set_fixture.h"
#include "tests/tools/recording_message_box.h"
#include "tools/message_box_service.h"

namespace kvt {
namespace {

using test::GadgetIds;

class CustomizeToolbarsTest : public test::ToolbarSetFixture {
protected:
  // Collects the row texts from top to bottom.
  std::vector<QString> Rows(const QListWidget& rows) const {
    std::vector<QString> texts;
    for (int i = 0; i < rows.count(); ++i) texts.push_back(rows.item(i)->text());
    return texts;
  }
  // ASSERT_EQ in a void helper returns only from the helper, so a bad lookup shows up as a failure
  // while the test goes on.
  void ChooseAvailable(TCustomizeTBarDlg& dialog, const char* text) {
    const QList<QListWidgetItem*> found = dialog.Available().findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text;
    dialog.Available().setCurrentItem(found.front());
  }

  test::TRecordingMessageBoxService boxes;
};

TEST_F(CustomizeToolbarsTest, ListsShowTheToolbarsToolsAndWhatIsLeft) {
  // Id -1 is shown as the separator row, and 4242 is shown as the unknown row.
  set->Make("Alpha", TBRS_ALIGN_TOP, {2, -1, 4242, 3});
  set->Make("Piano", TBRS_ALIGN_BOTTOM, {57});
  TCustomizeTBarDlg dialog(window.get(), *set);
  EXPECT_EQ(dialog.ToolbarBox().count(), 2);
  EXPECT_EQ(dialog.ToolbarBox().currentText(), "Alpha");
  EXPECT_EQ(Rows(dialog.Active()), (std::vector<QString>{"File New...", kSeparatorRowText,
                                                         kUnknownRowText, "File Open..."}));
  const std::vector<QString> available = Rows(dialog.Available());
  // Catalogue order, without the toolbar's tools, and without the piano while it exists.
  EXPECT_EQ(available.front(), "File Save");
  // 105 catalogue entries, less the two known tools already on the toolbar (ids 2 and 3), less the
  // piano entry, which is hidden while a piano toolbar exists.
  EXPECT_EQ(available.size(), 105u - 2u - 1u);
  EXPECT_EQ(std::count(available.begin(), available.end(), "Piano Control"), 0);
  dialog.ToolbarBox().setCurrentIndex(1);
  EXPECT_EQ(Rows(dialog.Active()), (std::vector<QString>{"Piano Control"}));
}

TEST_F(CustomizeToolbarsTest, NewToolbarTakesTheFreeNumberFloatsAndHoldsASeparator) {
  // Custom 1 and Custom 3 exist, so the new toolbar takes the lowest free number, 2.
  set->Make("Custom 1", TBRS_ALIGN_TOP, {2});
  set->Make("Custom 3", TBRS_ALIGN_TOP, {3});
  TCustomizeTBarDlg dialog(window.get(), *set);
  dialog.NewToolbar();
  ASSERT_EQ(list->Toolbars().size(), 3u);
  const TToolbar& made = *list->Toolbars().back();
  EXPECT_EQ(made.Title(), "Custom 2");
  EXPECT_EQ(made.Style(), TBRS_ALIGN_TOP | TBRS_FLOATING);
  EXPECT_FALSE(made.RowStart());
  EXPECT_EQ(GadgetIds(made), (std::vector<int32_t>{-1}));
  EXPECT_EQ(dialog.ToolbarBox().currentText(), "Custom 2");
  // Its first tool takes the placeholder separator's place.
  ChooseAvailable(dialog, "Midi Play");
  dialog.AddTool();
  EXPECT_EQ(GadgetIds(made), (std::vector<int32_t>{80}));
}

TEST_F(CustomizeToolbarsTest, AddingGoesAfterTheChosenToolAndStopsAt48) {
  TToolbar* toolbar = set->Make("Alpha", TBRS_ALIGN_TOP, {2, 3, 4});
  TCustomizeTBarDlg dialog(window.get(), *set);
  // With row 0 chosen, the new tool goes just after it, at position 1.
  dialog.Active().setCurrentRow(0);
  ChooseAvailable(dialog, "Midi Stop");
  const int row = dialog.Available().currentRow();
  dialog.AddTool();
  EXPECT_EQ(GadgetIds(*toolbar), (std::vector<int32_t>{2, 81, 3, 4}));
  // The added tool leaves the available list. The current row keeps its index, which now points at
  // the next entry.
  EXPECT_TRUE(dialog.Available().findItems("Midi Stop", Qt::MatchExactly).isEmpty());
  EXPECT_EQ(dialog.Available().currentRow(), row);  // the next entry
  // With no active row chosen, the separator is appended at the end.
  dialog.Active().setCurrentRow(-1);
  dialog.InsertSeparator();
  EXPECT_EQ(GadgetIds(*toolbar).back(), -1);
  while (toolbar->Gadgets().Gadgets().size() < kMaxToolbarGadgets) dialog.InsertSeparator();
  dialog.Available().setCurrentRow(0);
  dialog.AddTool();
  dialog.InsertSeparator();
  EXPECT_EQ(toolbar->Gadgets().Gadgets().size(), kMaxToolbarGadgets);
  EXPECT_TRUE(dialog.IsChanged());
}

TEST_F(CustomizeToolbarsTest, RemovingKeepsOneToolAndReturnsItsEntry) {
  TToolbar* toolbar = set->Make("Alpha", TBRS_ALIGN_TOP, {2, -1, 4242});
  TCustomizeTBarDlg dialog(window.get(), *set);
  const auto availableHas = [&](const char* text) {
    return !dialog.Available().findItems(text, Qt::MatchExactly).isEmpty();
  };
  // Removing the unknown tool and the separator returns nothing to the list. The count stays at
  // 104, the 105 entries less the remaining tool with id 2.
  dialog.Active().setCurrentRow(2);
  dialog.RemoveTool();  // unknown: no entry comes back
  dialog.Active().setCurrentRow(1);
  dialog.RemoveTool();  // a separator: neither
  EXPECT_EQ(dialog.Available().count(), 104);
  EXPECT_EQ(GadgetIds(*toolbar), (std::vector<int32_t>{2}));
  dialog.Active().setCurrentRow(0);
  // The last tool cannot be removed, and its entry does not come back.
  dialog.RemoveTool();
  EXPECT_EQ(GadgetIds(*toolbar), (std::vector<int32_t>{2}));
  EXPECT_FALSE(availableHas("File New..."));
}

TEST_F(CustomizeToolbarsTest, ThePianoFloatsItsToolbarAndLimitsItsEdges) {
  // The toolbar starts docked on the left, and adding the piano makes it float and narrows the
  // positions it may take.
  TToolbar* toolbar = set->Make("Alpha", TBRS_ALIGN_LEFT, {2});
  TCustomizeTBarDlg dialog(window.get(), *set);
  ChooseAvailable(dialog, "Piano Control");
  dialog.AddTool();
  EXPECT_TRUE(toolbar->IsFloating());
  EXPECT_EQ(toolbar->AllowedPositions(), kPianoAllowedPositions);
  EXPECT_TRUE(dialog.Available().findItems("Piano Control", Qt::MatchExactly).isEmpty());
  // The piano was appended after the only tool, so it sits at row 1. Removing it restores any
  // position and returns its entry.
  dialog.Active().setCurrentRow(1);
  dialog.RemoveTool();
  EXPECT_EQ(toolbar->AllowedPositions(), kAnyAllowedPositions);
  EXPECT_FALSE(dialog.Available().findItems("Piano Control", Qt::MatchExactly).isEmpty());
}

TEST_F(CustomizeToolbarsTest, UpAndDownMoveTheChosenTool) {
  TToolbar* toolbar = set->Make("Alpha", TBRS_ALIGN_TOP, {2, 3, 4});
  TCustomizeTBarDlg dialog(window.get(), *set);
  dialog.Active().setCurrentRow(0);
  // Moving the top tool up does nothing, and moving the bottom tool down does nothing either.
  dialog.MoveTool(-1);
  EXPECT_EQ(GadgetIds(*toolbar), (std::vector<int32_t>{2, 3, 4}));
  dialog.MoveTool(1);
  EXPECT_EQ(GadgetIds(*toolbar), (std::vector<int32_t>{3, 2, 4}));
  EXPECT_EQ(dialog.Active().currentRow(), 1);
  dialog.MoveTool(1);
  dialog.MoveTool(1);
  EXPECT_EQ(GadgetIds(*toolbar), (std::vector<int32_t>{3, 4, 2}));
}

TEST_F(CustomizeToolbarsTest, DeletingAsksAndKeepsTheLastToolbar) {
  set->Make("Alpha", TBRS_ALIGN_TOP, {2});
  TCustomizeTBarDlg dialog(window.get(), *set);
  // The last toolbar is not deleted, and no question is asked.
  dialog.DeleteToolbar();
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(list->Toolbars().size(), 1u);
  set->Make("Beta", TBRS_ALIGN_TOP, {3});
  // Makes a third toolbar, Custom 1. Index 1 in the box is Beta.
  dialog.NewToolbar();
  dialog.ToolbarBox().setCurrentIndex(1);
  // The recorded boxes answer in turn. No keeps Beta, and the question's caption is the toolbar's
  // title.
  boxes.Answer(IDNO);
  dialog.DeleteToolbar();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "Beta");
  EXPECT_EQ(list->Toolbars().size(), 3u);
  boxes.Answer(IDYES);
  dialog.DeleteToolbar();
  EXPECT_EQ(Titles(), (std::vector<QString>{"Alpha", "Custom 1"}));
  EXPECT_EQ(dialog.ToolbarBox().count(), 2);
}

TEST_F(CustomizeToolbarsTest, RenamingWantsAUniqueTitle) {
  set->Make("Alpha", TBRS_ALIGN_TOP, {2});
  set->Make("Beta", TBRS_ALIGN_TOP, {3});
  TCustomizeTBarDlg dialog(window.get(), *set);
  const struct {
    const char* text;
    int answer;
    bool done;
    const char* title;
    bool error;
  } cases[] = {
      {"  Gamma\t\n", 0, true, "Gamma", false},
      {"Beta", IDOK, false, "Gamma", true},     // OK asks for the name again
      {"Beta", IDCANCEL, true, "Gamma", true},  // Cancel ends
      {"", 0, true, "Gamma", false},            // an empty title would end the file
      {"Gamma", 0, true, "Gamma", false},
  };
  for (const auto& c : cases) {
    boxes.boxes.clear();
    if (c.answer != 0) boxes.Answer(c.answer);
    // A duplicate title raises the box. OK makes TakeName return false so the name is asked for
    // again, and Cancel ends the naming. Neither changes the title.
    EXPECT_EQ(dialog.TakeName(c.text), c.done) << c.text;
    EXPECT_EQ(list->Toolbars()[0]->Title(), c.title) << c.text;
    EXPECT_EQ(!boxes.boxes.empty(), c.error) << c.text;
    if (c.error) {
      EXPECT_EQ(boxes.boxes[0].text, "The new toolbar name must be unique.");
    }
  }
  // The combo box shows the new title.
  EXPECT_EQ(dialog.ToolbarBox().itemText(0), "Gamma");
}

TEST_F(CustomizeToolbarsTest, RenameButtonRunsTheNameDialog) {
  set->Make("Alpha", TBRS_ALIGN_TOP, {2});
  TCustomizeTBarDlg dialog(window.get(), *set);
  // The handler is registered before the button click, because the name dialog runs inside the
  // click.
  test::WhenModal<TToolbarNameDlg>([](TToolbarNameDlg& name) {
    EXPECT_EQ(name.Edit().text(), "Alpha");
    EXPECT_EQ(name.Edit().maxLength(), 31);
    name.Edit().setText("Omega");
    name.accept();
  });
  static_cast<QPushButton*>(dialog.Control(TCustomizeTBarDlg::kRenameId))->click();
  EXPECT_EQ(list->Toolbars()[0]->Title(), "Omega");
}

TEST_F(CustomizeToolbarsTest, RestoreDefaultsUnlessNo) {
  set->Make("Alpha", TBRS_ALIGN_TOP, {2});
  set->Make("Mine", TBRS_ALIGN_TOP, {3});
  {
    TCustomizeTBarDlg dialog(window.get(), *set);
    dialog.Active().setCurrentRow(0);
    dialog.InsertSeparator();
    // No leaves the toolbars as they are. Yes restores them once and then clears the changed flag,
    // even though a separator had been inserted.
    boxes.Answer(IDNO);
    dialog.RestoreDefaults();
    EXPECT_EQ(set->restores, 0);
    boxes.Answer(IDYES);
    dialog.RestoreDefaults();
    EXPECT_EQ(set->restores, 1);
    EXPECT_EQ(boxes.boxes.back().caption, "Please Confirm");
    EXPECT_EQ(Titles(), (std::vector<QString>{"Alpha", "Beta"}));
    EXPECT_EQ(dialog.ToolbarBox().count(), 2);
    EXPECT_FALSE(dialog.IsChanged());
    dialog.reject();
  }
  // The dialog was rejected after the restore, and no save was counted.
  EXPECT_EQ(set->saves, 0);
}

// Each block ends with the dialog destroyed before saves is checked.
TEST_F(CustomizeToolbarsTest, ClosingWritesTheFileOnlyAfterAChange) {
  set->Make("Alpha", TBRS_ALIGN_TOP, {2, 3});
  {
    TCustomizeTBarDlg dialog(window.get(), *set);
    dialog.reject();
  }
  EXPECT_EQ(set->saves, 0);
  {
    TCustomizeTBarDlg dialog(window.get(), *set);
    dialog.Active().setCurrentRow(0);
    dialog.MoveTool(1);
    // A change followed by Cancel still counts one save.
    static_cast<QPushButton*>(dialog.Control(IDCANCEL))->click();
  }
  EXPECT_EQ(set->saves, 1);
}

}  // namespace
}  // namespace kvt
