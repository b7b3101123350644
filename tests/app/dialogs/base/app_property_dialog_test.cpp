// The tabbed dialog base: the remembered tab, Cancel turned into Close, pages selected by id,
// help by the page's id and map, and each page's own control registry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "app/dialogs/base/app_dialog.h"
#include "app/dialogs/base/app_property_dialog.h"
#include "app/dialogs/base/app_property_page.h"
#include "tests/tools/test_app.h"
#include "tests/utils/temp_settings.h"
#include "tools/message_box_service.h"
#include "tools/property_tab.h"
#include "utils/sys_info.h"

namespace kvt {
namespace {

constexpr int32_t kNameFieldId = 101;  // the same id on every page, as the pages' resources do
// Maps the field id to help id 4711; the {0, 0} entry ends the map.
constexpr TCtrlHelpEntry kTabbedPageHelp[] = {{kNameFieldId, 4711}, {0, 0}};

// Page with one line edit, registered under kNameFieldId in the page's own registry, so several
// pages share that id.
class TTabbedTestPage final : public TKVTPropertyPage {
public:
  TTabbedTestPage(TKVPropertyDialog* dialog, int32_t resourceId)
      : TKVTPropertyPage(dialog, resourceId) {
    SetHelpMap(kTabbedPageHelp);
  }

protected:
  // SetControlId makes the field reachable through the page's Control and ControlId, which the
  // tests use to look it up.
  void CreateControls(QWidget& window) override {
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(field);
    SetControlId(field, kNameFieldId);
  }
};

// OK, Cancel and Help are bound to their command ids so EvCommand and clicks reach the base
// dialog. Page i gets resource id 900 + i (page 1 is 901 in the help test), and tab names repeat
// every four pages.
class TTabbedTestDialog final : public TKVTPropertyDlg {
public:
  TTabbedTestDialog(int32_t resourceId, int pageCount) : TKVTPropertyDlg(nullptr, resourceId, 0) {
    resize(420, 300);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(170, 264, 75, 25);
    BindCommand(ok, IDOK);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(250, 264, 75, 25);
    BindCommand(cancel, IDCANCEL);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setGeometry(330, 264, 75, 25);
    BindCommand(help, kHelpButtonId);
    for (int i = 0; i < pageCount; ++i) {
      pages.push_back(std::make_unique<TTabbedTestPage>(this, 900 + i));
      AddPage(names[i % 4], pages.back().get());
    }
  }

  // Owned here and public so tests can reach a page's controls; the dialog only receives raw
  // pointers through AddPage.
  std::vector<std::unique_ptr<TTabbedTestPage>> pages;

private:
  static constexpr const char* names[] = {"&General", "&Fonts", "&Margins", "&Preview"};
};

// Points the test app at a temporary settings store so tab history written in one test cannot
// reach another; TearDown clears the pointer again.
class AppPropertyDialogTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(temp.IsValid());
    test::TestApp().settings = &settings;
    // Empties the recorded help calls so each test counts only its own.
    test::TestApp().ClearHelp();
  }
  void TearDown() override { test::TestApp().settings = nullptr; }

  // Opens a dialog, selects tab `leaveOn` and closes it with Cancel; answers the tab the next
  // dialog of the same id opens on.
  int ReopenedTab(int32_t resourceId, int pages, int leaveOn) {
    {
      // The first dialog lives in its own scope and is gone before the second is built, so the
      // second can only learn the tab from the stored history.
      TTabbedTestDialog first(resourceId, pages);
      first.Create();
      first.SelectPage(leaveOn);
      first.EvCommand(IDCANCEL);
    }
    TTabbedTestDialog second(resourceId, pages);
    second.Create();
    // Read before Cancel, since Cancel ends the dialog.
    const int shown = second.Tab()->Selected();
    second.EvCommand(IDCANCEL);
    return shown;
  }

  test::TTempSettings temp;
  TSysInfo& settings = temp.Store();
};

TEST_F(AppPropertyDialogTest, ReopensOnTheTabLeftLastTimeExceptForTheTwoFixedDialogs) {
  struct Case {
    int32_t resourceId;
    int leaveOn;
    int expected;
  };
  // 572 reopens on whichever tab was left, 2 or 0. 601 and 621 open on tab 0 even when left on tab
  // 2 or 3.
  const Case cases[] = {{572, 2, 2}, {572, 0, 0}, {601, 2, 0}, {621, 3, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ReopenedTab(c.resourceId, 4, c.leaveOn), c.expected) << c.resourceId;
}

TEST_F(AppPropertyDialogTest, ARememberedTabTheDialogNoLongerHasOpensTheFirst) {
  // History is kept under "TabHistory" keyed by the resource id as text; tab 7 does not exist on a
  // three-page dialog, so tab 0 is expected.
  settings.WriteProfileInt("TabHistory", "580", 7);
  TTabbedTestDialog dialog(580, 3);
  dialog.Create();
  EXPECT_EQ(dialog.Tab()->Selected(), 0);
  dialog.EvCommand(IDCANCEL);
}

TEST_F(AppPropertyDialogTest, CancelBecomesCloseOnAPageChangeOnceAsked) {
  TTabbedTestDialog dialog(590, 2);
  dialog.Create();
  auto* cancel = qobject_cast<QPushButton*>(dialog.Control(IDCANCEL));
  ASSERT_NE(cancel, nullptr);
  // Changing pages before asking leaves the label as Cancel.
  dialog.SelectPage(1);
  EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
  dialog.SetCancelToCloseOnPageChange(true);
  dialog.SelectPage(0);
  // After SetCancelToCloseOnPageChange(true), the next page change relabels the button Close and
  // marks the dialog changed.
  EXPECT_EQ(cancel->text(), QStringLiteral("Close"));
  EXPECT_TRUE(dialog.IsChanged());
  dialog.EvCommand(IDCANCEL);
}

TEST_F(AppPropertyDialogTest, SelectsPagesByTheirResourceIds) {
  TTabbedTestDialog dialog(591, 3);
  dialog.Create();
  // Pages carry ids 900, 901 and 902, so 902 is tab 2; the unknown 999 answers false and leaves
  // tab 2 selected.
  EXPECT_TRUE(dialog.SelectPageById(902));
  EXPECT_EQ(dialog.Tab()->Selected(), 2);
  EXPECT_EQ(dialog.CurrentPageId(), 902);
  EXPECT_FALSE(dialog.SelectPageById(999));
  EXPECT_EQ(dialog.Tab()->Selected(), 2);
  dialog.EvCommand(IDCANCEL);
}

TEST_F(AppPropertyDialogTest, HelpGoesToThePageShownAndTheDialogsHelpButtonOnce) {
  TTabbedTestDialog dialog(592, 2);
  dialog.Create();
  dialog.SelectPage(1);
  QWidget* field = dialog.pages[1]->Control(kNameFieldId);
  ASSERT_NE(field, nullptr);
  field->setFocus();
  // The dialog is made the active window so the F1 key press reaches the focused field.
  QApplication::setActiveWindow(&dialog);
  QTest::keyClick(field, Qt::Key_F1);
  ASSERT_EQ(test::TestApp().contextHelp.size(), 1u);
  // F1 reports the shown page's id (901) and the first id of its help map, not the dialog's id.
  EXPECT_EQ(test::TestApp().contextHelp[0].dialogId, 901);
  EXPECT_EQ(test::TestApp().contextHelp[0].firstMapId, kNameFieldId);

  static_cast<QPushButton*>(dialog.Control(kHelpButtonId))->click();
  EXPECT_EQ(test::TestApp().commandHelp, std::vector<int32_t>{592});
  dialog.pages[1]->EvCommand(kHelpButtonId);
  // The dialog's Help button records the dialog's id 592 once; the page's own help command adds
  // the page's id 901.
  EXPECT_EQ(test::TestApp().commandHelp, (std::vector<int32_t>{592, 901}));
  dialog.EvCommand(IDCANCEL);
}

TEST_F(AppPropertyDialogTest, EachPageKeepsItsOwnControlsUnderRepeatedIds) {
  TTabbedTestDialog dialog(593, 2);
  dialog.Create();
  QWidget* first = dialog.pages[0]->Control(kNameFieldId);
  QWidget* second = dialog.pages[1]->Control(kNameFieldId);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(dialog.pages[0]->ControlId(first), kNameFieldId);
  // A page only answers for widgets in its own registry; the other page's field gives 0 even
  // though it has the same id.
  EXPECT_EQ(dialog.pages[0]->ControlId(second), 0);
  dialog.EvCommand(IDCANCEL);
  // The windows went with the dialog's end; their controls are no longer answered.
  EXPECT_EQ(dialog.pages[0]->Control(kNameFieldId), nullptr);
}

// A dialog made from a resource id alone takes the test app's main window as its parent. The main
// window is reset at the end so later tests do not keep a pointer to this stack widget.
TEST(AppDialogTest, ADialogMadeByIdAloneBelongsToTheMainWindow) {
  QWidget main;
  test::TestApp().SetMainWindow(&main);
  TKVTAppDialog dialog(531);
  EXPECT_EQ(dialog.parentWidget(), &main);
  EXPECT_EQ(dialog.ResourceId(), 531);
  test::TestApp().SetMainWindow(nullptr);
}

}  // namespace
}  // namespace kvt
