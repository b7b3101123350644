// Property dialogs: set-up, the OK passes under the page options, page changes and their
// questions, and the plain-dialog fallback.
#include "tools/property_dialog.h"

#include <gtest/gtest.h>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "tests/tools/property_test_support.h"
#include "tests/tools/recording_message_box.h"
#include "tests/tools/test_app.h"
#include "tools/edit_number.h"
#include "tools/property_key_hook.h"
#include "tools/property_styles.h"
#include "tools/property_tab.h"
#include "utils/precondition.h"

namespace kvt {
namespace {

using test::TRecordingPage;
using test::TTestPropertyDialog;

// Builds a TTestPropertyDialog with a chosen option set and a number of TRecordingPage pages that
// all append to the dialog's log, so a test can read the order of the dialog's calls as a list of
// strings such as "apply0" or "changed1".
class PropertyDialogTest : public testing::Test {
protected:
  // Pages are tagged "0", "1", … and listed as "Page &0", "Page &1", …. Make appends to pages
  // without clearing it, so a test that calls it again must clear pages first, or Page(i) would
  // still index the earlier pages.
  void Make(uint32_t options, int pages = 3) {
    dialog = std::make_unique<TTestPropertyDialog>(options);
    for (int i = 0; i < pages; ++i) {
      this->pages.push_back(
          std::make_unique<TRecordingPage>(dialog.get(), std::to_string(i), dialog->log));
      dialog->AddPage(("Page &" + std::to_string(i)).c_str(), this->pages.back().get());
    }
  }
  // Returns the entries added since an earlier log size; start must not exceed the current size.
  // For example, start 3 on a log of 5 entries gives the last two.
  std::vector<std::string> LogFrom(size_t start) const {
    return {dialog->log.begin() + static_cast<long>(start), dialog->log.end()};
  }
  // The index is not checked, so i must be below pages.size().
  TRecordingPage& Page(int i) { return *pages[i]; }

  // Declared before pages, so at teardown the pages are destroyed first, while the dialog and the
  // log they write to still exist.
  std::unique_ptr<TTestPropertyDialog> dialog;
  std::vector<std::unique_ptr<TRecordingPage>> pages;
};

using Log = std::vector<std::string>;

// One OK pass: the options to build with, the log entries OK must add, and IDOK or IDCANCEL when
// the dialog must close.
struct OkCase {
  const char* name;
  uint32_t options;
  Log expected;  // after OK with page 0 shown
  int result;    // 0: still open
};

TEST_F(PropertyDialogTest, OkChecksAndAppliesThePagesTheOptionsSay) {
  // With every page made, each page is applied and then validated, from 0 up to 2, and OK then
  // applies all three again. On demand, only the shown page 0 is applied, and pages 1 and 2 are
  // validated without a window unless ptsValidateUncreated creates each one before its check.
  // Embedded, OK adds nothing and the dialog stays open.
  const OkCase cases[] = {
      {"all pages made at set-up",
       ptsNone,
       {"apply0", "valid0", "apply1", "valid1", "apply2", "valid2", "apply0", "apply1", "apply2"},
       IDOK},
      {"pages on demand",
       ptsPagesOnDemand,
       {"apply0", "valid0", "valid1", "valid2", "apply0"},
       IDOK},
      {"on demand, uncreated pages validated",
       ptsPagesOnDemand | ptsValidateUncreated,
       {"apply0", "valid0", "create1", "valid1", "create2", "valid2", "apply0"},
       IDOK},
      {"created on show",
       ptsCreateOnShow,
       {"apply0", "valid0", "valid1", "valid2", "apply0"},
       IDOK},
      {"embedded", ptsEmbedded, {}, 0},
  };
  // The old pages are cleared before Make replaces the dialog, so Page(i) indexes this case's
  // pages.
  for (const OkCase& c : cases) {
    pages.clear();
    Make(c.options);
    dialog->Open();
    // Taken after Open, so the create, changed and activated entries of set-up are left out of the
    // comparison.
    const size_t start = dialog->log.size();
    dialog->ok->click();
    EXPECT_EQ(LogFrom(start), c.expected) << c.name;
    // A result of 0 means the dialog must still be showing, and only a closed dialog has its
    // result compared.
    EXPECT_EQ(dialog->isVisible(), c.result == 0) << c.name;
    if (c.result != 0) {
      EXPECT_EQ(dialog->result(), c.result) << c.name;
    }
    // A page made only for its check does not stay.
    if (c.options & ptsPagesOnDemand) {
      EXPECT_FALSE(Page(2).HasWindow()) << c.name;
    }
  }
}

// Page 1 fails its check, so OK is refused, page 1 is selected and its window is shown in place of
// page 0's.
TEST_F(PropertyDialogTest, InvalidPageRefusesOkAndIsShown) {
  Make(ptsNone);
  Page(1).valid = false;
  dialog->Open();
  dialog->ok->click();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->Tab()->Selected(), 1);
  EXPECT_TRUE(Page(1).Window()->isVisible());
  EXPECT_FALSE(Page(0).Window()->isVisible());
}

// Page 2 is the last to apply, so even a late refusal keeps the dialog open.
TEST_F(PropertyDialogTest, RefusedApplyKeepsTheDialogOpen) {
  Make(ptsNone);
  Page(2).applies = false;
  dialog->Open();
  dialog->ok->click();
  EXPECT_TRUE(dialog->isVisible());
}

// Cancel closes with IDCANCEL.
TEST_F(PropertyDialogTest, CancelAndEscapeCloseWithCancel) {
  Make(ptsNone);
  dialog->Open();
  dialog->cancel->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), IDCANCEL);
  EXPECT_FALSE(Page(0).HasWindow());  // page windows go with the dialog
}

TEST_F(PropertyDialogTest, EscapeInAMultiLineEditOfAPageCancels) {
  Make(ptsNone);
  dialog->Open();
  // The text edit is made on page 0's window after Open, so it sits inside the shown page when
  // Escape reaches it.
  auto* text = new QTextEdit(Page(0).Window());
  text->show();
  text->setFocus();
  QTest::keyClick(text, Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), IDCANCEL);
}

TEST_F(PropertyDialogTest, SetUpCreatesPagesAsTheOptionsSay) {
  // Each pair holds the options and whether the last page has a window right after set-up. Page 0
  // is always created first and reported through PageChanged(0).
  const std::pair<uint32_t, bool> cases[] = {
      {ptsNone, true}, {ptsPagesOnDemand, false}, {ptsCreateOnShow, false}};
  for (const auto& [options, all] : cases) {
    pages.clear();
    Make(options);
    dialog->Open();
    EXPECT_TRUE(Page(0).HasWindow());
    EXPECT_EQ(Page(2).HasWindow(), all) << options;
    EXPECT_EQ(dialog->log[0], "create0");
    EXPECT_NE(std::find(dialog->log.begin(), dialog->log.end(), "changed0"), dialog->log.end());
  }
}

TEST_F(PropertyDialogTest, PagesOnDemandAreAppliedAndDestroyedWhenLeft) {
  Make(ptsPagesOnDemand);
  dialog->Open();
  const size_t start = dialog->log.size();
  ASSERT_TRUE(dialog->SelectPage(1));
  // Leaving page 0 asks the dialog first, then applies page 0 before page 1 is created. Page 0's
  // window is destroyed, so returning to it creates it a second time.
  EXPECT_EQ(LogFrom(start), (Log{"ask1", "apply0", "create1", "changed1", "activated1"}));
  EXPECT_FALSE(Page(0).HasWindow());
  ASSERT_TRUE(dialog->SelectPage(0));
  EXPECT_EQ(Page(0).created, 2);
}

TEST_F(PropertyDialogTest, CreateOnShowKeepsPagesAndApplyOnLeaveApplies) {
  Make(ptsCreateOnShow | ptsApplyOnLeave);
  dialog->Open();
  const size_t start = dialog->log.size();
  dialog->SelectPage(2);
  dialog->SelectPage(0);
  // ptsApplyOnLeave applies the page being left. Page 0 is not created again on return, because
  // ptsCreateOnShow keeps a page's window once it is made. Page 2's window stays but is hidden.
  EXPECT_EQ(LogFrom(start), (Log{"ask2", "apply0", "create2", "changed2", "activated2", "ask0",
                                 "apply2", "changed0", "activated0"}));
  EXPECT_TRUE(Page(2).HasWindow());
  EXPECT_FALSE(Page(2).Window()->isVisible());
}

TEST_F(PropertyDialogTest, RefusedChangeStaysOnThePage) {
  Make(ptsNone);
  dialog->Open();
  Page(0).leavable = false;
  // Two refusals that log alike: first page 0's CanDeactivate says no after the dialog agreed,
  // then the dialog's CanChangePage says no. Either way the current page gets PageChangeRefused
  // and the selection stays at 0. NextPage from page 0 aims at page 1.
  size_t start = dialog->log.size();
  EXPECT_FALSE(dialog->SelectPage(1));
  EXPECT_EQ(LogFrom(start), (Log{"ask1", "refused0"}));
  Page(0).leavable = true;
  dialog->allowChange = false;
  start = dialog->log.size();
  EXPECT_FALSE(dialog->NextPage());
  EXPECT_EQ(LogFrom(start), (Log{"ask1", "refused0"}));
  EXPECT_EQ(dialog->Tab()->Selected(), 0);
}

TEST_F(PropertyDialogTest, SelectionBeforeSetUpOpensOnThatPage) {
  Make(ptsNone);
  // Before Open there is no tab strip yet, but the choice is kept, and set-up starts on page 2.
  EXPECT_TRUE(dialog->SelectPage(2));
  dialog->Open();
  EXPECT_EQ(dialog->GetCurrentPage(), &Page(2));
  EXPECT_TRUE(Page(2).Window()->isVisible());
}

TEST_F(PropertyDialogTest, SetUpSkipsADisabledFirstPage) {
  dialog = std::make_unique<TTestPropertyDialog>(ptsNone);
  pages.push_back(std::make_unique<TRecordingPage>(dialog.get(), "0", dialog->log));
  pages.push_back(std::make_unique<TRecordingPage>(dialog.get(), "1", dialog->log));
  // The third AddPage argument adds page 0 disabled, so set-up passes over it to page 1, and it
  // cannot be selected later.
  dialog->AddPage("A", pages[0].get(), false);
  dialog->AddPage("B", pages[1].get());
  dialog->Open();
  EXPECT_EQ(dialog->Tab()->Selected(), 1);
  EXPECT_FALSE(dialog->SelectPage(0));
}

TEST_F(PropertyDialogTest, TwoEntriesOfOnePageSwitchWithoutHidingIt) {
  dialog = std::make_unique<TTestPropertyDialog>(ptsPagesOnDemand);
  pages.push_back(std::make_unique<TRecordingPage>(dialog.get(), "0", dialog->log));
  dialog->AddPage("First", pages[0].get());
  // One page object under two entries. Moving between them keeps its window, so it is created once
  // and stays visible even with pages on demand.
  dialog->AddPage("Second", pages[0].get());
  dialog->Open();
  ASSERT_TRUE(dialog->SelectPage(1));
  EXPECT_EQ(Page(0).created, 1);
  EXPECT_TRUE(Page(0).Window()->isVisible());
}

TEST_F(PropertyDialogTest, WithoutPagesItIsAPlainDialog) {
  // With zero pages there is no tab strip and no key hook, and SelectPage fails, but OK still ends
  // the dialog with IDOK.
  Make(ptsNone, 0);
  dialog->Open();
  EXPECT_EQ(dialog->Tab(), nullptr);
  EXPECT_EQ(dialog->GetPageCount(), 0);
  EXPECT_FALSE(dialog->SelectPage(0));
  EXPECT_FALSE(TPropertyKeyHook::IsInstalled());
  dialog->ok->click();
  EXPECT_EQ(dialog->result(), IDOK);
}

TEST_F(PropertyDialogTest, BrokenPreconditionsNameTheFault) {
  Make(ptsNone, 1);
  // Returns the failed expression text of a TPreconditionError, or "no exception" when the call
  // does not throw.
  auto message = [](auto&& call) {
    try {
      call();
    } catch (const TPreconditionError& error) {
      return error.Expression();
    }
    return std::string("no exception");
  };
  EXPECT_EQ(message([&] { dialog->AddPage(nullptr, &Page(0)); }),
            "Invalid property page name supplied");
  EXPECT_EQ(message([&] { dialog->AddPage("X", nullptr); }),
            "Invalid property page dialog supplied");
  // The dialog has one page, so index 1 is already out of range, as are -2 and 3. SelectTab(-1)
  // answers false instead of throwing.
  EXPECT_EQ(message([&] { dialog->GetPage(1); }), "GetPage: Invalid index");
  EXPECT_EQ(message([&] { dialog->Tab()->IsTabEnabled(-2); }), "IsTabEnabled: Invalid index");
  EXPECT_EQ(message([&] { dialog->Tab()->SetTabText(3, "x"); }), "SetTabText: Invalid index");
  EXPECT_FALSE(dialog->Tab()->SelectTab(-1));
}

TEST_F(PropertyDialogTest, PagesAndDialogGoInEitherOrder) {
  Make(ptsNone);
  dialog->Open();
  // Destroying an open dialog's page removes it from the dialog, so the count drops from 3 to 2.
  pages[1].reset();
  EXPECT_EQ(dialog->GetPageCount(), 2);
  dialog.reset();
  pages.clear();  // pages outliving their dialog touch nothing of it
}

TEST_F(PropertyDialogTest, TwoOpenDialogsShareTheHookUntilTheLastCloses) {
  Make(ptsNone);
  TTestPropertyDialog second(ptsNone);
  TRecordingPage page(&second, "x", second.log);
  second.AddPage("X", &page);
  dialog->Open();
  second.Open();
  // Each open dialog counts once on the shared hook, and the hook stays installed until the count
  // falls to zero.
  EXPECT_EQ(TPropertyKeyHook::LiveCount(), 2);
  dialog->cancel->click();
  EXPECT_TRUE(TPropertyKeyHook::IsInstalled());
  second.cancel->click();
  EXPECT_FALSE(TPropertyKeyHook::IsInstalled());
}

TEST_F(PropertyDialogTest, PageMessagesAreOwnedByTheDialog) {
  // Declared first, so it records every message box the test raises.
  test::TRecordingMessageBoxService boxes;
  Make(ptsNone, 1);
  dialog->Open();
  // The text is formatted printf-style: "%d staves" with 12 gives "12 staves". Both boxes name the
  // dialog as their owner, not the page.
  Page(0).ProgramMessage("%d staves", 12);
  Page(0).MessageBox("Sure?", "Question", MB_YESNO);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].caption, "Program Message");
  EXPECT_EQ(boxes.boxes[0].text, "12 staves");
  EXPECT_EQ(boxes.boxes[0].type, MB_OK | MB_ICONINFORMATION);
  EXPECT_EQ(boxes.boxes[0].owner, dialog.get());
  EXPECT_EQ(boxes.boxes[1].owner, dialog.get());
  EXPECT_THROW(Page(0).ProgramMessage(nullptr), TPreconditionError);
}

TEST_F(PropertyDialogTest, VariableFontReachesDialogAndPageControls) {
  Make(ptsAnsiVarFont, 2);
  QFont odd(QStringLiteral("Liberation Mono"), 17);
  dialog->ok->setFont(odd);
  // ptsAnsiVarFont replaces, at set-up, the odd font set on OK before Open, and the page's edit
  // gets the application font as well.
  dialog->Open();
  EXPECT_EQ(dialog->ok->font(), QApplication::font());
  EXPECT_EQ(Page(0).edit->font(), QApplication::font());
}

TEST_F(PropertyDialogTest, HelpUsesTheShownPagesMap) {
  // The map ends with the {0, 0} entry. Page 1 gets it and page 0 gets none, so their F1 presses
  // record first ids 301 and 0. Dialog id 700 is the one the test dialog passes to
  // TKVPropertyDialog.
  static constexpr TCtrlHelpEntry kLayoutHelp[] = {{301, 4001}, {0, 0}};
  Make(ptsNone, 2);
  Page(1).SetHelpMap(kLayoutHelp);
  dialog->Open();
  // Cleared after Open, so only the two F1 presses are counted.
  test::TestApp().ClearHelp();
  QTest::keyClick(Page(0).edit, Qt::Key_F1);
  dialog->SelectPage(1);
  QTest::keyClick(Page(1).edit, Qt::Key_F1);
  ASSERT_EQ(test::TestApp().contextHelp.size(), 2u);
  EXPECT_EQ(test::TestApp().contextHelp[0].firstMapId, 0);
  EXPECT_EQ(test::TestApp().contextHelp[1].firstMapId, 301);
  EXPECT_EQ(test::TestApp().contextHelp[1].dialogId, 700);
}

// A page whose one control is a TEditNumber starting at 50, used to see how an out-of-range entry
// stops page changes and OK.
class TNumberPage : public TKVPropertyPage {
public:
  using TKVPropertyPage::TKVPropertyPage;
  // Stays null until the dialog has the page create its controls.
  TEditNumber* field = nullptr;

protected:
  void CreateControls(QWidget& window) override {
    field = new TEditNumber(&window, 1, 100, 1);
    field->setGeometry(10, 10, 80, 24);
    field->SetValue(50);
  }
};

TEST_F(PropertyDialogTest, FieldOutOfRangeKeepsThePageAndTheDialog) {
  test::TRecordingMessageBoxService boxes;
  dialog = std::make_unique<TTestPropertyDialog>(ptsNone);
  TNumberPage numbers(dialog.get());
  TRecordingPage other(dialog.get(), "1", dialog->log);
  dialog->AddPage("Numbers", &numbers);
  dialog->AddPage("Other", &other);
  dialog->Open();
  // The text goes straight into the inner line edit, bypassing SetValue, so the field holds 500,
  // outside 1 to 100.
  numbers.field->findChild<QLineEdit*>()->setText(QStringLiteral("500"));
  // Leaving the page is refused, with one message giving the range. OK is then refused as well and
  // raises a second box. Only after SetValue(7) does OK close with IDOK.
  EXPECT_FALSE(dialog->SelectPage(1));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Enter a whole number from 1 to 100.");
  dialog->ok->click();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(boxes.boxes.size(), 2u);
  numbers.field->SetValue(7);
  dialog->ok->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), IDOK);
}

TEST_F(PropertyDialogTest, ExecuteAnswersTheResultOfTheButtonPressed) {
  Make(ptsNone, 2);
  // A zero-delay timer fires once Execute's modal loop is running, so the click lands inside it.
  // The same dialog object is executed twice.
  QTimer::singleShot(0, dialog.get(), [this] { dialog->ok->click(); });
  EXPECT_EQ(dialog->Execute(), IDOK);
  QTimer::singleShot(0, dialog.get(), [this] { dialog->cancel->click(); });
  EXPECT_EQ(dialog->Execute(), IDCANCEL);
  EXPECT_FALSE(TPropertyKeyHook::IsInstalled());
}

TEST_F(PropertyDialogTest, PageAreaStopsAboveOrBesideTheButtons) {
  Make(ptsNone);
  dialog->Open();
  // QRect from two points includes its bottom-right corner, hence each -1. The strip keeps 8
  // pixels from the 420 by 300 dialog's edges and ends 6 above the buttons at y 264, giving a
  // right edge of 420 - 8 - 1 = 411 and a bottom of 257.
  EXPECT_EQ(dialog->Tab()->geometry(), QRect(QPoint(8, 8), QPoint(411, 264 - 6 - 1)));
  pages.clear();
  Make(ptsButtonsRight);
  dialog->ok->setGeometry(330, 10, 75, 25);
  dialog->Open();
  // With the buttons on the right, the strip ends 8 pixels left of OK's x of 330, at 321, and
  // reaches down to 300 - 8 - 1 = 291.
  EXPECT_EQ(dialog->Tab()->geometry(), QRect(QPoint(8, 8), QPoint(330 - 8 - 1, 291)));
}

}  // namespace
}  // namespace kvt
