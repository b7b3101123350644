// The page setup dialog's Preview tab offscreen, on a printing stand-in.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include "app/dialogs/page_setup/page_setup_dialog.h"
#include "app/dialogs/page_setup/page_setup_printing.h"
#include "notation/services/long_task_cancel.h"
#include "notation/staff/music_score.h"
#include "tests/tools/when_modal.h"
#include "tools/edit_real_number.h"

namespace kvt {
namespace {

// Tab indices used with SelectPage and GetPage: the Margins tab and the Preview tab.
constexpr int kPreviewMarginsTab = 3;
constexpr int kPreviewTab = 4;

// Answers with a fixed report and count, and keeps the form each count was asked with.
class TStandInPrinting final : public TPageSetupPrinting {
public:
  // Records the form the report was asked for, then answers with a heading row with an empty value
  // and two indented rows.
  std::vector<std::pair<QString, QString>> Report(const TPageSetupForm& form) override {
    reported.push_back(form);
    return {{"Printer Device", ""}, {"  Name", "PDF"}, {"  Driver", "n/a"}};
  }
  // Records the form, checks the cancel token the dialog passes, then returns whatever count the
  // test set, which may be empty.
  std::optional<int> CountPages(const TPageSetupForm& form, TLongTaskCancel& cancel) override {
    asked.push_back(form);
    cancel.CheckCancel();
    return pages;
  }
  // Records the form and reports whether the preview was shown; previewShown chooses between the
  // shown and refused cases.
  bool Preview(QWidget*, const TPageSetupForm& form) override {
    previewed.push_back(form);
    return previewShown;
  }
  // Left empty unless a test sets it, and an empty count shows as "--".
  std::optional<int> pages;
  std::vector<TPageSetupForm> reported;
  std::vector<TPageSetupForm> asked;
  bool previewShown = true;
  std::vector<TPageSetupForm> previewed;
};

// Finds a dialog button by its exact text and returns null when none matches, so callers can test
// whether a button exists.
QPushButton* PreviewDialogButton(TKVTPageSetupDlg& dialog, const char* text) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>())
    if (button->text() == QLatin1String(text)) return button;
  return nullptr;
}

// Selects the Preview tab before reading the count label. CountFollowsAMarginNotYetApplied shows
// that selecting it again asks for a new count.
QString PreviewCountText(TKVTPageSetupDlg& dialog) {
  dialog.SelectPage(kPreviewTab);
  return static_cast<QLabel*>(dialog.GetPage(kPreviewTab)->Control(TPageSetupPreviewTab::kCountId))
      ->text();
}

TEST(PageSetupPreviewTest, ShowsTheReportAndTheCountInItsWords) {
  struct TCase {
    std::optional<int> pages;
    const char* shown;
  };
  // Only the counts other than 0 and 1 take the plural: 0 and 1 read "printed page", 2 and 17 read
  // "printed pages", and no count reads "--".
  const TCase cases[] = {{0, "0 printed page"},
                         {1, "1 printed page"},
                         {2, "2 printed pages"},
                         {17, "17 printed pages"},
                         {std::nullopt, "--"}};
  for (const TCase& c : cases) {
    TMusicScore score;
    TPageSetupForm form = TPageSetupForm::From(score, kMarginInches);
    TStandInPrinting printing;
    printing.pages = c.pages;
    test::WhenModal<TKVTPageSetupDlg>([&](TKVTPageSetupDlg& dialog) {
      EXPECT_EQ(PreviewCountText(dialog), QString::fromLatin1(c.shown));
      auto* list = static_cast<QTreeWidget*>(
          dialog.GetPage(kPreviewTab)->Control(TPageSetupPreviewTab::kListId));
      // The three rows come from the Report override, column 0 holding the name and column 1 the
      // value.
      ASSERT_EQ(list->topLevelItemCount(), 3);
      EXPECT_EQ(list->topLevelItem(1)->text(0), "  Name");
      EXPECT_EQ(list->topLevelItem(2)->text(1), "n/a");
      dialog.PressCancel();
    });
    // Cancel makes EditPageSetup return false even though a printing object was given.
    EXPECT_FALSE(EditPageSetup(nullptr, form, &printing));
    // Opening on the Preview tab with no margin change asks for a count exactly once.
    EXPECT_EQ(printing.asked.size(), 1u);
  }
}

// A margin typed on the Margins tab is counted with when the Preview tab is selected again,
// before OK; Cancel then still changes nothing.
TEST(PageSetupPreviewTest, CountFollowsAMarginNotYetApplied) {
  TMusicScore score;
  score.SetMargins({1.0f, 0.5f, 0.5f, 0.75f, false});
  TPageSetupForm form = TPageSetupForm::From(score, kMarginInches);
  const TPageSetupForm before = form;
  TStandInPrinting printing;
  printing.pages = 3;
  test::WhenModal<TKVTPageSetupDlg>([&](TKVTPageSetupDlg& dialog) {
    // The first count uses the form as built, with the 1.0 inch top margin.
    EXPECT_EQ(PreviewCountText(dialog), "3 printed pages");
    dialog.SelectPage(kPreviewMarginsTab);
    static_cast<TEditRealNumber*>(
        dialog.GetPage(kPreviewMarginsTab)->Control(TPageSetupMarginsTab::kTopId))
        ->SetValue(4.0f);
    // Changed before the tab is selected again, so the second count returns 5 and the label can be
    // told apart from the first.
    printing.pages = 5;
    EXPECT_EQ(PreviewCountText(dialog), "5 printed pages");
    dialog.PressCancel();
  });
  EXPECT_FALSE(EditPageSetup(nullptr, form, &printing));
  // The 4.0 typed on the Margins tab reached the count but not the form, because Cancel ended the
  // run.
  EXPECT_EQ(form, before);
  ASSERT_EQ(printing.asked.size(), 2u);
  // asked[0] was counted with the stored top margin of 1.0 and asked[1] with the 4.0 typed before
  // OK.
  EXPECT_DOUBLE_EQ(printing.asked[0].margins.inches[0], 1.0);
  EXPECT_DOUBLE_EQ(printing.asked[1].margins.inches[0], 4.0);
}

// The report follows a margin typed on the Margins tab, and its list's menu copies it as text.
TEST(PageSetupPreviewTest, ReportFollowsTheMarginsAndItsMenuCopiesIt) {
  TMusicScore score;
  TPageSetupForm form = TPageSetupForm::From(score, kMarginInches);
  TStandInPrinting printing;
  // Cleared first so that the text checked after the run can only come from the Copy action.
  QApplication::clipboard()->clear();
  test::WhenModal<TKVTPageSetupDlg>([&](TKVTPageSetupDlg& dialog) {
    dialog.SelectPage(kPreviewMarginsTab);
    static_cast<TEditRealNumber*>(
        dialog.GetPage(kPreviewMarginsTab)->Control(TPageSetupMarginsTab::kTopId))
        ->SetValue(3.0f);
    dialog.SelectPage(kPreviewTab);
    auto* tab = static_cast<TPageSetupPreviewTab*>(dialog.GetPage(kPreviewTab));
    // The list's context menu, with a single Copy action.
    const auto menu = tab->ListMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "&Copy");
    menu->actions()[0]->trigger();
    dialog.PressCancel();
  });
  EXPECT_FALSE(EditPageSetup(nullptr, form, &printing));
  ASSERT_FALSE(printing.reported.empty());
  // The last report was made with the 3.0 inch top margin typed on the Margins tab.
  EXPECT_DOUBLE_EQ(printing.reported.back().margins.inches[0], 3.0);
  // Each row becomes a line. A row with an empty value is written as its name alone; otherwise the
  // name and value are joined by a tab, for example "  Name\tPDF".
  EXPECT_EQ(QApplication::clipboard()->text(), "Printer Device\n  Name\tPDF\n  Driver\tn/a\n");
}

// "Preview..." previews what the tabs show; a preview shown keeps it as OK would (Cancel has
// become Close), one refused (no printer) keeps nothing.
TEST(PageSetupPreviewTest, PreviewButtonShowsTheTabsAndAShownPreviewKeepsThem) {
  // Runs once with a preview that is shown and once with one that is refused.
  for (bool shown : {true, false}) {
    TMusicScore score;
    score.SetMargins({1.0f, 0.5f, 0.5f, 0.75f, false});
    TPageSetupForm form = TPageSetupForm::From(score, kMarginInches);
    const TPageSetupForm before = form;
    TStandInPrinting printing;
    printing.previewShown = shown;
    test::WhenModal<TKVTPageSetupDlg>([&](TKVTPageSetupDlg& dialog) {
      dialog.SelectPage(kPreviewMarginsTab);
      static_cast<TEditRealNumber*>(
          dialog.GetPage(kPreviewMarginsTab)->Control(TPageSetupMarginsTab::kTopId))
          ->SetValue(2.0f);
      ASSERT_TRUE(PreviewDialogButton(dialog, "Preview..."));
      PreviewDialogButton(dialog, "Preview...")->click();
      // A shown preview turns the Cancel button into Close; a refused one leaves Cancel as it was.
      EXPECT_EQ(PreviewDialogButton(dialog, "Close") != nullptr, shown);
      dialog.PressCancel();
    });
    // After a shown preview, EditPageSetup returns true even though the run ends through Cancel.
    EXPECT_EQ(EditPageSetup(nullptr, form, &printing), shown);
    ASSERT_EQ(printing.previewed.size(), 1u);
    EXPECT_DOUBLE_EQ(printing.previewed[0].margins.inches[0], 2.0);
    // A shown preview keeps the 2.0 typed on the Margins tab; a refused one leaves the stored 1.0.
    EXPECT_DOUBLE_EQ(form.margins.inches[0], shown ? 2.0 : 1.0);
    if (!shown) {
      EXPECT_EQ(form, before);
    }
  }
}

// Without a printer the tab shows no rows and no count.
TEST(PageSetupPreviewTest, NoPrinterShowsNothingToCount) {
  TMusicScore score;
  TPageSetupForm form = TPageSetupForm::From(score, kMarginInches);
  test::WhenModal<TKVTPageSetupDlg>([](TKVTPageSetupDlg& dialog) {
    // No printing object is passed to EditPageSetup, so no count or report can be made.
    EXPECT_EQ(PreviewCountText(dialog), "--");
    EXPECT_EQ(static_cast<QTreeWidget*>(
                  dialog.GetPage(kPreviewTab)->Control(TPageSetupPreviewTab::kListId))
                  ->topLevelItemCount(),
              0);
    dialog.PressCancel();
  });
  EXPECT_FALSE(EditPageSetup(nullptr, form));
}

}  // namespace
}  // namespace kvt
