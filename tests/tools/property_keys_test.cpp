// The keyboard of property dialogs: page switching keys, the Tab order through the strip and
// the shown page, and Alt+letter mnemonics of tabs and controls.
#include "tools/property_key_hook.h"

#include <gtest/gtest.h>
#include <QComboBox>

#include <memory>

#include "tests/tools/property_test_support.h"
#include "tools/property_styles.h"
#include "tools/property_tab.h"
#include "tools/tab_stops.h"

namespace kvt {
namespace {

using test::TRecordingPage;
using test::TTestPropertyDialog;

// The four tabs carry the mnemonics G, L, F and M. Subclasses pass other options. The dialog is a
// member declared before pages, so the pages go first at teardown.
class PropertyKeysTest : public testing::Test {
protected:
  explicit PropertyKeysTest(uint32_t options = ptsNone) : dialog(options) {
    const char* names[] = {"&General", "&Layout", "&Fonts", "&Margins"};
    for (int i = 0; i < 4; ++i) {
      pages.push_back(std::make_unique<TRecordingPage>(&dialog, std::to_string(i), dialog.log));
      dialog.AddPage(names[i], pages.back().get());
    }
  }
  void Open() {
    dialog.Open();
    // Keys are sent to the focus widget, and there is none unless the dialog is the active window.
    ASSERT_TRUE(dialog.isActiveWindow());
  }
  // A key at the focus widget, as the keyboard delivers it.
  static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    // An ASSERT here fails the test but returns only from this helper.
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
  }
  int Selected() const { return dialog.Tab()->Selected(); }
  TRecordingPage& Page(int i) { return *pages[i]; }

  TTestPropertyDialog dialog;
  std::vector<std::unique_ptr<TRecordingPage>> pages;
};

TEST_F(PropertyKeysTest, CtrlTabAndCtrlPageKeysSwitchPagesAndWrap) {
  Open();
  // Ctrl+Tab and Ctrl+PageDown step forward, and Ctrl+Shift+Backtab and Ctrl+PageUp step back.
  // From page 3 forward goes to 0, and from 0 back goes to 3.
  const std::pair<std::pair<Qt::Key, Qt::KeyboardModifiers>, int> steps[] = {
      {{Qt::Key_Tab, Qt::ControlModifier}, 1},
      {{Qt::Key_PageDown, Qt::ControlModifier}, 2},
      {{Qt::Key_Tab, Qt::ControlModifier}, 3},
      {{Qt::Key_Tab, Qt::ControlModifier}, 0},  // wraps
      {{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}, 3},
      {{Qt::Key_PageUp, Qt::ControlModifier}, 2},
  };
  for (const auto& [key, expected] : steps) {
    Key(key.first, key.second);
    EXPECT_EQ(Selected(), expected);
  }
}

TEST_F(PropertyKeysTest, PageKeysWorkFromAControlOfThePage) {
  Open();
  // The page switch must also work when the focus is inside the shown page, not only on the strip.
  Page(0).edit->setFocus();
  Key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(Selected(), 1);
}

TEST_F(PropertyKeysTest, AltHomeSelectsTheFirstPageThatAcceptsTheSelection) {
  // Tab 0 is disabled, so from page 3 Alt+Home lands on tab 1.
  dialog.Tab()->EnableTab(0, false);
  Open();
  dialog.SelectPage(3);
  Key(Qt::Key_Home, Qt::AltModifier);
  EXPECT_EQ(Selected(), 1);
}

TEST_F(PropertyKeysTest, ArrowKeysInTheStripStepSkippingDisabledTabs) {
  // Tab 1 is disabled: Right from 0 jumps to 2, Left from 2 jumps back to 0, and Up from 0 wraps
  // round to 3.
  dialog.Tab()->EnableTab(1, false);
  Open();
  ASSERT_EQ(QApplication::focusWidget(), dialog.Tab());
  Key(Qt::Key_Right);
  EXPECT_EQ(Selected(), 2);
  Key(Qt::Key_Left);
  EXPECT_EQ(Selected(), 0);
  Key(Qt::Key_Up);
  EXPECT_EQ(Selected(), 3);
}

TEST_F(PropertyKeysTest, TabVisitsStripThenPageThenDialogButtons) {
  Open();
  ASSERT_EQ(QApplication::focusWidget(), dialog.Tab());
  // The strip, the page's edit and button (the label takes no focus), OK, Cancel, around.
  const QWidget* forward[] = {Page(0).edit,  Page(0).button, dialog.ok,
                              dialog.cancel, dialog.Tab(),   Page(0).edit};
  for (const QWidget* expected : forward) {
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), expected);
  }
  // Going back from the page's edit, where the forward pass ended, retraces the strip, Cancel and
  // OK, then the page's last control.
  const QWidget* backward[] = {dialog.Tab(), dialog.cancel, dialog.ok, Page(0).button};
  for (const QWidget* expected : backward) {
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), expected);
  }
}

TEST_F(PropertyKeysTest, FocusInsideAComboBoxCountsAsTheComboBox) {
  Open();
  // An editable combo keeps focus in its inner line edit. Made after the button, it follows the
  // button in the Tab order, and FocusOwner maps the inner edit to the combo.
  auto* combo = new QComboBox(Page(0).Window());
  combo->setEditable(true);
  combo->setGeometry(10, 50, 100, 22);
  combo->show();
  combo->lineEdit()->setFocus();
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), Page(0).button);
  Key(Qt::Key_Tab);
  EXPECT_EQ(FocusOwner(QApplication::focusWidget()), combo);
  // One Tab leaves the combo for OK, without stopping at its inner parts.
  Key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), dialog.ok);
}

TEST_F(PropertyKeysTest, AltLetterPicksATabBeforeAPageControl) {
  Page(0).labelText = "&Fonts";  // the same letter as the third tab
  Open();
  // Alt+F picks tab 2 although the shown page's label has the same letter. Then Alt+G from page 2
  // returns to tab 0.
  Key(Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(Selected(), 2);
  Key(Qt::Key_G, Qt::AltModifier);
  EXPECT_EQ(Selected(), 0);
}

TEST_F(PropertyKeysTest, AltLetterOfALabelFocusesTheControlAfterIt) {
  Open();
  Key(Qt::Key_N, Qt::AltModifier);  // "&Name:" on the shown page
  EXPECT_EQ(QApplication::focusWidget(), Page(0).edit);
  // Moving the focus inside the page leaves the selected tab as it was.
  EXPECT_EQ(Selected(), 0);
}

// A field made before its label: the label's mnemonic goes to its buddy, not to the button
// made after the label; a disabled buddy takes nothing.
TEST_F(PropertyKeysTest, AltLetterOfALabelFocusesItsBuddyWhereverItWasMade) {
  Page(0).editFirstAsBuddy = true;
  Page(0).buttonText = "&Reset";
  Open();
  Key(Qt::Key_R, Qt::AltModifier);
  ASSERT_EQ(QApplication::focusWidget(), Page(0).button);
  Key(Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), Page(0).edit);
  // Typing proves the focus is really in the edit and that it takes input.
  QTest::keyClicks(QApplication::focusWidget(), "12");
  EXPECT_EQ(Page(0).edit->text(), QStringLiteral("12"));
  Page(0).button->setFocus();
  // With its buddy disabled, Alt+N leaves the focus on the button and does not click it, so clicks
  // stays at the 1 from Alt+R.
  Page(0).edit->setEnabled(false);
  Key(Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), Page(0).button);
  EXPECT_EQ(Page(0).clicks, 1);
}

TEST_F(PropertyKeysTest, AltLetterOfAButtonClicksIt) {
  // Every page gets the same button text, so only the shown page's button may answer Alt+R.
  for (auto& page : pages) page->buttonText = "&Reset";
  Open();
  Key(Qt::Key_R, Qt::AltModifier);
  EXPECT_EQ(Page(0).clicks, 1);
  EXPECT_EQ(QApplication::focusWidget(), Page(0).button);
  // A disabled tab's mnemonic selects nothing; the selected tab's own letter neither.
  dialog.Tab()->EnableTab(3, false);
  Key(Qt::Key_M, Qt::AltModifier);
  Key(Qt::Key_G, Qt::AltModifier);
  EXPECT_EQ(Selected(), 0);
}

TEST_F(PropertyKeysTest, DialogButtonMnemonicWorksFromThePage) {
  // Alt+C is sent from the page's edit, yet it reaches the renamed Cancel and closes with
  // IDCANCEL.
  dialog.cancel->setText("&Close");
  Open();
  Page(0).edit->setFocus();
  Key(Qt::Key_C, Qt::AltModifier);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), IDCANCEL);
}

TEST_F(PropertyKeysTest, KeysOutsideAPropertyDialogAreLeftAlone) {
  Open();
  // A second, ordinary dialog becomes the active window. Ctrl+Tab in its edit must leave the
  // property dialog on page 0.
  QDialog other;
  auto* edit = new QLineEdit(&other);
  other.show();
  other.activateWindow();
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(Selected(), 0);
}

class PropertyKeysFocusPageFirstTest : public PropertyKeysTest {
protected:
  // With ptsFocusPageFirst the shown page's first control takes the focus at set-up, instead of
  // the strip.
  PropertyKeysFocusPageFirstTest() : PropertyKeysTest(ptsFocusPageFirst) {}
};

TEST_F(PropertyKeysFocusPageFirstTest, ShownPageTakesTheFocus) {
  Open();
  EXPECT_EQ(QApplication::focusWidget(), Page(0).edit);
}

}  // namespace
}  // namespace kvt
