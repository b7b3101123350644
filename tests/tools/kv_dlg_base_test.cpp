/*
 * Tests TKVDlgBase through a small sample dialog with one edit and a Help button. The first show
 * centres the dialog and widens it to fit its title, ExecuteDialogUncentered keeps a position set
 * beforehand, and Escape and done() decide what exec() returns. F1 and the Help button are checked
 * through the help calls recorded by the test application, which SetUp clears so each test counts
 * from zero. Tests that run the dialog modally use a zero-delay timer that fires inside exec()'s
 * event loop, acts on the shown dialog and then closes it.
 */
#include "tools/kv_dlg_base.h"

#include "tests/tools/test_app.h"
#include "tools/krv_edit.h"
#include "tools/message_box_service.h"
#include "tools/window_placement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace kvt {
namespace {

// The id every help call must report: the F1 tests expect it as dialogId, and the Help button test
// expects it as the only commandHelp entry.
constexpr int32_t kDialogId = 4711;
constexpr int32_t kNameEditId = 101;

// The map ends in a zero entry, and the F1 test expects its first control id, 101, as firstMapId;
// a dialog without a map reports firstMapId 0 instead.
const TCtrlHelpEntry kNameHelp[] = {{kNameEditId, 5001}, {0, 0}};

// A dialog with one edit, an OK button and a Help button, optionally with its own help map.
class TSampleDialog : public TKVDlgBase {
public:
  explicit TSampleDialog(bool withHelpMap) : TKVDlgBase(nullptr, kDialogId) {
    auto* layout = new QVBoxLayout(this);
    edit = new QLineEdit(this);
    help = new QPushButton("Help", this);
    // Not auto-default, so getting the focus never makes it the button that Return presses.
    help->setAutoDefault(false);
    layout->addWidget(edit);
    layout->addWidget(help);
    SetControlId(edit, kNameEditId);
    // The Help button is known to the base only through kHelpButtonId; clicking it must record the
    // dialog's id and leave the dialog open.
    SetControlId(help, kHelpButtonId);
    if (withHelpMap) SetHelpMap(kNameHelp);
    resize(240, 120);
  }
  QLineEdit* edit;
  QPushButton* help;
};

class KVDlgBaseTest : public testing::Test {
protected:
  // Each test asserts on how many help calls were recorded, so calls left over from earlier tests
  // must not count.
  void SetUp() override { test::TestApp().ClearHelp(); }
};

TEST_F(KVDlgBaseTest, FirstShowCentresOnTheScreen) {
  TSampleDialog dialog(false);
  // An off-centre start, so a dialog that was not moved on its first show would fail the
  // comparison.
  dialog.move(3, 4);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.frameGeometry().topLeft(),
            CenteredTopLeft(ScreenRect(), dialog.frameGeometry().size()));
}

TEST_F(KVDlgBaseTest, UncenteredRunKeepsItsPositionAndAnswersOk) {
  TSampleDialog dialog(false);
  dialog.move(3, 4);
  QPoint shownAt;
  // A zero-delay timer fires only once exec() is spinning, so the position is read while the
  // dialog is up.
  QTimer::singleShot(0, &dialog, [&] {
    shownAt = dialog.pos();
    dialog.accept();
  });
  EXPECT_EQ(ExecuteDialogUncentered(dialog), IDOK);
  EXPECT_EQ(shownAt, QPoint(3, 4));
}

TEST_F(KVDlgBaseTest, EscapeAnswersCancel) {
  TSampleDialog dialog(false);
  // Escape rejects the dialog, which exec() reports as IDCANCEL.
  QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
  EXPECT_EQ(dialog.exec(), IDCANCEL);
}

TEST_F(KVDlgBaseTest, DoneAnswersAnyInt) {
  TSampleDialog dialog(false);
  // done() passes its value straight through, even one that no button of this dialog gives.
  QTimer::singleShot(0, &dialog, [&] { dialog.done(IDNO); });
  EXPECT_EQ(dialog.exec(), IDNO);
}

TEST_F(KVDlgBaseTest, F1AsksForHelpOnTheFocusedControlWithTheDialogsMap) {
  TSampleDialog dialog(true);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // The dialog is made active so the F1 key click reaches the focused edit rather than another
  // window.
  dialog.activateWindow();
  dialog.edit->setFocus();
  QTest::keyClick(dialog.edit, Qt::Key_F1);
  ASSERT_EQ(test::TestApp().contextHelp.size(), 1u);
  const test::TContextHelpCall& call = test::TestApp().contextHelp[0];
  EXPECT_EQ(call.request.controlId, kNameEditId);
  EXPECT_EQ(call.request.control, dialog.edit);
  EXPECT_EQ(call.firstMapId, kNameEditId);
  EXPECT_EQ(call.dialogId, kDialogId);
}

TEST_F(KVDlgBaseTest, DialogWithoutHelpMapAsksWithTheEmptyMap) {
  TSampleDialog dialog(false);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // Without a help map, F1 must still record exactly one call, with map id 0 and the dialog's id.
  dialog.edit->setFocus();
  QTest::keyClick(dialog.edit, Qt::Key_F1);
  ASSERT_EQ(test::TestApp().contextHelp.size(), 1u);
  EXPECT_EQ(test::TestApp().contextHelp[0].firstMapId, 0);
  EXPECT_EQ(test::TestApp().contextHelp[0].dialogId, kDialogId);
}

TEST_F(KVDlgBaseTest, HelpButtonAsksForTheDialogsTopic) {
  TSampleDialog dialog(false);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTest::mouseClick(dialog.help, Qt::LeftButton);
  EXPECT_EQ(test::TestApp().commandHelp, std::vector<int32_t>{kDialogId});
  EXPECT_TRUE(dialog.isVisible());
}

// The text a dialog opens with is selected in the field that takes the focus, so what the user
// types replaces it; a field that keeps its text unselected on Tab keeps it so here too.
TEST_F(KVDlgBaseTest, TypingReplacesTheTextTheDialogOpensWith) {
  const struct {
    bool keepsUnselected;
    const char* expected;
  } cases[] = {{false, "My Song"}, {true, "PianoMy Song"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    TKVDlgBase dialog(nullptr, kDialogId);
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new TKRVEdit(&dialog, 64);
    if (c.keepsUnselected) edit->SetOption(kEditNoSelectOnTab);
    edit->setText("Piano");
    layout->addWidget(edit);
    layout->addWidget(new QLineEdit("second", &dialog));
    QString typed;
    QTimer::singleShot(0, &dialog, [&] {
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
      // Typed where the keyboard is, as soon as the dialog is up.
      QTest::keyClicks(QApplication::focusWidget(), "My Song");
      typed = edit->text();
      dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(typed.toStdString(), c.expected);
  }
}

// A dialog whose controls are narrower than its title is widened to show the title whole.
TEST_F(KVDlgBaseTest, FirstShowMakesRoomForTheTitle) {
  TSampleDialog dialog(false);
  dialog.setWindowTitle("A Title Much Longer Than The Controls Of This Small Dialog Need");
  // Narrower than the bold title, so the first show has to widen it.
  dialog.resize(120, 80);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QFont bold = dialog.font();
  bold.setBold(true);
  // Bold is used because the expected width is measured from the title drawn in a bold font.
  EXPECT_GT(dialog.width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()));
  EXPECT_EQ(dialog.frameGeometry().topLeft(),
            CenteredTopLeft(ScreenRect(), dialog.frameGeometry().size()));
}

TEST_F(KVDlgBaseTest, ControlRegistryFindsControlsAndForgetsDestroyedOnes) {
  TSampleDialog dialog(false);
  EXPECT_EQ(dialog.Control(kNameEditId), dialog.edit);
  EXPECT_EQ(dialog.ControlId(dialog.edit), kNameEditId);
  // An unknown id gives nullptr, and a widget that was never registered, here the dialog itself,
  // gives id 0.
  EXPECT_EQ(dialog.Control(55), nullptr);
  EXPECT_EQ(dialog.ControlId(&dialog), 0);
  // Deleting a registered control must clear its entry, or Control() would return a dangling
  // pointer.
  delete dialog.edit;
  EXPECT_EQ(dialog.Control(kNameEditId), nullptr);
}

}  // namespace
}  // namespace kvt
