/*
 * Tests how a Windows-style MB_ type word maps to buttons, a default result and an Escape result,
 * and how the two services answer it. The null service shows nothing and returns the default. The
 * Qt service builds a real QMessageBox. RunQtBox registers a WhenModal callback that reads the box
 * and drives it once the box is up inside Show's modal loop, then returns Show's result together
 * with what the box looked like.
 */
#include "tools/message_box_service.h"

#include "tools/qt_message_box_service.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <vector>

#include "tests/tools/when_modal.h"

namespace kvt {
namespace {

// One row of the table: the type word, the buttons expected in order, the result for the default
// button, and the result for Escape, where 0 means Escape gives no answer.
struct TButtonCase {
  uint32_t type;
  std::vector<int> buttons;
  int defaultResult;
  int escapeResult;
};

TEST(MessageBoxServiceTest, TypeWordGivesButtonsDefaultAndEscape) {
  const TButtonCase cases[] = {
      {MB_OK, {IDOK}, IDOK, IDOK},
      {MB_OKCANCEL | MB_ICONQUESTION, {IDOK, IDCANCEL}, IDOK, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE, 0},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, {IDYES, IDNO, IDCANCEL}, IDNO, IDCANCEL},
      {MB_YESNO | MB_ICONEXCLAMATION, {IDYES, IDNO}, IDYES, 0},
      {MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, IDYES, 0},  // no third button: the first
      {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL},
      {0x9, {IDOK}, IDOK, IDOK},  // an unknown set shows OK
  };
  for (const TButtonCase& c : cases) {
    SCOPED_TRACE(c.type);
    // All three mapping functions are checked against the same type word.
    EXPECT_EQ(MessageBoxButtons(c.type), c.buttons);
    EXPECT_EQ(MessageBoxDefaultResult(c.type), c.defaultResult);
    EXPECT_EQ(MessageBoxEscapeResult(c.type), c.escapeResult);
  }
}

TEST(MessageBoxServiceTest, NullServiceAnswersTheDefaultButton) {
  TNullMessageBoxService service;
  // MB_DEFBUTTON2 on a Yes/No set makes No the default, so the null service answers IDNO without
  // showing anything.
  EXPECT_EQ(service.Show(nullptr, MB_YESNO | MB_DEFBUTTON2, "c", "t"), IDNO);
  EXPECT_EQ(service.Show(nullptr, MB_OK, "c", "t"), IDOK);
}

// Runs the Qt box of type and lets act drive it once it is up; answers the box's result and
// the box as it was seen.
struct TQtBoxRun {
  // Stays -1 until Show returns.
  int result = -1;
  QString caption, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  QString defaultButton;
};

TQtBoxRun RunQtBox(uint32_t type, const std::function<void(QMessageBox&)>& act) {
  TQtBoxRun run;
  test::WhenModal<QMessageBox>([&](QMessageBox& box) {
    run.caption = box.windowTitle();
    run.text = box.text();
    run.icon = box.icon();
    // The '&' mnemonic markers are stripped so that button texts compare as the user reads them.
    for (QAbstractButton* b : box.buttons()) run.buttons << b->text().remove('&');
    if (box.defaultButton() != nullptr) run.defaultButton = box.defaultButton()->text().remove('&');
    act(box);
  });
  // The caption and text contain markup on purpose: the box must show them literally, as the
  // caption and text checks below expect.
  run.result = QtMessageBoxService().Show(nullptr, type, "Caption <b>", "Text <i>x</i>");
  return run;
}

TEST(MessageBoxServiceTest, QtBoxShowsPlainTextIconAndAnswersTheDefaultOnEnter) {
  const TQtBoxRun run = RunQtBox(MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2,
                                 [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
  // Return presses the default button, which MB_DEFBUTTON2 makes No.
  EXPECT_EQ(run.result, IDNO);
  EXPECT_EQ(run.caption, "Caption <b>");
  EXPECT_EQ(run.text, "Text <i>x</i>");
  EXPECT_EQ(run.icon, QMessageBox::Question);
  EXPECT_EQ(run.buttons.size(), 3);
  EXPECT_EQ(run.defaultButton, "No");
}

TEST(MessageBoxServiceTest, QtBoxEscapeAnswersCancel) {
  const TQtBoxRun run = RunQtBox(MB_OKCANCEL | MB_ICONEXCLAMATION,
                                 [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
  EXPECT_EQ(run.result, IDCANCEL);
  // MB_ICONEXCLAMATION shows as Qt's Warning icon.
  EXPECT_EQ(run.icon, QMessageBox::Warning);
}

TEST(MessageBoxServiceTest, QtYesNoBoxIgnoresEscapeAndCloseUntilAButtonIsPicked) {
  const TQtBoxRun run = RunQtBox(MB_YESNO, [](QMessageBox& box) {
    // A Yes/No box has no Escape answer, so both Escape and close() must leave it visible until
    // the No button is clicked.
    QTest::keyClick(&box, Qt::Key_Escape);
    box.close();
    ASSERT_TRUE(box.isVisible());
    for (QAbstractButton* b : box.buttons())
      if (box.buttonRole(b) == QMessageBox::NoRole) b->click();
  });
  EXPECT_EQ(run.result, IDNO);
}

TEST(MessageBoxServiceTest, QtOkBoxClosedByEscapeAnswersOk) {
  const TQtBoxRun run = RunQtBox(MB_OK | MB_ICONHAND,
                                 [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
  // An OK box has OK as its Escape answer, and MB_ICONHAND shows as Qt's Critical icon.
  EXPECT_EQ(run.result, IDOK);
  EXPECT_EQ(run.icon, QMessageBox::Critical);
}

}  // namespace
}  // namespace kvt
