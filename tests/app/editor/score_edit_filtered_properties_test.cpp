// Filtered Properties (160) through the scripted dialog service: the filter expression dialog
// over the selection, then the property dialog on the selected items that match only, with the
// expression as its "Matching on:" text. OK is one undo entry; Cancel at either dialog, no
// match or a bad expression record nothing.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/editor/edit_dialogs.h"
#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_draw_info.h"
#include "notation/items/notated_item.h"
#include "tests/app/editor/staff_commands_fixture.h"

namespace kvt::test {
namespace {

constexpr int kCmdFilteredProps = 160;

// Items 1..7: clef, note, rest, bar line, chord, rest chord, note.
const std::string kFilterScore = StaffLine("Solo") +
                                 "|Clef|Type:Treble\r\n"
                                 "|Note|Dur:4th|Pos:0\r\n"
                                 "|Rest|Dur:4th\r\n"
                                 "|Bar\r\n"
                                 "|Chord|Dur:4th|Pos:0,2\r\n"
                                 "|RestChord|Dur:4th|Pos:3\r\n"
                                 "|Note|Dur:4th|Pos:1\r\n";

class FilteredPropertiesTest : public StaffCommandsFixture {
protected:
  void OpenAndSelect(const std::string& text, int first, int last) {
    Open(text);
    dialogs.MakeAvailable({TEditDialog::kItemProperties, TEditDialog::kFind});
    view->SetCaretIndex(first, false);
    view->SetCaretIndex(last + 1, true);
  }
  // The indices of the staff's items with the colour the scripted dialog gives.
  std::vector<int> Recoloured() const {
    std::vector<int> out;
    for (int i = 1; i < Staff(0).GetLastIndex(); ++i)
      if (Staff(0).GetItem(i)->GetColor() == 3) out.push_back(i);
    return out;
  }
  void SetUpRecolour() {
    dialogs.onEditItem = [](TNotatedItem& item) { item.SetColor(3); };
  }
};

struct TFilterCase {
  const char* expression;
  std::vector<int> matched;  // among the selected items 2..6
};

TEST_F(FilteredPropertiesTest, EditsOnlyTheSelectedItemsThatMatch) {
  const TFilterCase cases[] = {
      {"|Note*", {2}},         // the note after the selection is not selected
      {"|Rest*", {3, 6}},      // the wildcard's prefix takes the rest chord too
      {"/^\\|Chord\\|", {5}},  // an expression
      {"", {2, 3, 4, 5, 6}},   // empty: every selected item
  };
  for (const TFilterCase& c : cases) {
    SCOPED_TRACE(c.expression);
    OpenAndSelect(kFilterScore, 2, 6);
    SetUpRecolour();
    dialogs.findText = c.expression;
    dialogs.filteredRuns.clear();
    dialogs.shownFind.clear();
    RunUndoRedo(kCmdFilteredProps);
    ASSERT_EQ(dialogs.shownFind.size(), 1u);
    EXPECT_TRUE(dialogs.shownFind[0].filter);
    ASSERT_EQ(dialogs.filteredRuns.size(), 1u);
    EXPECT_EQ(dialogs.filteredRuns[0].items, c.matched);
    EXPECT_EQ(dialogs.filteredRuns[0].filterText, *c.expression ? c.expression : "*");
    EXPECT_EQ(Recoloured(), c.matched);
    EXPECT_EQ(dialogs.lastFind.text, c.expression);
    EXPECT_TRUE(host.messages.empty());
  }
}

TEST_F(FilteredPropertiesTest, OkIsOneUndoEntryAndCancelRecordsNothing) {
  OpenAndSelect(kFilterScore, 2, 6);
  SetUpRecolour();
  dialogs.findText = "|Note*";
  const int top = undo.Top();
  ASSERT_TRUE(Run(kCmdFilteredProps));
  EXPECT_EQ(undo.Top(), top + 1);
  ASSERT_TRUE(view->Undo());

  const std::string text = Text();
  const int undone = undo.Top();
  // Cancel at the property dialog.
  dialogs.answerOk = false;
  Run(kCmdFilteredProps);
  EXPECT_EQ(dialogs.filteredRuns.size(), 2u);
  // Cancel at the filter dialog: the property dialog is not shown.
  dialogs.answerOk = true;
  dialogs.findAnswer = TFindAnswer::kCancel;
  Run(kCmdFilteredProps);
  EXPECT_EQ(dialogs.filteredRuns.size(), 2u);
  EXPECT_EQ(Text(), text);
  EXPECT_EQ(undo.Top(), undone);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(FilteredPropertiesTest, NoMatchOrABadExpressionIsReportedAndChangesNothing) {
  for (const char* expression : {"|Clef*", "/(Note"}) {
    SCOPED_TRACE(expression);
    OpenAndSelect(kFilterScore, 2, 6);
    host.messages.clear();
    dialogs.findText = expression;
    const std::string text = Text();
    const int top = undo.Top();
    Run(kCmdFilteredProps);
    EXPECT_TRUE(dialogs.filteredRuns.empty());
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(undo.Top(), top);
  }
}

TEST_F(FilteredPropertiesTest, NeedsASelectionAndBothDialogs) {
  Open(kFilterScore);
  view->SetCaretIndex(2, false);
  view->SetCaretIndex(4, true);
  EXPECT_FALSE(Enabled(kCmdFilteredProps));
  dialogs.MakeAvailable({TEditDialog::kItemProperties});
  EXPECT_FALSE(Enabled(kCmdFilteredProps));
  dialogs.MakeAvailable({TEditDialog::kFind});
  EXPECT_TRUE(Enabled(kCmdFilteredProps));
  view->SetCaretIndex(2, false);
  EXPECT_FALSE(Enabled(kCmdFilteredProps));
}

// Properties and Filtered Properties on a selection scrolled out of view bring the staff and
// the selection's first item back into view before their dialog opens over it.
TEST_F(FilteredPropertiesTest, DialogsOpenWithTheSelectionInView) {
  std::string lines = StaffLine("Long") + "|Clef|Type:Treble\r\n";
  for (int bar = 0; bar < 60; ++bar) lines += "|Note|Dur:4th|Pos:0\r\n|Note|Dur:4th|Pos:2\r\n|Bar\r\n";
  for (const int command : {224, kCmdFilteredProps}) {
    SCOPED_TRACE(command);
    OpenAndSelect(lines, 150, 152);
    dialogs.findText = "";
    view->ScrollToSlot(0);
    view->ScrollVertically(400);
    ASSERT_EQ(view->HScrollSlot(), 0);
    bool seenOnce = false;
    bool firstShown = false;
    bool staffShown = false;
    auto seen = [&] {
      if (std::exchange(seenOnce, true)) return;
      const int width = view->viewport()->width();
      const int x = view->Layout().GetStaffDrawInfo(view->ActiveStaffIndex())->ItemIndexToX(150) +
                    view->OriginX();
      firstShown = x >= 0 && x < width;
      const QRect band = view->StaffRect(view->ActiveStaffIndex());
      staffShown = band.top() >= 0 && band.bottom() < view->viewport()->height();
    };
    dialogs.onEditItems = [&](TMusicStaff&, int, int) { seen(); };
    dialogs.onEditItem = [&](TNotatedItem&) { seen(); };
    ASSERT_TRUE(Run(command));
    EXPECT_TRUE(seenOnce);
    EXPECT_TRUE(firstShown);
    EXPECT_TRUE(staffShown);
  }
}

}  // namespace
}  // namespace kvt::test
