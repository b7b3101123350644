// The mnemonics of the dialogs the user opens from the menus and the keys: every label that
// carries one names its field, and Alt+the letter lands in that field, on every page.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <set>
#include <sstream>
#include <string>

#include "app/dialogs/midi_import/instrument_page.h"
#include "app/dialogs/staff/staff_properties_dialog.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_window.h"
#include "tests/app/shell/shown_frame_test.h"
#include "tests/tools/mnemonic_check.h"
#include "tools/command_table.h"
#include "tools/edit_number.h"
#include "tools/property_tab.h"
#include "tools/tab_stops.h"

namespace kvt {
namespace {

class DialogMnemonicsTest : public test::TShownFrameTest {
protected:
  DialogMnemonicsTest() : TShownFrameTest("dialog_mnemonics") {}

  void SetUp() override {
    TShownFrameTest::SetUp();
    window = OpenExample("mnemonics.kvttxt");
    ASSERT_NE(window, nullptr);
    Focus();
  }
  // The score window active with its view focused, as after the last dialog closed.
  void Focus() {
    TScoreEdit* view = window->View();
    ASSERT_TRUE(QTest::qWaitFor([&] {
      if (QApplication::activeWindow() != frame) QApplication::setActiveWindow(frame);
      if (frame->Client().activeSubWindow() != window) frame->Client().setActiveSubWindow(window);
      if (!view->hasFocus()) view->setFocus();
      return view->hasFocus();
    }));
  }
  // Runs act on the next modal dialog of the program (not Qt's file dialog) while start runs;
  // answers the dialog's title, empty when none came up. act must not end the dialog: it is
  // closed as Cancel does afterwards.
  std::string WithDialog(const std::function<void()>& start,
                         const std::function<void(QDialog&)>& act) {
    std::string title;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible() || qobject_cast<QFileDialog*>(dialog)) return;
      poll.stop();
      title = dialog->windowTitle().toStdString();
      // The keyboard's window, as it is for the user once the dialog is up.
      dialog->activateWindow();
      QApplication::setActiveWindow(dialog);
      EXPECT_TRUE(QTest::qWaitForWindowActive(dialog)) << title;
      act(*dialog);
      dialog->reject();
    });
    poll.start();
    start();
    poll.stop();
    Focus();
    return title;
  }
  // The command as a click on its menu item runs it.
  void Choose(int32_t command) {
    app.IdleAction();
    app.Commands().Refresh();
    QAction* action = app.Commands().Action(command);
    ASSERT_NE(action, nullptr) << command;
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
  }

  TScoreWindow* window = nullptr;
};

// F2 > Instrument: Name and Transposition are made before their labels; Alt+N and Alt+T reach
// them, and the digits then typed land in Transposition.
TEST_F(DialogMnemonicsTest, InstrumentPageLettersReachNameAndTransposition) {
  QWidget* afterN = nullptr;
  QWidget* afterT = nullptr;
  TNtnPropInstrumentPage* page = nullptr;
  int32_t typed = 0;
  const std::string title = WithDialog(
      [&] { QTest::keyClick(window->View(), Qt::Key_F2); },
      [&](QDialog& dialog) {
        auto* sheet = dynamic_cast<TStaffPropertiesDlg*>(&dialog);
        if (sheet == nullptr) return;
        for (int i = 0; i < sheet->GetPageCount(); ++i)
          if (sheet->Tab()->GetTabText(i) == "Instrument") sheet->SelectPage(i);
        page = dynamic_cast<TNtnPropInstrumentPage*>(sheet->GetCurrentPage());
        if (page == nullptr) return;
        page->Control(TNtnPropInstrumentPage::kSendPatchId)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        afterN = FocusOwner(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
        afterT = FocusOwner(QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), "-12");
        if (auto* field =
                dynamic_cast<TEditNumber*>(page->Control(TNtnPropInstrumentPage::kTranspositionId)))
          typed = field->GetValue();
        // Checked here, while the page lives.
        EXPECT_EQ(afterN, page->Control(TNtnPropInstrumentPage::kNameId));
        EXPECT_EQ(afterT, page->Control(TNtnPropInstrumentPage::kTranspositionId));
      });
  ASSERT_FALSE(title.empty()) << "F2 showed no dialog";
  ASSERT_NE(page, nullptr) << "no Instrument page";
  EXPECT_EQ(typed, -12);
}

// Every dialog of the menus and of the insert keys, every page of it.
TEST_F(DialogMnemonicsTest, EveryLabelsLetterReachesItsField) {
  // The multi-point controller page names two of its fields with S.
  const std::set<QString> kSharedByName = {QStringLiteral("&Style:"),
                                           QStringLiteral("&Sweep Resolution:")};
  // File Info, Page Setup, History; Goto, Find, Lyrics, Filtered Properties, User Tool; Zoom;
  // the insert dialogs; Object; Staff Properties, Transpose, Move, Layering, Mute List;
  // Options, Persistent Tools, Manage Objects, Toolbars; Did you know, About.
  const int32_t commands[] = {11,  208, 16,  38,  26,  37,  160, 17,    50,  132,
                              133, 134, 144, 145, 146, 147, 148, 149,   150, 151,
                              152, 153, 154, 155, 156, 157, 158, 161,   166, 219,
                              66,  223, 63,  64,  36,  216, 167, 20304, 204, 205};
  std::ostringstream faults;
  std::ostringstream none;
  for (const int32_t command : commands) {
    SCOPED_TRACE(command);
    window->View()->SetCaretIndex(3, false);
    // Filtered Properties works on a selection.
    if (command == 160) window->View()->SetCaretIndex(6, true);
    std::string found;
    const std::string title =
        WithDialog([&] { Choose(command); },
                   [&](QDialog& dialog) { found = test::MnemonicFaults(dialog, kSharedByName); });
    if (title.empty()) none << command << " ";
    faults << found;
  }
  EXPECT_EQ(faults.str(), "");
  EXPECT_EQ(none.str(), "") << "commands that showed no dialog";
}

}  // namespace
}  // namespace kvt
