// The editing commands' dialogs in the running program, as the user meets them: the menu
// command, the keys typed into the dialog, OK, and what the score then holds: Save As takes
// the format of the typed extension, Transpose Staff moves a user object's own pitch,
// "Predefined instruments..." fills a staff's or an instrument change's instrument from the
// program's instrument tree, undo of the first lyrics leaves no lyrics, and the Trill's property
// page shows its labels whole.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/base/file_dialogs.h"
#include "app/dialogs/editor/staff_transpose_dialog.h"
#include "app/dialogs/lyrics/lyrics_dialog.h"
#include "app/dialogs/midi_import/instrument_page.h"
#include "app/dialogs/midi_import/patch_list_dialog.h"
#include "app/dialogs/properties/ntn_property_dialog.h"
#include "app/dialogs/properties/prop_page_ids.h"
#include "app/dialogs/staff/staff_properties_dialog.h"
#include "app/editor/score_document.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_window.h"
#include "app/editor/undo_snapshot.h"
#include "app/shell/app_options.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/tarlowmede_app.h"
#include "midi/import/instrument_tree.h"
#include "notation/files/binary/binary_score_file.h"
#include "notation/files/binary/score_file_header.h"
#include "notation/files/text/score_text_file.h"
#include "notation/items/item_cast.h"
#include "notation/items/user_object.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/app/shell/shown_frame_test.h"
#include "tests/tools/recording_message_box.h"
#include "tests/tools/when_modal.h"
#include "tests/utils/process_runner.h"
#include "tools/combo_box.h"
#include "tools/command_table.h"
#include "tools/edit_number.h"
#include "tools/krv_edit.h"
#include "tools/tab_stops.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

// One staff: a treble clef, the lines given, and two notes.
std::string EditingDialogsScore(const std::string& lines) {
  return "!TarlowmedeRazadove(2.75)\r\n|AddStaff|Name:\"A\"|Group:\"Standard\"\r\n"
         "|Clef|Type:Treble\r\n" +
         lines + "|Note|Dur:4th|Pos:0\r\n|Note|Dur:4th|Pos:2\r\n!TarlowmedeRazadove-End\r\n";
}

class EditingDialogsTest : public test::TShownFrameTest {
protected:
  EditingDialogsTest() : TShownFrameTest("editing_dialogs") {}
  void SetUp() override {
    TShownFrameTest::SetUp();
    app.Options().Set(kOptSaveBackups, 0);
  }
  void TearDown() override {
    TShownFrameTest::TearDown();
    app.Options() = TAppOptions();
    frame->hide();
  }

  // Opens the score text as a file of that name, with the editing view focused.
  TScoreWindow* OpenText(const char* name, const std::string& text) {
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << text;
    return OpenFile(path);
  }
  TScoreWindow* OpenFile(const fs::path& path) {
    OpenFileByPath(*frame, path.string(), kOpenDialog);
    return Activate(frame->FindScoreWindow(path.string()));
  }
  // The window active with its view focused, as the user has it after opening the file.
  TScoreWindow* Activate(TScoreWindow* window) {
    if (window == nullptr) return nullptr;
    TScoreEdit* view = window->View();
    EXPECT_TRUE(QTest::qWaitFor([&] {
      // The offscreen screen keeps its focus window when a dialog closes but leaves the
      // application without an active window: it is given back as a window manager would.
      if (QApplication::activeWindow() != frame) QApplication::setActiveWindow(frame);
      if (frame->Client().activeSubWindow() != window) frame->Client().setActiveSubWindow(window);
      if (!view->hasFocus()) view->setFocus();
      return view->hasFocus();
    })) << "the score window did not take the keyboard";
    return window;
  }
  // The menu item of the command, as a click on it runs it.
  void Choose(int command) {
    QAction* action = app.Commands().Action(command);
    ASSERT_NE(action, nullptr) << command;
    app.IdleAction();
    app.Commands().Refresh();
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
  }
  // Ctrl+key where the keyboard is, once the window is active again after a dialog.
  void PressCtrl(TScoreWindow& window, Qt::Key key) {
    Activate(&window);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the keyboard";
    QTest::keyClick(focus, key, Qt::ControlModifier);
  }
};

// An item's properties dialog opens its undo entry before anything changed: the window's title
// shows no change while it is open, and none after Cancel.
TEST_F(EditingDialogsTest, TitleShowsNoChangeWhileAPropertiesDialogIsOpen) {
  TScoreWindow* window = OpenText("unchanged.kvttxt", EditingDialogsScore(""));
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(window->windowTitle().contains(QLatin1Char('*')));
  QString whileOpen;
  test::WhenModal<QDialog>([&](QDialog& dialog) {
    // The program falls idle while the user looks at the dialog.
    app.IdleAction();
    QCoreApplication::processEvents();
    whileOpen = window->windowTitle();
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  // The clef, selected, then its properties.
  QTest::keyClick(window->View(), Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(window->View(), Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
  QTest::keyClick(window->View(), Qt::Key_Return, Qt::AltModifier);
  ASSERT_FALSE(whileOpen.isEmpty()) << "Alt+Enter showed no dialog";
  EXPECT_FALSE(whileOpen.contains(QLatin1Char('*'))) << whileOpen.toStdString();
  app.IdleAction();
  EXPECT_FALSE(window->windowTitle().contains(QLatin1Char('*')))
      << window->windowTitle().toStdString();
}

// D opens a new dynamic's properties on its Style list: the custom velocity, whose box is
// unchecked, is not where the keys go.
TEST_F(EditingDialogsTest, ANewDynamicOpensOnItsStyleNotOnTheUncheckedVelocity) {
  TScoreWindow* window = OpenText("dynamic.kvttxt", EditingDialogsScore(""));
  ASSERT_NE(window, nullptr);
  QWidget* focused = nullptr;
  QWidget* style = nullptr;
  test::WhenModal<TNtnPropertyDlg>([&](TNtnPropertyDlg& dialog) {
    QApplication::setActiveWindow(&dialog);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    focused = FocusOwner(QApplication::focusWidget());
    style = dialog.GetCurrentPage()->Control(TNtnPropControlIds::kFirst);
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  QTest::keyClick(window->View(), Qt::Key_D);
  ASSERT_NE(style, nullptr) << "D showed no dynamic page";
  EXPECT_EQ(focused, style);
}

// File > Export asks for the file in a dialog of its own name, not Save As's.
TEST_F(EditingDialogsTest, ExportAsksUnderItsOwnTitle) {
  TScoreWindow* window = OpenText("export.kvttxt", EditingDialogsScore(""));
  ASSERT_NE(window, nullptr);
  QString title;
  test::WhenModal<QFileDialog>([&title](QFileDialog& dialog) {
    title = dialog.windowTitle();
    dialog.reject();
  });
  Choose(10);
  EXPECT_EQ(title.toStdString(), "Export");
}

// The name typed into Save As decides the format: its extension, whatever type is picked.
TEST_F(EditingDialogsTest, SaveAsWritesTheFormatOfTheTypedExtension) {
  struct TCase {
    const char* opened;
    const char* typed;
    bool text;
  } cases[] = {{"binary.kvt", "copy.kvttxt", true}, {"text.kvttxt", "copy.kvt", false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.typed);
    // The binary score is the text one written as a standard score.
    const fs::path text = folder / "text.kvttxt";
    std::ofstream(text, std::ios::binary) << EditingDialogsScore("");
    const fs::path opened = folder / c.opened;
    if (opened != text) {
      const std::unique_ptr<TMusicScore> score =
          LoadTextScoreFile(text.string(), TServices()).score;
      ASSERT_NE(score, nullptr);
      ASSERT_TRUE(WriteScoreToFile(opened.string().c_str(), true, *score));
    }
    TScoreWindow* window = OpenFile(opened);
    ASSERT_NE(window, nullptr);
    bool typed = false;
    test::WhenModal<TKVFileSaveDialog>([&](TKVFileSaveDialog& dialog) {
      auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setFocus();
      QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(name, QString::fromLatin1(c.typed));
      typed = dialog.NameBoxText() == QString::fromLatin1(c.typed);
      QTest::keyClick(name, Qt::Key_Return);
      if (dialog.isVisible()) dialog.reject();
    });
    Choose(kCmdSaveAs);
    EXPECT_TRUE(typed);
    const fs::path saved = folder / c.typed;
    ASSERT_TRUE(fs::exists(saved)) << "saved under the name typed";
    EXPECT_EQ(window->Document().FileName(), saved.string());
    EXPECT_EQ(IsBinaryScoreFile(saved.string().c_str()), !c.text);
    EXPECT_EQ(test::ReadWholeFile(saved.string()).rfind("!TarlowmedeRazadove(", 0) == 0, c.text);
    for (const char* other : {"copy.kvt.kvttxt", "copy.kvttxt.kvt"})
      EXPECT_FALSE(fs::exists(folder / other)) << other;
    test::DiscardScoreWindows(*frame);
    fs::remove(saved);
  }
}

// The value of the first user object's parameter on the active staff; "<none>" without one.
std::string UserParamOf(TScoreWindow& window, const char* name) {
  const TMusicStaff* staff = window.View()->ActiveStaff();
  for (int i = 0; staff != nullptr && i <= staff->GetLastIndex(); ++i) {
    if (const auto* object = ItemAs<TKVTUserObject>(staff->GetItem(i))) {
      const std::string* value = object->FindParamValue(name);
      return value ? *value : "<none>";
    }
  }
  return "<none>";
}

// Transpose Staff hands the plug-ins their objects: the capo's shift moves with the key, and
// undo gives it back.
TEST_F(EditingDialogsTest, TransposeStaffMovesACaposShift) {
  TScoreWindow* window =
      OpenText("capo.kvttxt", EditingDialogsScore("|User|Capo|Pos:0|Shift:\"3\"\r\n"));
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(UserParamOf(*window, "Shift"), "3");
  bool typed = false;
  test::WhenModal<TStaffTransposeDialog>([&typed](TStaffTransposeDialog& dialog) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The focus lands once the dialog has shown; a loaded machine may need a moment more.
    QWidget* semitones = dialog.Control(TStaffTransposeDialog::kSemitonesId);
    typed = QTest::qWaitFor([semitones] { return QApplication::focusWidget() == semitones; }, 5000);
    QWidget* field = QApplication::focusWidget();
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, "2");
    QTest::keyClick(field, Qt::Key_Return);
    if (dialog.isVisible()) dialog.reject();
  });
  Choose(kCmdTransposeStaff);
  EXPECT_TRUE(typed) << "the semitones field had the keyboard";
  EXPECT_EQ(UserParamOf(*window, "Shift"), "5");
  PressCtrl(*window, Qt::Key_Z);
  EXPECT_EQ(UserParamOf(*window, "Shift"), "3");
}

// On the Instrument tab, "Predefined instruments..." opens the program's tree and fills the
// tab from the instrument picked there (the Cello); OK closes the dialog. False when the button
// was grey or no tree showed.
bool PickTheCelloOnTheInstrumentTab(TKVTPropertyDlg& dialog) {
  bool picked = false;
  EXPECT_TRUE(dialog.SelectPageById(kInstrumentPageId));
  auto* button = qobject_cast<QAbstractButton*>(
      dialog.GetCurrentPage()->Control(TNtnPropInstrumentPage::kPredefinedId));
  if (button != nullptr && button->isEnabled()) {
    test::WhenModal<TKVPatchListDlg>([&picked](TKVPatchListDlg& tree) {
      const TInstrumentTreeItem* strings = tree.TreeRoot().FindChild("Strings");
      picked = tree.SelectNode(strings ? strings->FindChild("Cello") : nullptr);
      QTest::mouseClick(tree.Control(IDOK), Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
  }
  QTest::mouseClick(dialog.Control(IDOK), Qt::LeftButton);
  return picked;
}

// Staff Properties and the properties of an instrument change both offer the program's
// instrument tree; the instrument picked there is the staff's, or the item's, after OK.
TEST_F(EditingDialogsTest, PredefinedInstrumentsFillTheInstrumentFromTheTree) {
  TScoreWindow* window = OpenText(
      "tree.kvttxt", EditingDialogsScore("|Instrument|Name:\"Flute\"|Patch:73|Bank:N\r\n"));
  ASSERT_NE(window, nullptr);
  bool picked = false;
  test::WhenModal<TStaffPropertiesDlg>(
      [&picked](TStaffPropertiesDlg& dialog) { picked = PickTheCelloOnTheInstrumentTab(dialog); });
  Choose(kCmdStaffProperties);
  EXPECT_TRUE(picked) << "Staff Properties: the button is grey or no tree showed";
  const TInstrumentDef& instrument = window->View()->ActiveStaff()->GetInstrument();
  EXPECT_EQ(std::u16string(instrument.GetName()), u"Cello");
  EXPECT_EQ(instrument.GetPatch(), 42);

  // The instrument change, selected, then its properties; then saved.
  picked = false;
  test::WhenModal<TNtnPropertyDlg>(
      [&picked](TNtnPropertyDlg& dialog) { picked = PickTheCelloOnTheInstrumentTab(dialog); });
  Activate(window);
  QTest::keyClick(window->View(), Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(window->View(), Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
  QTest::keyClick(window->View(), Qt::Key_Return, Qt::AltModifier);
  EXPECT_TRUE(picked) << "item properties: the button is grey or no tree showed";
  PressCtrl(*window, Qt::Key_S);
  const std::string saved = test::ReadWholeFile((folder / "tree.kvttxt").string());
  const size_t change = saved.find("\r\n|Instrument|");
  ASSERT_NE(change, std::string::npos) << saved;
  const std::string line = saved.substr(change + 2, saved.find("\r\n", change + 2) - change - 2);
  EXPECT_NE(line.find("Cello"), std::string::npos) << line;
  EXPECT_NE(line.find("Patch:42"), std::string::npos) << line;
}

// Lyrics typed into a staff without any, then undone, leave the score as it was: no lyrics
// record in the saved file.
TEST_F(EditingDialogsTest, UndoOfTheFirstLyricsLeavesNoLyrics) {
  TScoreWindow* window = OpenText("words.kvttxt", EditingDialogsScore(""));
  ASSERT_NE(window, nullptr);
  const fs::path path = folder / "words.kvttxt";
  ASSERT_EQ(test::ReadWholeFile(path.string()).find("|Lyrics|"), std::string::npos);
  test::WhenModal<TMainLyricDlg>([](TMainLyricDlg& dialog) {
    auto* count = dynamic_cast<QComboBox*>(dialog.DataPage().Control(TLyricDataPage::kLineCountId));
    ASSERT_NE(count, nullptr);
    count->setFocus();
    QTest::keyClick(count, Qt::Key_Down);  // one line
    dialog.SelectPage(1);
    QTest::keyClicks(dialog.LinePage(0).Field(), "la la");
    QTest::mouseClick(dialog.Control(IDOK), Qt::LeftButton);
  });
  Choose(kCmdLyrics);
  ASSERT_NE(window->View()->ActiveStaff()->GetLyrics(), nullptr) << "the lyrics were added";
  PressCtrl(*window, Qt::Key_Z);
  PressCtrl(*window, Qt::Key_S);
  const std::string saved = test::ReadWholeFile(path.string());
  EXPECT_EQ(saved.find("\r\n|Lyrics"), std::string::npos) << saved;
  EXPECT_EQ(window->View()->ActiveStaff()->GetLyrics(), nullptr);
}

// The Trill's property page shows its parameters' labels whole.
TEST_F(EditingDialogsTest, TheTrillsLabelsShowWhole) {
  TScoreWindow* window = OpenText("trill.kvttxt", EditingDialogsScore("|User|Trill|Pos:-8\r\n"));
  ASSERT_NE(window, nullptr);
  std::vector<QString> cut;
  bool found = false;
  test::WhenModal<TNtnPropertyDlg>([&](TNtnPropertyDlg& dialog) {
    ASSERT_TRUE(dialog.SelectPageById(TNtnPropPageIds::kUser));
    QTest::qWait(20);
    for (QLabel* label : dialog.GetCurrentPage()->Window()->findChildren<QLabel*>()) {
      if (!label->isVisible() || label->text().isEmpty()) continue;
      if (label->text() == QStringLiteral("&Main note (MIDI number):")) found = true;
      if (label->width() < label->sizeHint().width()) cut.push_back(label->text());
    }
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  // The object, selected, then its properties.
  QTest::keyClick(window->View(), Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(window->View(), Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
  QTest::keyClick(window->View(), Qt::Key_Return, Qt::AltModifier);
  EXPECT_TRUE(found) << "the User page showed no Trill label";
  for (const QString& label : cut) ADD_FAILURE() << "cut: " << label.toStdString();
}

}  // namespace
}  // namespace kvt
