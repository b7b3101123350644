// The template dialog: what OK gives on each tab, the double click, Browse, and OK without a
// selection.
#include "app/dialogs/files/file_template_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "tests/tools/when_modal.h"
#include "tests/tools/test_app.h"
#include "tests/utils/temp_settings.h"
#include "tools/message_box_service.h"
#include "tools/property_tab.h"
#include "utils/sys_info.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

// Each test builds a templates folder inside temporary settings, with Piano.kvt at the top and two
// files in a Choir subfolder, points the test application's settings at that store, and clears the
// pointer again in TearDown. Run queues the test's actions with WhenModal, then calls
// RunFileTemplateDialog and returns the button id it gives together with the path. The path starts
// as "unchanged", so a run that leaves it alone can be told apart from one that sets it. Tab 0
// holds the blank score and Piano, and tab 1 holds the Choir files sorted by name.
class FileTemplateDialogTest : public testing::Test {
protected:
  void SetUp() override {
    // Stops the test before any folder is made if the temporary settings could not be set up.
    ASSERT_TRUE(temp.IsValid());
    test::TestApp().settings = &settings;
    templates = folder / "Templates";
    fs::create_directories(fs::path(templates) / "Choir");
    // The upper-case .KVT and the .kvttxt files check that both extensions, in either case, are
    // listed.
    for (const char* name : {"Piano.kvt", "Choir/SATB.kvttxt", "Choir/Alto Solo.KVT"})
      std::ofstream(fs::path(templates) / name) << "x";
  }
  void TearDown() override { test::TestApp().settings = nullptr; }

  // Runs the dialog with `act` on it; the result and the path after the run.
  std::pair<int, std::string> Run(std::function<void(TFileTemplateDlg&)> act) {
    std::string path = "unchanged";
    test::WhenModal<TFileTemplateDlg>(std::move(act));
    // The dialog is modal inside this call, and the actions queued above run while it is open.
    const int result = RunFileTemplateDialog(nullptr, templates, path);
    return {result, path};
  }

  static void Click(TFileTemplateDlg& dialog, int id) {
    QTest::mouseClick(dialog.Control(id), Qt::LeftButton);
  }

  test::TTempSettings temp;
  // folder and settings refer into temp, so temp must stay declared above them: members are
  // initialised in declaration order.
  const TTempFolder& folder = temp.Folder();
  TSysInfo& settings = temp.Store();
  std::string templates;
};

TEST_F(FileTemplateDialogTest, FirstTabOffersTheBlankScoreSelected) {
  const auto [result, path] = Run([](TFileTemplateDlg& dialog) {
    ASSERT_EQ(dialog.TabCount(), 2);
    QListWidget* list = dialog.TabPage(0).List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("<Blank Score>"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Piano"));
    // Row 0, the blank score, is selected on opening, so OK with no click gives an empty path.
    EXPECT_EQ(list->currentRow(), 0);
    Click(dialog, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(path, "") << "the blank score names no file";
}

// The keys of a user who opens File > New and presses Down and Enter: the list of the shown
// tab has the focus, so Down picks its next template, not the next tab.
TEST_F(FileTemplateDialogTest, DownPicksTheNextTemplateOfTheShownTab) {
  const auto [result, path] = Run([](TFileTemplateDlg& dialog) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QWidget* focus = QApplication::focusWidget();
    // The list has to hold the focus rather than the tab bar, or Down would switch tabs instead of
    // rows.
    EXPECT_EQ(focus, dialog.TabPage(0).List());
    if (focus) {
      QTest::keyClick(focus, Qt::Key_Down);
      EXPECT_EQ(dialog.GetCurrentPage(), &dialog.TabPage(0)) << "the tab stays";
      // Return goes to whatever has the focus after Down, which should still be the list, and
      // takes Piano.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // Cancels only if Return left the dialog open, so the run always ends and the IDOK check below
    // fails visibly.
    if (dialog.isVisible()) Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(path, (fs::path(templates) / "Piano.kvt").string());
}

TEST_F(FileTemplateDialogTest, DoubleClickTakesTheEntryOfTheShownTab) {
  const auto [result, path] = Run([](TFileTemplateDlg& dialog) {
    // Switching to tab 1 is expected to select its first row, Alto Solo.
    dialog.SelectPage(1);
    QListWidget* list = dialog.TabPage(1).List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 0) << "another tab selects its first entry";
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Alto Solo"));
    QListWidgetItem* satb = list->item(1);
    // Scrolling SATB into view keeps its visual rect inside the viewport that the clicks go to.
    list->scrollToItem(satb);
    // The single click selects SATB before the double click, which ends the dialog with OK and
    // that row's path.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(satb).center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(satb).center());
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(path, (fs::path(templates) / "Choir" / "SATB.kvttxt").string());
}

TEST_F(FileTemplateDialogTest, BrowseAndCancelLeaveThePath) {
  // Browse ends the dialog with its own id as the result and leaves the path untouched; Cancel
  // does the same with IDCANCEL.
  EXPECT_EQ(Run([](TFileTemplateDlg& dialog) { Click(dialog, TFileTemplateDlg::kBrowseId); }),
            std::make_pair(int{TFileTemplateDlg::kBrowseId}, std::string("unchanged")));
  EXPECT_EQ(Run([](TFileTemplateDlg& dialog) { Click(dialog, IDCANCEL); }),
            std::make_pair(int{IDCANCEL}, std::string("unchanged")));
}

TEST_F(FileTemplateDialogTest, OkWithoutSelectionKeepsTheDialogOpen) {
  const auto [result, path] = Run([](TFileTemplateDlg& dialog) {
    QListWidget* list = dialog.TabPage(0).List();
    ASSERT_NE(list, nullptr);
    // With nothing selected, OK must leave the dialog open; Cancel then ends the run.
    list->clearSelection();
    Click(dialog, IDOK);
    EXPECT_TRUE(dialog.isVisible());
    Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(path, "unchanged");
}

}  // namespace
}  // namespace kvt
