// The integer field: stepping, clamping, reading, typed-character filter and the close check.
#include "tools/edit_number.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <climits>
#include <utility>

#include "tests/tools/recording_message_box.h"
#include "tools/message_box_service.h"

namespace kvt {
namespace {

class EditNumberTest : public testing::Test {
protected:
  // The dialog's title differs from the field's, so the refusal tests can tell which one captions
  // the message.
  EditNumberTest() { dialog.setWindowTitle(QStringLiteral("Staff Properties")); }

  TEditNumber& Field(int32_t minimum, int32_t maximum, int32_t step, bool allowEmpty = false) {
    // Each call makes a new field owned by the dialog and points field at it; earlier fields stay
    // the dialog's children.
    field = new TEditNumber(&dialog, minimum, maximum, step);
    field->SetAllowEmpty(allowEmpty);
    field->setWindowTitle(QStringLiteral("Tempo"));
    return *field;
  }
  QLineEdit& Edit() { return *field->findChild<QLineEdit*>(); }
  // setText bypasses the typed-character filter, so text that typing could not produce can reach
  // the field.
  void Type(const QString& text) { Edit().setText(text); }

  QDialog dialog;
  TEditNumber* field = nullptr;
  test::TRecordingMessageBoxService boxes;
};

struct StepCase {
  int32_t minimum, maximum, step;
  bool allowEmpty;
  const char* text;
  int direction;
  const char* expected;
};

TEST_F(EditNumberTest, StepsToTheNextMultipleOfTheStepWithinTheRange) {
  // From 12 with step 5 the value goes up to 15 or down to 10, and from a multiple such as 15 it
  // moves a full step. From -3 it goes to 5 up and to -5 down, passing 0 both ways. Results clamp:
  // 100 up stays 100, and 3 down in 1..100 stops at 1.
  const StepCase cases[] = {
      {1, 100, 5, false, "12", 1, "15"},
      {1, 100, 5, false, "12", -1, "10"},
      {1, 100, 5, false, "15", 1, "20"},
      {1, 100, 5, false, "15", -1, "10"},
      // The remainder of a negative value is negative.
      {-50, 50, 5, false, "-3", 1, "5"},
      {-50, 50, 5, false, "-3", -1, "-5"},
      {1, 100, 5, false, "100", 1, "100"},
      {1, 100, 5, false, "3", -1, "1"},
      // Empty: 0 when the range spans it, else the minimum; a field without the empty state
      // goes to its minimum both ways.
      {-10, 10, 1, true, "", 1, "0"},
      {-10, 10, 1, true, "", -1, "0"},
      {1, 10, 1, true, "", -1, "1"},
      {1, 10, 3, false, "", 1, "1"},
      {1, 10, 3, false, "", -1, "1"},
      // The ends of the 32-bit range step without overflow.
      {INT32_MIN, 0, 5, false, "-2147483648", -1, "-2147483648"},
      {0, INT32_MAX, 5, false, "2147483647", 1, "2147483647"},
  };
  for (const StepCase& c : cases) {
    TEditNumber& f = Field(c.minimum, c.maximum, c.step, c.allowEmpty);
    Type(QString::fromLatin1(c.text));
    f.Step(c.direction);
    EXPECT_EQ(f.text().toStdString(), c.expected)
        << c.text << " by " << c.direction << " in " << c.minimum << ".." << c.maximum;
  }
}

TEST_F(EditNumberTest, StepBelowOneIsOne) {
  TEditNumber& f = Field(0, 10, 0);
  // A step of 0 and a negative step both become 1.
  EXPECT_EQ(f.StepSize(), 1);
  f.SetStep(-4);
  EXPECT_EQ(f.StepSize(), 1);
}

TEST_F(EditNumberTest, SetValueClampsAndHandlesTheEmptyMarker) {
  TEditNumber& f = Field(0, 127, 1);
  // SetValue clamps to the range: 1000 shows 127 and -5 shows 0.
  f.SetValue(1000);
  EXPECT_EQ(f.text(), "127");
  f.SetValue(-5);
  EXPECT_EQ(f.text(), "0");
  f.SetValue(kEmptyIntValue);
  EXPECT_EQ(f.text(), "0");  // the empty state is not allowed
  f.SetAllowEmpty(true);
  f.SetValue(kEmptyIntValue);
  EXPECT_EQ(f.text(), "");
  EXPECT_EQ(f.GetValue(), kEmptyIntValue);
  f.SetValue(64);
  // After SetValue the caret sits at the start with nothing selected.
  EXPECT_EQ(Edit().cursorPosition(), 0);
  EXPECT_FALSE(Edit().hasSelectedText());
}

TEST_F(EditNumberTest, GetValueReadsTheLeadingInteger) {
  const std::pair<const char*, int32_t> cases[] = {{"12abc", 12}, {"  -7", -7}, {"+9", 9},
                                                   {"abc", 0},    {"-", 0},     {"1 2", 1}};
  // GetValue skips leading spaces, reads an optional sign and the digits that follow, and stops at
  // the first other character; text without digits reads 0.
  TEditNumber& f = Field(-100, 100, 1);
  for (const auto& [text, value] : cases) {
    Type(QString::fromLatin1(text));
    EXPECT_EQ(f.GetValue(), value) << text;
  }
}

TEST_F(EditNumberTest, TypingKeepsOnlyDigitsSignsAndControlCharacters) {
  TEditNumber& f = Field(-1000, 1000, 1);
  f.setFocus();
  QTest::keyClicks(&f, "1x2.a-+3 ");
  // The filter keeps digits and both signs wherever they are typed, and drops letters, points and
  // spaces; Backspace still edits.
  EXPECT_EQ(f.text(), "12-+3");
  QTest::keyClick(&f, Qt::Key_Backspace);
  EXPECT_EQ(f.text(), "12-+");
  // Ctrl+A is a command, not a typed letter.
  QTest::keyClick(&f, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Edit().selectedText(), "12-+");
}

// The focus a dialog gives selects the value, so typing replaces it; a click or a closed popup
// leaves the caret where it is, and kEditNoSelectOnTab keeps every focus from selecting.
TEST_F(EditNumberTest, FocusFromTheDialogSelectsTheValue) {
  const std::pair<Qt::FocusReason, bool> reasons[] = {
      {Qt::ActiveWindowFocusReason, true}, {Qt::OtherFocusReason, true},
      {Qt::TabFocusReason, true},          {Qt::BacktabFocusReason, true},
      {Qt::ShortcutFocusReason, true},     {Qt::MouseFocusReason, false},
      {Qt::PopupFocusReason, false}};
  for (bool noSelect : {false, true}) {
    for (const auto& [reason, selects] : reasons) {
      SCOPED_TRACE(testing::Message() << "reason " << reason << (noSelect ? " no select" : ""));
      TEditNumber& f = Field(-100, 100, 1);
      if (noSelect) f.SetOption(kEditNoSelectOnTab);
      f.SetValue(-42);
      QFocusEvent in(QEvent::FocusIn, reason);
      QApplication::sendEvent(&f, &in);
      EXPECT_EQ(Edit().selectedText(), selects && !noSelect ? "-42" : "");
      // Each field is deleted before the next is made, so only one exists during each of the 14
      // runs.
      delete field;
    }
  }
}

TEST_F(EditNumberTest, TextIsLimitedToSevenCharacters) {
  TEditNumber& f = Field(0, INT32_MAX, 1);
  // The text limit is seven characters even though the range reaches INT32_MAX, a ten-digit
  // number.
  QTest::keyClicks(&f, "1234567890");
  EXPECT_EQ(f.text(), "1234567");
}

TEST_F(EditNumberTest, ArrowKeysAndWheelStepButPageKeysDoNot) {
  TEditNumber& f = Field(0, 100, 10);
  f.SetValue(50);
  QTest::keyClick(&f, Qt::Key_Up);
  EXPECT_EQ(f.text(), "60");
  QTest::keyClick(&f, Qt::Key_Down);
  QTest::keyClick(&f, Qt::Key_Down);
  EXPECT_EQ(f.text(), "40");
  // The page keys leave 40 alone, and Ctrl+Up then moves one plain step to 50.
  QTest::keyClick(&f, Qt::Key_PageUp);
  QTest::keyClick(&f, Qt::Key_PageDown);
  QTest::keyClick(&f, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(f.text(), "50");  // Ctrl adds nothing to the step

  const QPointF at(5, 5);
  // A wheel turn with a positive angle delta steps up, even with Ctrl held; each turn the other
  // way steps down once.
  QWheelEvent away(at, f.mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(&f, &away);
  EXPECT_EQ(f.text(), "60");
  QWheelEvent toward(at, f.mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
  QApplication::sendEvent(&f, &toward);
  QApplication::sendEvent(&f, &toward);
  EXPECT_EQ(f.text(), "40");
  // The spin arrows step through the same path.
  f.stepBy(1);
  EXPECT_EQ(f.text(), "50");
}

TEST_F(EditNumberTest, CanCloseAcceptsOnlyNumberTextsInRange) {
  const std::pair<const char*, bool> cases[] = {
      {"50", true},   {" 5", true},   {"50 ", true},    {"+1", true},   {"100", true},
      {"0", false},   {"101", false}, {"12abc", false}, {"   ", false}, {"-", false},
      {"1 2", false}, {"", false},    {"1.5", false}};
  TEditNumber& f = Field(1, 100, 1);
  for (const auto& [text, valid] : cases) {
    Type(QString::fromLatin1(text));
    boxes.boxes.clear();
    EXPECT_EQ(f.CanClose(), valid) << '"' << text << '"';
    EXPECT_EQ(boxes.boxes.size(), valid ? 0u : 1u) << text;
  }
}

TEST_F(EditNumberTest, RefusalTellsTheUserAndSelectsTheText) {
  // The message is captioned with the field's own title, not the dialog's. The text is selected
  // and the focus given to the field so the user can retype it.
  TEditNumber& f = Field(1, 100, 1);
  dialog.show();
  Type(QStringLiteral("12abc"));
  EXPECT_FALSE(f.CanClose());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  const test::TRecordedBox& box = boxes.boxes[0];
  EXPECT_EQ(box.text, "Enter a whole number from 1 to 100.");
  EXPECT_EQ(box.caption, "Tempo");
  EXPECT_EQ(box.type, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(box.owner, &dialog);
  EXPECT_EQ(Edit().selectedText(), "12abc");
  EXPECT_EQ(dialog.focusWidget(), &f);
}

// Typing never leaves a number that more typing could not bring back into the range; what
// could still become valid, and every deletion, is taken.
TEST_F(EditNumberTest, TypingThatCannotComeIntoRangeIsNotTaken) {
  struct TCase {
    int32_t minimum, maximum;
    const char* before;
    const char* typed;
    const char* after;
  };
  // In 0..3 every 9 is refused, so 999 leaves nothing, and a 5 after 1 would make 15 and is
  // refused. In -50..50, typing -60 stops at -6, and in 1..100 a 0 after 100 is refused; a lone 5
  // in 10..20 is kept.
  const TCase cases[] = {{0, 3, "", "999", ""},     {0, 3, "", "2", "2"},
                         {0, 3, "1", "5", "1"},     {10, 20, "", "5", "5"},
                         {10, 20, "", "15", "15"},  {-50, 50, "", "-60", "-6"},
                         {-50, 50, "", "49", "49"}, {1, 100, "100", "0", "100"}};
  for (const TCase& c : cases) {
    Field(c.minimum, c.maximum, 1);
    Type(QString::fromLatin1(c.before));
    // end(false) puts the caret after the text without selecting it, so the typed characters
    // append.
    Edit().end(false);
    QTest::keyClicks(field, QString::fromLatin1(c.typed));
    EXPECT_EQ(field->text(), QString::fromLatin1(c.after)) << c.before << " + " << c.typed;
  }
  // A text out of range (from a score) may be mended by deleting.
  Field(0, 3, 1);
  Type(QStringLiteral("999"));
  Edit().end(false);
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(field->text(), "99");
}

// A field without a title of its own is named by its label in the refusal.
TEST_F(EditNumberTest, RefusalIsCaptionedWithTheFieldsLabel) {
  TEditNumber& f = Field(0, 3, 1);
  f.setWindowTitle(QString());
  auto* label = new QLabel(QStringLiteral("&Rock && Roll Count:"), &dialog);
  label->setBuddy(&f);
  Type(QStringLiteral("7"));
  EXPECT_FALSE(f.CanClose());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  // The caption drops the label's mnemonic marker and trailing colon and turns the doubled
  // ampersand into one.
  EXPECT_EQ(boxes.boxes[0].caption, "Rock & Roll Count");
  EXPECT_EQ(boxes.boxes[0].text, "Enter a whole number from 0 to 3.");
}

TEST_F(EditNumberTest, EmptyAndDisabledFieldsMayClose) {
  TEditNumber& f = Field(1, 100, 1, true);
  Type(QString());
  EXPECT_TRUE(f.CanClose());
  Type(QStringLiteral("junk"));
  f.setEnabled(false);
  // A disabled field passes both checks even with junk text, and shows no message.
  EXPECT_TRUE(f.CanClose());
  EXPECT_TRUE(f.IsPowerOfTwoValid());
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(EditNumberTest, PowerOfTwoCheck) {
  TEditNumber& f = Field(1, 100, 1);
  // 1 and 12 get the generic message; 128 is out of range and gets the range message instead.
  const std::tuple<const char*, bool, const char*> cases[] = {
      {"2", true, ""},
      {"64", true, ""},
      {"16", true, ""},
      {"1", false, "Value is not valid"},
      {"12", false, "Value is not valid"},
      {"128", false, "Enter a whole number from 1 to 100."}};
  for (const auto& [text, valid, message] : cases) {
    Type(QString::fromLatin1(text));
    boxes.boxes.clear();
    EXPECT_EQ(f.IsPowerOfTwoValid(), valid) << text;
    if (!valid) {
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_EQ(boxes.boxes[0].text.toStdString(), message);
    }
  }
}

TEST_F(EditNumberTest, LimitsChangeWithoutTouchingTheText) {
  TEditNumber& f = Field(0, 100, 1);
  f.SetValue(80);
  // New limits neither clamp nor rewrite the shown 80; only the step changes.
  f.SetRangeAndStep(0, 50, 7);
  EXPECT_EQ(f.text(), "80");
  EXPECT_EQ(f.StepSize(), 7);
}

}  // namespace
}  // namespace kvt
