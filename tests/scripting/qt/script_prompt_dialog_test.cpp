// The "User Prompt" dialog of scripts: number fields refuse what lies outside the bounds, a
// script's bounds are held to what a field holds, the values come back finished as the prompt
// asks, and Cancel gives nothing.
#include "scripting/qt/script_prompt_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "scripting/qt/qt_script_dialogs.h"
#include "tests/tools/recording_message_box.h"
#include "tests/tools/when_modal.h"
#include "tools/edit_number.h"
#include "tools/edit_real_number.h"
#include "tools/message_box_service.h"

namespace kvt {
namespace {

TPromptRequest PromptOf(const std::string& type) {
  TPromptRequest request;
  request.label = "How many?";
  EXPECT_TRUE(ParsePromptType(type, request));
  return request;
}

// Types over the number field's text, as a user who selected it all.
void TypeInto(QWidget* field, const char* typed) {
  auto* number = dynamic_cast<QAbstractSpinBox*>(field);
  ASSERT_NE(number, nullptr);
  number->selectAll();
  QTest::keyClicks(number, typed);
}

void PressOk(TScriptPromptDlg& dialog) { QTest::mouseClick(dialog.Control(IDOK), Qt::LeftButton); }

TEST(ScriptPromptDialogTest, AWholeNumberOutsideTheBoundsIsRefusedUntilCorrected) {
  test::TRecordingMessageBoxService boxes;
  TQtScriptDialogs dialogs;
  TPromptValues values;
  test::WhenModal<TScriptPromptDlg>([&boxes](TScriptPromptDlg& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "User Prompt");
    TypeInto(dialog.Control(TScriptPromptDlg::kValueId), "0");
    PressOk(dialog);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Enter a whole number from 1 to 10.");
    TypeInto(dialog.Control(TScriptPromptDlg::kValueId), "7");
    PressOk(dialog);
  });
  ASSERT_TRUE(dialogs.ShowPrompt(PromptOf("#[1,10]"), values, nullptr));
  EXPECT_EQ(values, TPromptValues{7.0});
}

TEST(ScriptPromptDialogTest, BoundsBeyondAFieldAreHeldToIt) {
  TScriptPromptDlg whole(nullptr, PromptOf("#[-1e12,1e12]"));
  auto* number = dynamic_cast<TEditNumber*>(whole.Control(TScriptPromptDlg::kValueId));
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->Minimum(), -999999);
  EXPECT_EQ(number->Maximum(), 9999999);
  EXPECT_EQ(number->GetValue(), -999999);
  TScriptPromptDlg real(nullptr, PromptOf("#.#[-1e300,1e300]"));
  auto* field = dynamic_cast<TEditRealNumber*>(real.Control(TScriptPromptDlg::kValueId));
  ASSERT_NE(field, nullptr);
  EXPECT_FLOAT_EQ(field->Minimum(), -1e9f);
  EXPECT_FLOAT_EQ(field->Maximum(), 1e9f);
}

TEST(ScriptPromptDialogTest, CoordinatesComeBackRoundedAndCancelGivesNothing) {
  TQtScriptDialogs dialogs;
  TPromptValues values{std::string("kept")};
  test::WhenModal<TScriptPromptDlg>([](TScriptPromptDlg& dialog) {
    TypeInto(dialog.Control(TScriptPromptDlg::kValueId), "1.234");
    TypeInto(dialog.Control(TScriptPromptDlg::kSecondValueId), "-2.5");
    PressOk(dialog);
  });
  ASSERT_TRUE(dialogs.ShowPrompt(PromptOf("@([0,10],[-5,5])"), values, nullptr));
  EXPECT_EQ(values, (TPromptValues{1.23, -2.5}));

  values = {std::string("kept")};
  test::WhenModal<TScriptPromptDlg>([](TScriptPromptDlg& dialog) { dialog.reject(); });
  EXPECT_FALSE(dialogs.ShowPrompt(PromptOf("|one|two"), values, nullptr));
  EXPECT_EQ(values, TPromptValues{std::string("kept")});
}

// A user types as soon as the prompt opens: the keys go into its field, replacing the value
// shown, and Enter takes what was typed.
TEST(ScriptPromptDialogTest, TypingAtOnceReplacesTheValueAndEnterTakesIt) {
  TQtScriptDialogs dialogs;
  TPromptValues values;
  test::WhenModal<TScriptPromptDlg>([](TScriptPromptDlg& dialog) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus, dialog.Control(TScriptPromptDlg::kValueId));
    if (focus) {
      QTest::keyClicks(focus, "2");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    if (dialog.isVisible()) dialog.reject();
  });
  ASSERT_TRUE(dialogs.ShowPrompt(PromptOf("#[1,10]"), values, nullptr));
  EXPECT_EQ(values, TPromptValues{2.0});
}

}  // namespace
}  // namespace kvt
