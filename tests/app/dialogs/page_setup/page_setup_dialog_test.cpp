// The page setup dialog offscreen, and what its form writes into a score.

#include "app/dialogs/page_setup/page_setup_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

#include "notation/staff/music_score.h"
#include "tests/tools/when_modal.h"
#include "tools/combo_box.h"
#include "tools/edit_number.h"
#include "tools/edit_real_number.h"

namespace kvt {
namespace {

constexpr int kOptionsTab = 0;
constexpr int kMarginsTab = 1;

QWidget* TabControl(TKVTPageSetupDlg& dialog, int tab, int32_t id) {
  dialog.SelectPage(tab);
  return dialog.GetPage(tab)->Control(id);
}

TEditRealNumber* MarginField(TKVTPageSetupDlg& dialog, int i) {
  return static_cast<TEditRealNumber*>(
      TabControl(dialog, kMarginsTab, TPageSetupMarginsTab::kTopId + i));
}

void ChooseUnit(TKVTPageSetupDlg& dialog, int unit) {
  auto* list =
      static_cast<TKRVComboBox*>(TabControl(dialog, kMarginsTab, TPageSetupMarginsTab::kUnitId));
  list->setCurrentIndex(unit);
  emit list->activated(unit);
}

TEST(PageSetupDialogTest, CentimetresTypedStoreExactInches) {
  TMusicScore score;
  score.SetMargins({1.0f, 0.5f, 0.5f, 0.75f, false});
  TPageSetupForm form = TPageSetupForm::From(score, kMarginInches);
  const TPageSetupForm before = form;
  test::WhenModal<TKVTPageSetupDlg>([](TKVTPageSetupDlg& dialog) {
    ChooseUnit(dialog, kMarginCentimetres);
    EXPECT_FLOAT_EQ(MarginField(dialog, 0)->GetValue(), 2.54f);
    MarginField(dialog, 1)->SetValue(2.54f);
    static_cast<QCheckBox*>(TabControl(dialog, kMarginsTab, TPageSetupMarginsTab::kMirrorId))
        ->setChecked(true);
    dialog.PressOk();
  });
  ASSERT_TRUE(EditPageSetup(nullptr, form));
  EXPECT_EQ(form.margins.unit, kMarginCentimetres);
  ASSERT_TRUE(form.WriteTo(score, before));
  EXPECT_EQ(score.GetMargins().top, 1.0f);
  EXPECT_EQ(score.GetMargins().left, 1.0f);
  EXPECT_EQ(score.GetMargins().right, 0.5f);
  EXPECT_EQ(score.GetMargins().bottom, 0.75f);
  EXPECT_TRUE(score.GetMargins().mirror);
}

TEST(PageSetupDialogTest, UnitSwitchesAndAnUntouchedOkChangeNothing) {
  TMusicScore score;
  score.SetMargins({1.0f / 3.0f, 0.3f, 0.77f, 0.1f, false});
  score.SetPageNumbers(50000);  // beyond the field, as another program may write
  score.SetStartingBar(4);
  TPageSetupForm form = TPageSetupForm::From(score, kMarginInches);
  const TPageSetupForm before = form;
  test::WhenModal<TKVTPageSetupDlg>([](TKVTPageSetupDlg& dialog) {
    for (int round = 0; round < 3; ++round) {
      ChooseUnit(dialog, kMarginCentimetres);
      ChooseUnit(dialog, kMarginInches);
    }
    TabControl(dialog, kOptionsTab, TPageSetupOptsTab::kNumberingId);
    dialog.PressOk();
  });
  ASSERT_TRUE(EditPageSetup(nullptr, form));
  EXPECT_FALSE(form.WriteTo(score, before));
  EXPECT_EQ(score.GetMargins().top, 1.0f / 3.0f);
  EXPECT_EQ(score.GetMargins().right, 0.77f);
  EXPECT_EQ(score.GetPageNumbers(), 50000);
}

TEST(PageSetupDialogTest, OptionsTabWritesTheScoreAndCancelNothing) {
  TMusicScore score;
  score.SetPageNumbers(3);
  TPageSetupForm form = TPageSetupForm::From(score, kMarginInches);
  const TPageSetupForm before = form;
  test::WhenModal<TKVTPageSetupDlg>([](TKVTPageSetupDlg& dialog) {
    EXPECT_EQ(
        static_cast<TEditNumber*>(TabControl(dialog, kOptionsTab, TPageSetupOptsTab::kFirstPageId))
            ->GetValue(),
        3);
    static_cast<QCheckBox*>(TabControl(dialog, kOptionsTab, TPageSetupOptsTab::kNumberingId))
        ->setChecked(false);
    static_cast<TKRVComboBox*>(TabControl(dialog, kOptionsTab, TPageSetupOptsTab::kBarNumbersId))
        ->setCurrentIndex(2);
    static_cast<TEditNumber*>(TabControl(dialog, kOptionsTab, TPageSetupOptsTab::kStartingBarId))
        ->SetValue(12);
    static_cast<QCheckBox*>(TabControl(dialog, kOptionsTab, TPageSetupOptsTab::kJustifyId))
        ->setChecked(true);
    dialog.PressOk();
  });
  ASSERT_TRUE(EditPageSetup(nullptr, form));
  ASSERT_TRUE(form.WriteTo(score, before));
  EXPECT_EQ(score.GetPageNumbers(), 0);
  EXPECT_EQ(score.GetBarNumbers(), 2);
  EXPECT_EQ(score.GetStartingBar(), 12);
  EXPECT_TRUE(score.GetJustifyVertically());

  TPageSetupForm untouched = TPageSetupForm::From(score, kMarginInches);
  const TPageSetupForm copy = untouched;
  test::WhenModal<TKVTPageSetupDlg>([](TKVTPageSetupDlg& dialog) {
    static_cast<TEditNumber*>(TabControl(dialog, kOptionsTab, TPageSetupOptsTab::kStartingBarId))
        ->SetValue(99);
    dialog.PressCancel();
  });
  EXPECT_FALSE(EditPageSetup(nullptr, untouched));
  EXPECT_EQ(untouched, copy);
}

}  // namespace
}  // namespace kvt
