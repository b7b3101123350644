// Manage Objects (167, Ctrl+J) is the application's command: it opens with or without a score,
// listing the active score's types with their counts, else every loaded type; the object
// server of the settings decides whether it offers a synchronisation. "Add Object" opens it on
// the score's types after closing itself.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <filesystem>

#include "app/dialogs/user_objects/add_user_object_dialog.h"
#include "app/dialogs/user_objects/manage_objects_dialog.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_window.h"
#include "app/shell/file_services.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/tarlowmede_app.h"
#include "app/shell/user_object_scripts.h"
#include "notation/items/user_object.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "scripting/user_object_plugins.h"
#include "tests/app/shell/shell_test_env.h"
#include "tests/tools/recording_message_box.h"
#include "tests/tools/when_modal.h"
#include "tools/command_table.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;
using TRows = std::vector<std::vector<std::string>>;

// Command numbers as the command table and the score view take them: 167 is the command bound to
// Ctrl+J, and 166, run on a score view, opens the Add Object dialog.
constexpr int kCmdManageObjects = 167;
constexpr int kCmdInsertUserObject = 166;

// What one run of the Manage Objects window showed: each row as its cells in shown order (type,
// count, then a "Y" or "N" cell), and whether the synchronise control was visible.
struct TSeenWindow {
  TRows rows;
  bool synchOffered = false;
};

// Runs the command and notes what the window showed.
TSeenWindow RunManageObjects(TCommandTable& commands) {
  TSeenWindow seen;
  // The handler is registered before Execute because the dialog runs modally. Rejecting it inside
  // the handler ends the modal run, so Execute can return.
  test::WhenModal<TKVUserObjInfoDlg>([&seen](TKVUserObjInfoDlg& dialog) {
    seen.rows = dialog.ShownRows();
    // Synchronisation counts as offered only when the control with kSynchId is not hidden.
    seen.synchOffered = !dialog.Control(TKVUserObjInfoDlg::kSynchId)->isHidden();
    dialog.reject();
  });
  // EXPECT rather than ASSERT, so a failed Execute is recorded and whatever was seen is still
  // returned.
  EXPECT_TRUE(commands.Execute(kCmdManageObjects));
  return seen;
}

// A copy of the example score opened in a window, made the active one; null when it did not open.
TScoreWindow* OpenActiveScore(TTarlowmedeFrame& frame, const char* name) {
  // The example is copied into the shell test folder, overwriting any earlier copy, so edits made
  // through the window touch only the copy and each run starts from the same content.
  const fs::path path = fs::path(test::ShellTestFolder()) / name;
  fs::copy_file(fs::path(KVT_EXAMPLES_DIR) / "example.kvttxt", path,
                fs::copy_options::overwrite_existing);
  OpenFileByPath(frame, path.string(), kOpenDialog);
  TScoreWindow* window = frame.FindScoreWindow(path.string());
  // Activating the window makes its score the one that Manage Objects and Add Object work on.
  if (window != nullptr) frame.Client().setActiveSubWindow(window);
  return window;
}

TEST(ManageObjectsCommand, OpensOnTheLoadedTypesOrTheActiveScoresTypes) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame& frame = app.InitMainWindow();
  TCommandTable& commands = app.Commands();
  test::TRecordingMessageBoxService boxes;
  // Refresh brings the actions' enabled state up to date before isEnabled is read.
  commands.Refresh();
  QAction* action = commands.Action(kCmdManageObjects);
  EXPECT_TRUE(action->isEnabled()) << "no score needed";
  EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+J")));

  // With no score open, the expected rows are the loaded type names in their own order, each with
  // an empty count and "Y".
  std::vector<std::string> loaded = app.UserObjectScripts().Plugins().GetTypeNames();
  TSeenWindow seen = RunManageObjects(commands);
  ASSERT_EQ(seen.rows.size(), loaded.size());
  for (size_t i = 0; i < loaded.size(); ++i)
    EXPECT_EQ(seen.rows[i], (std::vector<std::string>{loaded[i], "", "Y"}));
  EXPECT_FALSE(seen.synchOffered) << "no object server is set by default";

  TScoreWindow* window = OpenActiveScore(frame, "manage_objects.kvttxt");
  ASSERT_NE(window, nullptr);
  TMusicStaff& staff = *window->Document().Score().GetStaff(0);
  // Three insertions at index 1 of the first staff, two of them the same type, give the expected
  // counts of 2 for Gadget and 1 for Marker.
  for (const char* type : {"Gadget", "Marker", "Gadget"})
    staff.InsertItem(std::make_unique<TKVTUserObject>(type), 1);

  TWebSettings web = app.Files().Web();
  // Any non-empty server name makes the synchronise control appear.
  web.objectServer = "objects.example";
  app.Files().SetWeb(web);
  seen = RunManageObjects(commands);
  // Sorted first because the test does not rely on the order in which score types are listed.
  std::sort(seen.rows.begin(), seen.rows.end());
  EXPECT_EQ(seen.rows, (TRows{{"Gadget", "2", "N"}, {"Marker", "1", "Y"}}));
  EXPECT_TRUE(seen.synchOffered);

  // The server is cleared again so later tests in the same application see the default settings.
  web.objectServer.clear();
  app.Files().SetWeb(web);
  // Marked saved so the window is deleted with no unsaved changes pending.
  window->Document().MarkSaved();
  delete window;
}

TEST(ManageObjectsCommand, AddObjectsButtonOpensItOnTheScoreOnceClosedAndInsertsNothing) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame& frame = app.InitMainWindow();
  test::TRecordingMessageBoxService boxes;
  TScoreWindow* window = OpenActiveScore(frame, "add_object_manage.kvttxt");
  ASSERT_NE(window, nullptr);
  TMusicStaff& staff = *window->Document().Score().GetStaff(0);
  staff.InsertItem(std::make_unique<TKVTUserObject>("Marker"), 1);
  const int items = staff.GetItemCount();

  // A QPointer becomes null once the dialog is destroyed, so the inner handler can tell whether
  // Add Object still exists.
  QPointer<TAddUserObjectDialog> addObject;
  // Starts true, so the expectation below also fails if the Manage Objects handler never runs.
  bool addObjectOpenWithManage = true;
  TSeenWindow seen;
  // The outer handler catches Add Object, registers the Manage Objects handler and then clicks the
  // manage button. The inner handler records whether Add Object was still open when Manage Objects
  // appeared.
  test::WhenModal<TAddUserObjectDialog>([&](TAddUserObjectDialog& dialog) {
    addObject = &dialog;
    test::WhenModal<TKVUserObjInfoDlg>([&](TKVUserObjInfoDlg& manage) {
      addObjectOpenWithManage = addObject != nullptr && addObject->isVisible();
      seen.rows = manage.ShownRows();
      manage.reject();
    });
    static_cast<QPushButton*>(dialog.Control(TAddUserObjectDialog::kManageObjectsId))->click();
  });
  window->View()->ExecuteCommand(kCmdInsertUserObject);
  EXPECT_EQ(seen.rows, (TRows{{"Marker", "1", "Y"}}));
  EXPECT_FALSE(addObjectOpenWithManage);
  // Leaving through the manage button must insert no item and show no message box.
  EXPECT_EQ(staff.GetItemCount(), items);
  EXPECT_TRUE(boxes.boxes.empty());

  window->Document().MarkSaved();
  delete window;
}

}  // namespace
}  // namespace kvt
