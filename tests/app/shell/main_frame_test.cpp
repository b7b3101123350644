// The main frame: opening from every source, drops, the shut-down check, timer 1 and idle.

#include "app/shell/main_frame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/dialogs/base/app_property_page.h"
#include "app/dialogs/options/folders_options_page.h"
#include "app/dialogs/options/options_dialog.h"
#include "app/editor/edit_key_table.h"
#include "app/editor/editor_zoom.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/score_window.h"
#include "app/editor/score_window_host.h"
#include "app/editor/score_window_panes.h"
#include "app/editor/undo_menu_text.h"
#include "app/shell/app_folders.h"
#include "app/shell/app_options.h"
#include "app/shell/edit_menus.h"
#include "app/shell/open_file.h"
#include "app/shell/tarlowmede_app.h"
#include "app/string_table.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "platform/autosave_store.h"
#include "tests/app/shell/discard_score_windows.h"
#include "tests/app/shell/shown_frame_test.h"
#include "tests/tools/recording_message_box.h"
#include "tests/tools/when_modal.h"
#include "tests/utils/temp_folder.h"
#include "tools/command_enabler.h"
#include "tools/command_table.h"
#include "utils/sys_info.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

// Each test works on the one running application and its main window, and copies its example
// scores into a folder of its own; TearDown discards the score windows still open and sets the
// options back to their defaults, so the windows and option changes of one test do not carry into
// the next.
class MainFrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    // InitMainWindow hands back the frame that every test opens windows in and sends commands and
    // events to.
    frame = &app.InitMainWindow();
    folder = test::PerTestFolder("scores");
  }
  void TearDown() override {
    // Windows left open by a test, modified or not, are dropped here rather than closed through
    // the frame.
    test::DiscardScoreWindows(*frame);
    // Tests that change an option (the autosave minutes, the label panel, the crosshair) rely on
    // this reset.
    app.Options() = TAppOptions();
  }

  std::string Example(const char* name, const char* source = "example.kvttxt") {
    // Copies the example SOURCE into the test folder under NAME and gives back the copy's path, so
    // a test can open, change and drop it without touching the shared examples.
    return test::CopyExample(folder, name, source);
  }
  // The file each score window shows, in creation order, among the candidates.
  std::vector<std::string> OpenPaths(const std::vector<std::string>& candidates) const {
    std::vector<std::string> paths;
    for (QMdiSubWindow* child : frame->ScoreWindows()) {
      // Only score windows are counted; any other child of the client area is skipped.
      auto* window = dynamic_cast<TScoreWindow*>(child);
      if (window == nullptr) continue;
      // "?" stands for a window that shows none of the candidates, so such a window still counts
      // and makes the comparison fail; when more than one candidate matches, the last one wins.
      std::string shown = "?";
      for (const std::string& path : candidates)
        if (window->Document().IsFile(path)) shown = path;
      paths.push_back(shown);
    }
    return paths;
  }
  TScoreWindow* Open(const std::string& path) {
    // Takes the same route as the File Open dialog; the lookup by path gives null when nothing
    // opened, which the tests check before using the window.
    OpenFileByPath(*frame, path, kOpenDialog);
    return frame->FindScoreWindow(path);
  }

  // The application is shared by every test in the run, which is why TearDown and several tests
  // restore what they change.
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame* frame = nullptr;
  fs::path folder;
  // Holds each message box shown during the test, with its caption, text and type, for the tests
  // to count and read; Answer sets the reply the boxes get.
  test::TRecordingMessageBoxService boxes;
};

TEST_F(MainFrameTest, SecondStartOpensEveryPathAndExecuteCommands) {
  const std::string a = Example("a.kvttxt");
  const std::string b = Example("b.kvt", "example.kvt");
  const std::string c = Example("c.kvttxt");
  // Seven hand-over items: five arguments (a, the play switch, a relative name, a missing file, b)
  // and two execute commands for c, the second with a bracket left out.
  frame->HandleHandOver({{THandOverKind::kArgument, a},
                         {THandOverKind::kArgument, "/play"},
                         {THandOverKind::kArgument, "relative.kvt"},
                         {THandOverKind::kArgument, (folder / "missing.kvt").string()},
                         {THandOverKind::kArgument, b},
                         {THandOverKind::kExecuteCommand, "[open(\"" + c + "\")]"},
                         {THandOverKind::kExecuteCommand, "[open(\"" + c + "\"]"}});
  // c's window is the first one created although c comes last in the hand-over, so the execute
  // command is carried out before the arguments are opened; the second command adds no fourth
  // window, and the switch, the relative name and the missing file add none.
  EXPECT_EQ(OpenPaths({a, b, c}), (std::vector<std::string>{c, a, b}));
  // None of the items that open nothing raises a message box.
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MainFrameTest, CaptionNamesTheActiveScoreAndFollowsItsTitle) {
  TScoreWindow* window = Open(Example("caption.kvttxt"));
  ASSERT_NE(window, nullptr);
  frame->Client().setActiveSubWindow(window);
  EXPECT_EQ(frame->windowTitle(), "Tarlowmede Razadove - [" + window->windowTitle() + "]");
  window->setWindowTitle("renamed");
  // The caption is checked after an idle step, which is where the frame takes up the window's new
  // title.
  app.IdleAction();
  EXPECT_EQ(frame->windowTitle(), "Tarlowmede Razadove - [renamed]");
}

TEST_F(MainFrameTest, OpeningAnOpenFileActivatesItsWindow) {
  const std::string a = Example("a.kvttxt");
  const std::string b = Example("b.kvttxt");
  TScoreWindow* first = Open(a);
  TScoreWindow* second = Open(b);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  frame->Client().setActiveSubWindow(first);
  // Opening b again gives back the window that already shows it, makes it the active one and adds
  // no third window.
  EXPECT_EQ(Open(b), second);
  EXPECT_EQ(frame->ScoreWindows().size(), 2u);
  EXPECT_EQ(frame->Client().activeSubWindow(), second);
  EXPECT_TRUE(boxes.boxes.empty());  // nothing changed, so the reload asks nothing
}

TEST_F(MainFrameTest, FileKindsAndTheirFailures) {
  const std::string unknown = Example("notes.xyz");
  // An extension the program does not know gives one box that quotes the extension without its
  // dot.
  OpenFileByPath(*frame, unknown, kOpenDialog);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "File Open");
  EXPECT_EQ(boxes.boxes[0].text.toStdString(),
            "File: " + unknown +
                "\n\nTarlowmede Razadove does not recognize the file type 'xyz', so it is "
                "unable to open the file.");
  // A binary score is not imported; a text score under a binary name is read as text.
  OpenFileByPath(*frame, Example("b.kvt", "example.kvt"), kOpenImport);
  EXPECT_TRUE(frame->ScoreWindows().empty());
  // t.kvt is a copy of the text example (the default source), so the content decides how it is
  // read, not the extension.
  const std::string textAsBinary = Example("t.kvt");
  OpenFileByPath(*frame, textAsBinary, kOpenDialog);
  EXPECT_EQ(OpenPaths({textAsBinary}), std::vector<std::string>{textAsBinary});
  // A damaged file names itself.
  const fs::path broken = folder / "broken.kvttxt";
  std::ofstream(broken) << "not a score\n";
  // The second box reports the damaged file by its full path.
  OpenFileByPath(*frame, broken.string(), kOpenDialog);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[1].text.toStdString(),
            "File: " + broken.string() +
                "\n\nThis file failed to open. It either does not exist or may be corrupted.");
  // Backups fail silently.
  std::ofstream(folder / "old.kvt.bak") << "junk";
  // A junk backup fails without a box, so the count stays at 2.
  OpenFileByPath(*frame, (folder / "old.kvt.bak").string(), kOpenBackup);
  EXPECT_EQ(boxes.boxes.size(), 2u);
  const std::string backup = Example("song.kvttxt.bak");
  OpenFileByPath(*frame, backup, kOpenBackup);
  // The good backup opens a second window beside the text one.
  EXPECT_EQ(frame->ScoreWindows().size(), 2u);
}

TEST_F(MainFrameTest, BinaryFileDamagedByATextCopyIsRepairedOnYes) {
  std::ifstream in(fs::path(KVT_EXAMPLES_DIR) / "example.kvt", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // With no CR LF in the fixture, every CR LF in the damaged copy comes from the loop below:
  // "A\nB" becomes "A\r\nB", the damage a text-mode copy does.
  ASSERT_EQ(bytes.find("\r\n"), std::string::npos) << "the fixture must hold no CR LF";
  std::string damaged;
  for (char c : bytes) {
    if (c == '\n') damaged += '\r';
    damaged += c;
  }
  const fs::path path = folder / "damaged.kvt";
  std::ofstream(path, std::ios::binary) << damaged;

  boxes.Answer(IDNO);
  // With No, the repair is declined and two boxes follow: the question about the translation, then
  // the open failure.
  OpenFileByPath(*frame, path.string(), kOpenDialog);
  // Without the repair the load fails, and says so.
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].caption, "Improper File Translation");
  EXPECT_EQ(boxes.boxes[1].caption, "File Open");

  // Whatever the first attempt left open is deleted and the record cleared, so the Yes attempt
  // starts from nothing.
  for (QMdiSubWindow* window : frame->ScoreWindows()) delete window;
  boxes.boxes.clear();
  boxes.Answer(IDYES);
  OpenFileByPath(*frame, path.string(), kOpenDialog);
  // With Yes only the question is asked and the file opens from the repaired bytes.
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(OpenPaths({path.string()}), std::vector<std::string>{path.string()});
  // The file on disk is left as it was.
  std::ifstream again(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()),
            damaged);
}

TEST_F(MainFrameTest, DropsOpenOnlyFiles) {
  const std::string a = Example("dropped.kvttxt");
  // The web URL is skipped; only the local file is opened.
  frame->OpenDroppedUrls(
      {QUrl("https://example.invalid/x.kvt"), QUrl::fromLocalFile(QString::fromStdString(a))});
  EXPECT_TRUE(frame->ScoreWindows().empty());  // not while the drop is under way
  // The opening waits until pending events run, so the window shows up only after this call.
  QCoreApplication::processEvents();
  EXPECT_EQ(OpenPaths({a}), std::vector<std::string>{a});

  frame->show();
  QMimeData file;
  file.setUrls({QUrl::fromLocalFile(QString::fromStdString(a))});
  // A drag that carries a local file is accepted on the shown frame; a drag with only a web URL is
  // refused.
  QDragEnterEvent fileEnter(QPoint(10, 10), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(frame, &fileEnter);
  EXPECT_TRUE(fileEnter.isAccepted());

  QMimeData web;
  web.setUrls({QUrl("https://example.invalid/y.kvt")});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(frame, &enter);
  EXPECT_FALSE(enter.isAccepted());
}

TEST_F(MainFrameTest, ShutDownWarnsFromTheThreshold) {
  frame->show();
  Open(Example("a.kvttxt"))->Document().SetModified(true);
  Open(Example("b.kvttxt"));
  // One unsaved window under the threshold of 2: no warning; the window asks about its own
  // changes, and No lets it close.
  boxes.Answer(IDNO);
  // a is modified and b is not: one unsaved window, under the threshold of 2, so only a's own
  // question comes up, and No lets it close.
  EXPECT_TRUE(frame->close());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(boxes.boxes[0].caption, "Shut Down Warning");
  // The windows are gone only once pending events have run.
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame->ScoreWindows().empty());

  frame->show();
  boxes.boxes.clear();
  Open(Example("c.kvttxt"))->Document().SetModified(true);
  Open(Example("d.kvttxt"))->Document().SetModified(true);
  // Two unsaved windows reach the threshold: the warning comes up, and Cancel keeps the frame and
  // both windows open.
  boxes.Answer(IDCANCEL);
  EXPECT_FALSE(frame->close());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "Shut Down Warning");
  EXPECT_EQ(boxes.boxes[0].text,
            "You currently have 2 unsaved windows.\n\nContinue with the shut down?");
  EXPECT_EQ(frame->ScoreWindows().size(), 2u);
  // Marked saved so that discarding them in TearDown meets no unsaved changes.
  for (QMdiSubWindow* child : frame->ScoreWindows())
    dynamic_cast<TScoreWindow*>(child)->Document().MarkSaved();
}

TEST_F(MainFrameTest, TimedAutosaveFollowsTheOption) {
  Open(Example("a.kvttxt"))->Document().SetModified(true);
  const int64_t now = frame->LastAutoSaveMs();
  // The last autosave is put 16 minutes back, past the interval in force under the default
  // options, so the next timer tick saves the modified score.
  frame->SetLastAutoSaveMs(now - 16 * 60000);
  frame->OnTimer1();
  EXPECT_GE(frame->LastAutoSaveMs(), now);  // the autosave ran and its time was noted
  const fs::path autosaves = app.GetFolder(kFolderAutoSave);
  // The first autosave file in the autosave folder is kvt000.asv.
  EXPECT_TRUE(fs::exists(autosaves / "kvt000.asv"));

  // 0 minutes turns timed autosave off: even 1000 minutes back, the tick leaves the time as it
  // was.
  app.Options().Set(kOptAutoSaveMinutes, 0);
  frame->SetLastAutoSaveMs(now - 1000 * 60000);
  frame->OnTimer1();
  EXPECT_EQ(frame->LastAutoSaveMs(), now - 1000 * 60000);
  // Timer 1 runs at the play interval while playing and goes back to the idle interval afterwards.
  frame->StartPlayTimer();
  EXPECT_EQ(frame->Timer1Interval(), kPlayTimerMs);
  frame->RestoreIdleTimer();
  EXPECT_EQ(frame->Timer1Interval(), kIdleTimerMs);
  dynamic_cast<TScoreWindow*>(frame->ScoreWindows()[0])->Document().MarkSaved();
}

TEST_F(MainFrameTest, IdleStepRunsWhenTheLoopFallsIdle) {
  // 3 is a value the idle step must overwrite, so the -1 below shows that the step ran.
  app.LastStatus().insertion = 3;
  const int before = app.IdleCount();
  // A loop that blocks, as the program's does (qWait never blocks).
  QEventLoop loop;
  // The loop ends itself after 30 ms; the idle step has to run while the loop waits.
  QTimer::singleShot(30, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_GT(app.IdleCount(), before);
  EXPECT_EQ(app.LastStatus().insertion, -1);  // no score window: the snapshot is cleared
}

TEST_F(MainFrameTest, AutosavedFilesOfAnEndedSessionAreRecovered) {
  TAutosaveStore store(app.GetFolder(kFolderAutoSave));
  // This claim stays held for the whole test, as a running window's file would, so recovery must
  // pass it by even though it holds a whole score.
  TAutosaveClaim held;
  ASSERT_EQ(store.ClaimNewFile(held), TAutosaveResult::kOk);  // a running window's file
  {
    TAutosaveClaim left;
    ASSERT_EQ(store.ClaimNewFile(left), TAutosaveResult::kOk);
    fs::copy_file(fs::path(KVT_EXAMPLES_DIR) / "example.kvt", left.Path(),
                  fs::copy_options::overwrite_existing);
  }  // released: as after a crash
  fs::copy_file(fs::path(KVT_EXAMPLES_DIR) / "example.kvt", held.Path(),
                fs::copy_options::overwrite_existing);
  // Only the released file is recovered: one window, named as a recovered file, modified so it
  // will be saved, and announced in one box.
  EXPECT_EQ(frame->RecoverAutosavedFiles(), 1);
  ASSERT_EQ(frame->ScoreWindows().size(), 1u);
  auto* window = dynamic_cast<TScoreWindow*>(frame->ScoreWindows()[0]);
  EXPECT_EQ(window->Document().FileName(), "Recovered File 1");
  EXPECT_TRUE(window->Document().IsModified());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "Warning");
  window->Document().MarkSaved();  // its autosave file goes with it
  // The held file is removed so no autosave is left in the folder for later tests.
  held.Remove();
}

// With an Auto Save folder of the user's choice, what a crash left in the default folder (the
// autosaves written before the choice) is recovered as well as what it left in the chosen one.
TEST_F(MainFrameTest, RecoveryLooksInTheChosenAndTheDefaultFolder) {
  // The folder setting as it stood, put back at the end because the application is shared.
  const std::string before = app.GetFolder(kFolderAutoSave, true);
  TTempFolder chosen;
  app.SetFolder(kFolderAutoSave, chosen.Path());
  // The frame's autosave store follows the new setting; without this it would keep writing to the
  // old folder.
  frame->Host().AutosaveStore().SetFolder(app.GetFolder(kFolderAutoSave));
  for (const std::string& folder : {chosen.Path(), DefaultAutosaveFolder()}) {
    TAutosaveClaim left;
    ASSERT_EQ(TAutosaveStore(folder).ClaimNewFile(left), TAutosaveResult::kOk) << folder;
    fs::copy_file(fs::path(KVT_EXAMPLES_DIR) / "example.kvt", left.Path(),
                  fs::copy_options::overwrite_existing);
  }  // released: as after a crash
  // One file left in each folder: both are recovered.
  EXPECT_EQ(frame->RecoverAutosavedFiles(), 2);
  for (QMdiSubWindow* window : frame->ScoreWindows())
    dynamic_cast<TScoreWindow*>(window)->Document().MarkSaved();
  app.SetFolder(kFolderAutoSave, before);
  frame->Host().AutosaveStore().SetFolder(app.GetFolder(kFolderAutoSave));
}

TEST_F(MainFrameTest, ViewCommandsReachTheActiveWindow) {
  TCommandTable& commands = app.Commands();
  EXPECT_FALSE(commands.IsEnabled(kCmdZoomIn));  // no window
  EXPECT_FALSE(commands.IsEnabled(kCmdSave));
  TScoreWindow* window = Open(Example("zoom.kvttxt"));
  ASSERT_NE(window, nullptr);
  frame->Client().setActiveSubWindow(window);
  const int zoom = window->Document().Score().GetZoom();
  EXPECT_TRUE(commands.Execute(kCmdZoomIn));
  // Zoom In raises the zoom by 2.
  EXPECT_EQ(window->Document().Score().GetZoom(), zoom + 2);
  EXPECT_TRUE(commands.IsEnabled(kCmdSave));
  // The zoom is an undoable change, named by its menu text.
  QAction* undo = commands.Action(kCmdUndo);
  commands.Refresh();
  EXPECT_EQ(undo->text(), "&Undo Zoom In\tCtrl+Z");
  EXPECT_TRUE(commands.Execute(kCmdUndo));
  EXPECT_EQ(window->Document().Score().GetZoom(), zoom);
  EXPECT_TRUE(commands.IsEnabled(kCmdRedo));
  // A view that may not edit offers neither.
  window->View()->SetActive(false);
  EXPECT_FALSE(commands.IsEnabled(kCmdRedo));
  window->View()->SetActive(true);
  EXPECT_TRUE(commands.IsEnabled(kCmdRedo));
  // The View menu's Viewer Mode reaches the view too, and says so.
  EXPECT_TRUE(commands.Execute(kCmdViewerMode));
  EXPECT_TRUE(window->View()->IsViewerMode());
  commands.Refresh();
  EXPECT_EQ(commands.Action(kCmdViewerMode)->text(), "&Viewer Mode\tF11");
  EXPECT_TRUE(commands.Action(kCmdViewerMode)->isChecked());
  window->Document().MarkSaved();

  // Once the window is gone, neither names its actions.
  for (const int command : {kCmdZoomIn, kCmdZoomIn, kCmdUndo})
    EXPECT_TRUE(commands.Execute(command));
  commands.Refresh();
  ASSERT_EQ(undo->text(), "&Undo Zoom In\tCtrl+Z");
  ASSERT_EQ(commands.Action(kCmdRedo)->text(), "Redo Zoom In\tCtrl+Y");
  window->Document().MarkSaved();
  // Once the window is deleted, both actions fall back to their bare texts and are disabled.
  delete window;
  commands.Refresh();
  EXPECT_EQ(undo->text(), "&Undo\tCtrl+Z");
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_EQ(commands.Action(kCmdRedo)->text(), "Re&do\tCtrl+Y");
  EXPECT_FALSE(commands.Action(kCmdRedo)->isEnabled());
}

// The editing menus take their texts from the editing commands; only the application's own
// keys are shortcuts (the view handles the others), and what nobody registers shows disabled.
TEST_F(MainFrameTest, EditingMenusShowKeysButKeepOnlyTheApplicationsShortcuts) {
  for (const TEditMenu& menu : EditMenus()) {
    for (const TEditMenuRow& row : menu.rows) {
      // Rows with an id of 0 or below are not commands and are not checked.
      if (row.id > 0) {
        EXPECT_FALSE(EditMenuRowText(row).empty()) << row.id;
      }
    }
  }
  TCommandTable& commands = app.Commands();
  // Cut shows its key in the text but has no shortcut: the view handles that key.
  QAction* cut = commands.Action(32);
  EXPECT_EQ(cut->text(), "Cu&t\tCtrl+X");
  EXPECT_TRUE(cut->shortcut().isEmpty());
  QAction* note = commands.Action(128);
  EXPECT_EQ(note->text(), "&Note\tEnter");
  EXPECT_TRUE(note->shortcut().isEmpty());
  // Paste is the other way round: the shortcut is on the action and the text shows no key.
  QAction* paste = commands.Action(34);
  EXPECT_EQ(paste->text(), "&Paste");
  EXPECT_EQ(paste->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
  EXPECT_EQ(commands.Action(kCmdSave)->shortcut(), QKeySequence());
  // Save has no shortcut, while the action with id 2 keeps Ctrl+N.
  EXPECT_EQ(commands.Action(2)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));

  TScoreWindow* window = Open(Example("menus.kvttxt"));
  ASSERT_NE(window, nullptr);
  frame->Client().setActiveSubWindow(window);
  commands.Refresh();
  // Enabled once a score window is active.
  EXPECT_TRUE(note->isEnabled());
  EXPECT_TRUE(commands.Action(17)->isEnabled());  // "&User Tool..." runs in the score window
}

// A command the editing keys run shows its key in the menu as the user opens it (View > Zoom
// In, Zoom Out and Zoom... with Alt++, Alt+- and Alt+=).
TEST_F(MainFrameTest, MenuItemsShowTheKeysThatRunThem) {
  // Menus open on a shown frame.
  frame->show();
  // Menus open only on a frame that is shown on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  TScoreWindow* window = Open(Example("keys.kvttxt"));
  ASSERT_NE(window, nullptr);
  frame->Client().setActiveSubWindow(window);
  // Only the first edit-menu binding of each command is kept, so the key listed first is the one
  // named in messages.
  std::map<int32_t, std::string> keyOf;
  for (const TKeyBinding& binding : EditKeyBindings())
    if (binding.table == TKeyTable::kEditMenu && !keyOf.contains(binding.id))
      keyOf[binding.id] = binding.keys;
  std::ostringstream missing;
  int shown = 0;
  for (QAction* title : frame->menuBar()->actions()) {
    if (title->menu() == nullptr) continue;
    // Making the title active opens its menu; a menu that never shows is skipped.
    frame->menuBar()->setActiveAction(title);
    if (!QTest::qWaitForWindowExposed(title->menu())) continue;
    for (QAction* item : title->menu()->actions()) {
      const int32_t id = app.Commands().ActionId(item);
      // Only visible items that run a command with an edit-menu key are checked.
      if (id == 0 || !keyOf.contains(id) || !item->isVisible()) continue;
      ++shown;
      // A key shows in a menu item's text after a tab.
      if (!item->text().contains(QLatin1Char('\t')))
        missing << item->text().toStdString() << " (" << keyOf[id] << ") ";
    }
    title->menu()->close();
  }
  frame->hide();
  // More than 20 checked items, so the test cannot pass by finding nothing to check.
  EXPECT_GT(shown, 20);
  EXPECT_EQ(missing.str(), "");
}

// Score Review has its place in the Staff menu beside the other staff dialogs, not only its key.
TEST_F(MainFrameTest, StaffMenuOffersScoreReview) {
  bool listed = false;
  for (const TEditMenu& menu : EditMenus())
    for (const TEditMenuRow& row : menu.rows)
      if (row.id == 15) listed = std::string_view(menu.title) == "&Staff";
  EXPECT_TRUE(listed);
  TCommandTable& commands = app.Commands();
  QAction* review = commands.Action(15);
  ASSERT_NE(review, nullptr);
  EXPECT_EQ(review->text(), "Score &Review...\tR");
  TScoreWindow* window = Open(Example("menus.kvttxt"));
  ASSERT_NE(window, nullptr);
  frame->Client().setActiveSubWindow(window);
  commands.Refresh();
  EXPECT_TRUE(review->isEnabled());
}

// The View menu's settings: each flips its option, keeps it in the settings and lays every
// window out again; the edges switch is off in viewer mode, layering only with layered staves.
TEST_F(MainFrameTest, ViewSettingsToggleTheirOptionsAndReformatEveryWindow) {
  TCommandTable& commands = app.Commands();
  auto state = [&](int32_t id) {
    // An enabler left unset counts as disabled, and an unset check as -1, so a command nobody
    // answers for shows as (false, -1).
    TCommandEnabler enabler(id);
    commands.Enable(enabler);
    return std::make_pair(enabler.enabled.value_or(false), enabler.check.value_or(-1));
  };
  TScoreWindow* window = Open(Example("view.kvttxt"));
  ASSERT_NE(window, nullptr);
  frame->Client().setActiveSubWindow(window);
  window->show();

  EXPECT_EQ(state(58), std::make_pair(true, kChecked));
  // Command 58 turns the label panel off: the option is 0, the window's panel is hidden, and the
  // settings written out hold 0 as well.
  ASSERT_TRUE(commands.Execute(58));
  EXPECT_EQ(app.Options().Get(kOptShowLabelPanel), 0);
  EXPECT_EQ(state(58), std::make_pair(true, kUnchecked));
  EXPECT_FALSE(window->LabelsPane()->isVisibleTo(window)) << "the window laid out again";
  TAppOptions stored;
  stored.Load(app.Settings());
  EXPECT_EQ(stored.Get(kOptShowLabelPanel), 0);
  ASSERT_TRUE(commands.Execute(58));
  EXPECT_TRUE(window->LabelsPane()->isVisibleTo(window));

  // Command 60 flips the crosshair in the editing options, on and then off again.
  ASSERT_TRUE(commands.Execute(60));
  EXPECT_TRUE(frame->Host().EditHost().Options().showCrosshair);
  ASSERT_TRUE(commands.Execute(60));
  EXPECT_FALSE(frame->Host().EditHost().Options().showCrosshair);

  EXPECT_TRUE(state(61).first);
  // Command 61 is disabled while the view is in viewer mode.
  window->View()->ToggleViewerMode();
  EXPECT_FALSE(state(61).first);
  window->View()->ToggleViewerMode();

  TMusicScore& score = window->Document().Score();
  // Command 52 is enabled only when the first staff is layered with the next one, which needs at
  // least two staves.
  const bool layered = score.GetStaffCount() > 1 && score.GetStaff(0)->GetLayerWithNext();
  EXPECT_EQ(state(52).first, layered);
  if (!layered && score.GetStaffCount() > 1) {
    // The flag is set only for the check and cleared again, so the example's score stays as it was
    // loaded.
    score.GetStaff(0)->SetLayerWithNext(true);
    EXPECT_TRUE(state(52).first);
    score.GetStaff(0)->SetLayerWithNext(false);
  }
  window->Document().MarkSaved();
}

TEST_F(MainFrameTest, LowMemoryWarnsWhileTheFrameIsActiveUntilTheUserDeclines) {
  int64_t available = 500;
  // The probe reports 1000 total with available as set below, so the test decides when memory runs
  // low.
  frame->LowMemoryWarning().SetProbe([&available] {
    return std::optional<TMemoryStatus>(TMemoryStatus{1000, available});
  });
  frame->show();
  frame->activateWindow();
  QApplication::processEvents();
  // The warning only comes up while the frame is the active window.
  ASSERT_EQ(QApplication::activeWindow(), frame);
  // 500 of 1000 available: no box.
  frame->OnTimer1();
  EXPECT_TRUE(boxes.boxes.empty()) << "memory enough";
  available = 10;
  // 10 of 1000 is critically low: the warning comes up, and Yes keeps it on for the next tick.
  boxes.Answer(IDYES);
  frame->OnTimer1();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "System Memory Critical");
  EXPECT_TRUE(boxes.boxes[0].text.startsWith("Warning: System memory is critically low."));
  EXPECT_EQ(boxes.boxes[0].type, MB_YESNO | MB_ICONEXCLAMATION);
  boxes.Answer(IDNO);
  // This tick shows the warning again and No turns it off, so the tick after it shows nothing.
  frame->OnTimer1();
  ASSERT_EQ(boxes.boxes.size(), 2u);
  frame->OnTimer1();
  EXPECT_EQ(boxes.boxes.size(), 2u) << "No turns the warning off";
  EXPECT_FALSE(frame->LowMemoryWarning().IsOn());
  // The probe captures a local by reference, so it is cleared before that local goes out of scope.
  frame->LowMemoryWarning().SetProbe({});
}

// After the update that changed how folders are kept, the start offers to review them; Yes
// opens the options on the Folders page.
TEST_F(MainFrameTest, TheStartAfterTheFolderUpdateOffersTheFolders) {
  // Settings last written by 2.51.0 make the next start offer to review the folders.
  app.Settings().WriteProfileString(nullptr, "Version", "2.51.0");
  int32_t shownPage = 0;
  // When the options dialog comes up modal, the callback notes the id of the page it shows (-1 if
  // that page is no property page) and cancels it.
  test::WhenModal<TOptionsDialog>([&shownPage](TOptionsDialog& dialog) {
    auto* page = dynamic_cast<TKVTPropertyPage*>(dialog.GetCurrentPage());
    shownPage = page != nullptr ? page->ResourceId() : -1;
    dialog.PressCancel();
  });
  boxes.Answer(IDYES);
  frame->PostCreate({});
  ASSERT_FALSE(boxes.boxes.empty());
  EXPECT_EQ(boxes.boxes[0].caption, "Folder Locations");
  EXPECT_TRUE(boxes.boxes[0].text.endsWith("Would you like to review them now?"));
  EXPECT_EQ(shownPage, TFoldersOptionsDlg::kPageId);

  // With 2.75.0 in the settings the offer is not made again.
  app.Settings().WriteProfileString(nullptr, "Version", "2.75.0");
  boxes.boxes.clear();
  frame->PostCreate({});
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MainFrameTest, CommandLineOpensPathsAndLogsExperimentation) {
  const std::string a = Example("cmd.kvttxt");
  app.ErrorLog().Clear();
  // The play switch and the missing path open nothing; the experimentation switch turns the
  // feature on and writes the last line of the error log.
  frame->PostCreate({"/play", a, "/EnableExperimentation", "/no/such/file.kvt"});
  EXPECT_EQ(OpenPaths({a}), std::vector<std::string>{a});
  EXPECT_TRUE(app.IsExperimentationEnabled());
  ASSERT_FALSE(app.ErrorLog().Snapshot().lines.empty());
  EXPECT_EQ(app.ErrorLog().Snapshot().lines.back(),
            "Experimental features have been enabled for all non-experimental files.");
  // Timer 1 stays at the idle interval after the start.
  EXPECT_EQ(frame->Timer1Interval(), kIdleTimerMs);
  // The shared application is put back as it was for the tests that follow.
  app.SetExperimentation(false);
  app.ErrorLog().Clear();
}

}  // namespace
}  // namespace kvt
