// The page setup dialog offscreen, and what its form writes into a score.

#include "app/dialogs/page_setup/page_setup_dialog.h"

#include <gtest/gtest.h>

#include <memory>

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "app/dialogs/page_setup/notation_font_dialog.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/tools/when_modal.h"
#include "tools/combo_box.h"
#include "tools/edit_number.h"
#include "tools/edit_real_number.h"

namespace kvt {
namespace {

// Tab indices in the order the dialog's pages are selected by SelectPage and looked up by GetPage;
// the Preview test file continues the same numbering with 4 for its Preview tab.
constexpr int kContentsTab = 0;
constexpr int kFontsTab = 1;
constexpr int kOptionsTab = 2;
constexpr int kMarginsTab = 3;

// Selects the tab before asking its page for the control by id, so the control is taken from the
// page that is showing; callers cast the returned QWidget to the type they know that id has.
QWidget* TabControl(TKVTPageSetupDlg& dialog, int tab, int32_t id) {
  dialog.SelectPage(tab);
  return dialog.GetPage(tab)->Control(id);
}

// The margin fields sit at consecutive ids from kTopId. Index 0 is the top field and index 1 the
// left one, as CentimetresTypedStoreExactInches shows by typing into index 1 and reading the left
// margin back.
TEditRealNumber* MarginField(TKVTPageSetupDlg& dialog, int i) {
  return static_cast<TEditRealNumber*>(
      TabControl(dialog, kMarginsTab, TPageSetupMarginsTab::kTopId + i));
}

// QComboBox::setCurrentIndex does not emit activated, which Qt emits only for user choices. The
// signal is emitted here by hand so the dialog reacts as if the unit had been picked from the
// list.
void ChooseUnit(TKVTPageSetupDlg& dialog, int unit) {
  auto* list =
      static_cast<TKRVComboBox*>(TabControl(dialog, kMarginsTab, TPageSetupMarginsTab::kUnitId));
  list->setCurrentIndex(unit);
  emit list->activated(unit);
}

// A user font given a long family name must still fit its column. Every cell of every row is
// measured with the list's own font against its column width.
TEST(PageSetupDialogTest, TheFontListShowsEveryNameAndTypefaceWhole) {
  TMusicScore score;
  score.GetFonts().GetTextFont(kFontUser1)->SetFace("A Typeface With A Rather Long Family Name");
  TPageSetupForm form = TPageSetupForm::From(score, kMarginInches);
  int rows = 0;
  test::WhenModal<TKVTPageSetupDlg>([&rows](TKVTPageSetupDlg& dialog) {
    auto* list =
        static_cast<QTreeWidget*>(TabControl(dialog, kFontsTab, TPageSetupFontsTab::kListId));
    const QFontMetrics metrics(list->font());
    rows = list->topLevelItemCount();
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < list->columnCount(); ++column) {
        const QString text = list->topLevelItem(row)->text(column);
        // The failing cell's text goes into the message, so the name that was cut shows in the
        // test output.
        EXPECT_GE(list->columnWidth(column), metrics.horizontalAdvance(text)) << text.toStdString();
      }
    dialog.PressCancel();
  });
  // EditPageSetup opens the dialog modally; the handler registered just above runs once the dialog
  // is up, and Cancel ends the run.
  EditPageSetup(nullptr, form);
  // Checked after the run, so a list that came up empty cannot pass the width loop by having
  // nothing to measure.
  EXPECT_GT(rows, 0);
}

TEST(PageSetupDialogTest, CentimetresTypedStoreExactInches) {
  TMusicScore score;
  score.SetMargins({1.0f, 0.5f, 0.5f, 0.75f, false});
  TPageSetupForm form = TPageSetupForm::From(score, kMarginInches);
  // WriteTo is later given this copy of the form as first built, so it can tell which fields the
  // dialog changed.
  const TPageSetupForm before = form;
  test::WhenModal<TKVTPageSetupDlg>([](TKVTPageSetupDlg& dialog) {
    ChooseUnit(dialog, kMarginCentimetres);
    // The stored top margin of 1.0 inch is shown as 1.0 × 2.54 = 2.54 once the unit is
    // centimetres.
    EXPECT_FLOAT_EQ(MarginField(dialog, 0)->GetValue(), 2.54f);
    // The left field gets 2.54 cm, which must come back as exactly 1.0 inch in the score, not a
    // value rounded near it.
    MarginField(dialog, 1)->SetValue(2.54f);
    static_cast<QCheckBox*>(TabControl(dialog, kMarginsTab, TPageSetupMarginsTab::kMirrorId))
        ->setChecked(true);
    dialog.PressOk();
  });
  ASSERT_TRUE(EditPageSetup(nullptr, form));
  // The chosen unit is kept in the form, and WriteTo still stores every margin in inches.
  EXPECT_EQ(form.margins.unit, kMarginCentimetres);
  ASSERT_TRUE(form.WriteTo(score, before));
  // Exact equality, not a float tolerance: the top margin shown in centimetres and left alone must
  // store its inch value unchanged.
  EXPECT_EQ(score.GetMargins().top, 1.0f);
  EXPECT_EQ(score.GetMargins().left, 1.0f);
  EXPECT_EQ(score.GetMargins().right, 0.5f);
  EXPECT_EQ(score.GetMargins().bottom, 0.75f);
  EXPECT_TRUE(score.GetMargins().mirror);
}

TEST(PageSetupDialogTest, UnitSwitchesAndAnUntouchedOkChangeNothing) {
  TMusicScore score;
  // Margins such as 1/3 and 0.77 inch have no short exact form in centimetres, so switching units
  // back and forth could change them.
  score.SetMargins({1.0f / 3.0f, 0.3f, 0.77f, 0.1f, false});
  score.SetPageNumbers(50000);  // beyond the field, as another program may write
  score.SetStartingBar(4);
  TPageSetupForm form = TPageSetupForm::From(score, kMarginInches);
  const TPageSetupForm before = form;
  test::WhenModal<TKVTPageSetupDlg>([](TKVTPageSetupDlg& dialog) {
    // Three round trips between centimetres and inches with no value typed must leave every field
    // as it was.
    for (int round = 0; round < 3; ++round) {
      ChooseUnit(dialog, kMarginCentimetres);
      ChooseUnit(dialog, kMarginInches);
    }
    // Only selects the Options tab, through TabControl. The page has been shown but left alone
    // when OK is pressed.
    TabControl(dialog, kOptionsTab, TPageSetupOptsTab::kNumberingId);
    dialog.PressOk();
  });
  ASSERT_TRUE(EditPageSetup(nullptr, form));
  // WriteTo returns false here because nothing differs from the form as first built, so the score
  // is left as it was.
  EXPECT_FALSE(form.WriteTo(score, before));
  // The exact float 1/3 survives the unit switches, and the page number of 50000 survives its
  // field's range.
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
    // The first page field starts from the score's page numbers setting of 3.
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

  // A second run over the score just written, to show that a value typed and then cancelled
  // reaches neither the form nor the score.
  TPageSetupForm untouched = TPageSetupForm::From(score, kMarginInches);
  const TPageSetupForm copy = untouched;
  test::WhenModal<TKVTPageSetupDlg>([](TKVTPageSetupDlg& dialog) {
    static_cast<TEditNumber*>(TabControl(dialog, kOptionsTab, TPageSetupOptsTab::kStartingBarId))
        ->SetValue(99);
    dialog.PressCancel();
  });
  // Cancel with no font change makes EditPageSetup return false and leaves the form equal to its
  // copy.
  EXPECT_FALSE(EditPageSetup(nullptr, untouched));
  EXPECT_EQ(untouched, copy);
}

// A staff size changed through "Change.." is kept when Cancel (now Close) ends the dialog; what
// the other tabs changed is not.
TEST(PageSetupDialogTest, FontChangeSurvivesCloseAndScalesTheZoom) {
  // A zoom written by another program is brought into range before it scales.
  const struct { int zoom, scaled; } cases[] = {{100, 150}, {2000000000, 200}};
  // Zoom 100 becomes 150 because the staff size goes from 16 to 24 pt, and 100 × 24 / 16 = 150.
  // The huge zoom is first brought into range and ends at 200.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    TMusicScore score;
    score.SetZoom(c.zoom);
    TPageSetupForm form = TPageSetupForm::From(score, kMarginInches);
    const TPageSetupForm before = form;
    QString shownBefore, shownAfter;
    QStringList italicRow;
    test::WhenModal<TKVTPageSetupDlg>([&](TKVTPageSetupDlg& dialog) {
      auto* label =
          static_cast<QLabel*>(TabControl(dialog, kFontsTab, TPageSetupFontsTab::kStaffFontId));
      shownBefore = label->text();
      auto* list = static_cast<QTreeWidget*>(
          dialog.GetPage(kFontsTab)->Control(TPageSetupFontsTab::kListId));
      // Guarded so an empty list leaves italicRow empty and fails the comparison below, rather
      // than reaching for a missing item.
      if (list->topLevelItemCount() > 0)
        for (int c = 0; c < 5; ++c) italicRow << list->topLevelItem(0)->text(c);
      // Registered before the Change button is clicked, so this handler runs on the font dialog
      // that the click opens modally inside the page setup dialog.
      test::WhenModal<TNtnFontDlg>([](TNtnFontDlg& fonts) {
        static_cast<TEditRealNumber*>(fonts.Control(TNtnFontDlg::kSizeId))->SetValue(24);
        fonts.accept();
      });
      // The click opens the font dialog; its handler sets 24 and accepts, then control returns
      // here.
      static_cast<QPushButton*>(dialog.GetPage(kFontsTab)->Control(TPageSetupFontsTab::kChangeId))
          ->click();
      // The label is read again after the nested dialog closed, to see the new size.
      shownAfter = label->text();
      static_cast<TEditNumber*>(TabControl(dialog, kOptionsTab, TPageSetupOptsTab::kStartingBarId))
          ->SetValue(99);
      // Cancel ends the dialog after a font change, yet EditPageSetup returns true because that
      // change is kept.
      dialog.PressCancel();
    });
    ASSERT_TRUE(EditPageSetup(nullptr, form));
    EXPECT_EQ(shownBefore, QStringLiteral("16 pt, \"KVT2STDA\""));
    EXPECT_EQ(shownAfter, QStringLiteral("24 pt, \"KVT2STDA\""));
    // The mark says whether this system has the face.
    const QString mark = QFontDatabase::hasFamily("Times New Roman") ? "" : "***";
    EXPECT_EQ(italicRow,
              QStringList({"Staff Italic", "10", "Times New Roman", "Bold Italic", mark}));
    // The starting bar typed on the Options tab is dropped by Cancel, while the font change above
    // is kept.
    EXPECT_EQ(form.startingBar, before.startingBar);
    ASSERT_TRUE(form.WriteTo(score, before));
    EXPECT_FLOAT_EQ(score.GetFonts().GetBaseSize(), 24);
    // c.scaled is 150 for zoom 100 (scaled by 24/16) and 200 for the out-of-range zoom.
    EXPECT_EQ(score.GetZoom(), c.scaled);
    EXPECT_STREQ(score.GetFonts().GetMusicFontFace(), "");
  }
}

// "Modify..." takes the font the system's chooser returns for the selected row.
TEST(PageSetupDialogTest, ModifyTakesTheChosenTextFont) {
  TMusicScore score;
  score.GetFonts().GetTextFont(kFontUser1)->SetFace("No Such Face 1234");
  TPageSetupForm form = TPageSetupForm::From(score, kMarginInches);
  QFont picked;
  QString rowShown, markShown, missingMark;
  test::WhenModal<TKVTPageSetupDlg>([&](TKVTPageSetupDlg& dialog) {
    auto* list =
        static_cast<QTreeWidget*>(TabControl(dialog, kFontsTab, TPageSetupFontsTab::kListId));
    // Selects the page text row so that Modify acts on that font.
    list->setCurrentItem(list->topLevelItem(kFontPageText));
    test::WhenModal<QFontDialog>([&](QFontDialog& chooser) {
      // The first family the system has. QStringList::value gives an empty name when there are
      // none.
      QFont font(QFontDatabase::families().value(0));
      font.setPointSize(18);
      font.setBold(true);
      chooser.setCurrentFont(font);
      // Read back from the chooser, since it may settle on a face or style other than the one
      // requested.
      picked = chooser.currentFont();
      chooser.accept();
    });
    static_cast<QPushButton*>(dialog.GetPage(kFontsTab)->Control(TPageSetupFontsTab::kModifyId))
        ->click();
    // Column 1 holds the size and column 4 the missing-face mark.
    rowShown = list->topLevelItem(kFontPageText)->text(1);
    markShown = list->topLevelItem(kFontPageText)->text(4);
    // The user font row still names the face given at the start, which the system lacks, so its
    // mark is "***".
    missingMark = list->topLevelItem(kFontUser1)->text(4);
    dialog.PressCancel();
  });
  ASSERT_TRUE(EditPageSetup(nullptr, form));
  const TFontSpec& font = *form.fonts.GetTextFont(kFontPageText);
  // The stored face is compared with at most the first 31 characters of the chosen family.
  EXPECT_EQ(QString::fromUtf8(font.Face()), picked.family().left(31));
  EXPECT_FLOAT_EQ(font.Size(), 18);
  EXPECT_EQ(font.IsBold(), picked.bold());  // as the styles the system has allow
  EXPECT_EQ(rowShown, "18");
  EXPECT_EQ(markShown, "") << picked.family().toStdString();
  EXPECT_EQ(missingMark, "***");
  // The other fonts are as they were.
  EXPECT_EQ(*form.fonts.GetTextFont(kFontPageSmallText),
            *TMusicFontsData().GetTextFont(kFontPageSmallText));
}

TEST(PageSetupDialogTest, ContentsKeepGroupsAndPartsInStep) {
  TMusicScore score;
  // Two of the three staves share the Strings group, so the groups list holds two entries and the
  // parts list three, in staff order.
  const std::pair<const char16_t*, const char16_t*> staves[] = {
      {u"Vln", u"Strings"}, {u"Fl", u"Winds"}, {u"Vc", u"Strings"}};
  for (const auto& [name, group] : staves) {
    auto staff = std::make_unique<TMusicStaff>();
    staff->SetName(name);
    staff->SetGroup(group);
    score.AddStaff(std::move(staff));
    // Each staff is included as it is added, so both groups start out selected.
    score.SetStaffIncluded(score.GetLastIndex(), true);
  }
  // Layering starts off so that checking the box is a change WriteTo must store.
  score.SetAllowLayering(false);
  TPageSetupForm form = TPageSetupForm::From(score, kMarginInches);
  const TPageSetupForm before = form;
  test::WhenModal<TKVTPageSetupDlg>([](TKVTPageSetupDlg& dialog) {
    auto* groups = static_cast<QListWidget*>(
        TabControl(dialog, kContentsTab, TPageSetupContentsTab::kGroupsId));
    auto* parts = static_cast<QListWidget*>(
        dialog.GetPage(kContentsTab)->Control(TPageSetupContentsTab::kPartsId));
    ASSERT_EQ(groups->count(), 2);
    // Strings is selected because all its staves are included.
    EXPECT_TRUE(groups->item(0)->isSelected());
    // Part 2 is Vc. Deselecting it leaves Strings only partly selected, so the group's entry is
    // cleared.
    parts->item(2)->setSelected(false);  // one staff of a group deselects the group
    EXPECT_FALSE(groups->item(0)->isSelected());
    // Group 1 is Winds. Deselecting it deselects its one staff Fl, which is part 1.
    groups->item(1)->setSelected(false);  // the winds go
    EXPECT_FALSE(parts->item(1)->isSelected());
    static_cast<QCheckBox*>(
        dialog.GetPage(kContentsTab)->Control(TPageSetupContentsTab::kLayeringId))
        ->setChecked(true);
    dialog.PressOk();
  });
  ASSERT_TRUE(EditPageSetup(nullptr, form));
  ASSERT_TRUE(form.WriteTo(score, before));
  // Only Vln stays included: Vc was deselected directly, and Fl went with its group.
  EXPECT_TRUE(score.IsStaffIncluded(0));
  EXPECT_FALSE(score.IsStaffIncluded(1));
  EXPECT_FALSE(score.IsStaffIncluded(2));
  EXPECT_TRUE(score.GetAllowLayering());
}

}  // namespace
}  // namespace kvt
