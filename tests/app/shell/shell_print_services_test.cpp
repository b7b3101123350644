// The print preview's place in the "Placement" settings: the frame's record format both ways,
// a record that does not parse is no place; the page-picture folder kept for the run, and the
// program's save dialog asked for a picture file.

#include "app/shell/shell_print_services.h"

#include <gtest/gtest.h>

#include "app/dialogs/base/file_dialogs.h"
#include "app/shell/tarlowmede_app.h"
#include "app/shell/window_placement_setting.h"
#include "tests/tools/when_modal.h"
#include "tests/utils/temp_folder.h"
#include "utils/sys_info.h"

namespace kvt {
namespace {

// Save writes the placement under kPlacementSection with the name given as key, and the raw string
// is read straight from the settings, so the record format itself is pinned and not only the round
// trip.
TEST(SettingsPlacementStoreTest, StoresThePreviewAsAPlacementRecord) {
  TSysInfo& settings = TTarlowmedeApp::Running()->Settings();
  TSettingsPlacementStore store(settings);
  struct Case {
    TWindowPlacement placement;
    const char* record;
  };
  // The second field is 1 when not maximized and 3 when maximized; the rectangle is written as its
  // two corner points as given, negatives included.
  const Case cases[] = {
      {{QRect(QPoint(10, 20), QPoint(509, 419)), false}, "0:1:(10,20)(509,419)"},
      {{QRect(QPoint(-5, 0), QPoint(99, 50)), true}, "0:3:(-5,0)(99,50)"},
  };
  for (const Case& c : cases) {
    store.Save("PreviewTest", c.placement);
    EXPECT_EQ(settings.GetProfileString(kPlacementSection, "PreviewTest", ""), c.record);
    TWindowPlacement loaded;
    ASSERT_TRUE(store.Load("PreviewTest", loaded)) << c.record;
    EXPECT_EQ(loaded.normal, c.placement.normal);
    EXPECT_EQ(loaded.maximized, c.placement.maximized);
  }
}

TEST(SettingsPlacementStoreTest, AnUnreadableRecordIsNoPlace) {
  TSysInfo& settings = TTarlowmedeApp::Running()->Settings();
  TSettingsPlacementStore store(settings);
  TWindowPlacement loaded;
  // Each bad record goes into the settings directly, bypassing Save, so Load alone must refuse it:
  // empty, a corner short, no format at all, and letters for numbers.
  for (const char* record : {"", "0:3:(10,20)(810)", "garbage text here", "0:1:(a,b)(c,d)"}) {
    ASSERT_TRUE(settings.WriteProfileString(kPlacementSection, "PreviewBad", record));
    EXPECT_FALSE(store.Load("PreviewBad", loaded)) << record;
  }
  // A key that was never written is refused too.
  EXPECT_FALSE(store.Load("NeverStored", loaded));
}

TEST(ShellPrintShellTest, RemembersThePictureFolderForTheRun) {
  // The shell is made without a main window, which MainWindow then reports as null.
  TShellPrintShell shell(nullptr);
  EXPECT_EQ(shell.MainWindow(), nullptr);
  EXPECT_EQ(shell.FileDialogFolder(0), "");
  // Only the folder of the chosen file is kept: "/home/me/pictures/page1.svg" gives
  // "/home/me/pictures".
  shell.RememberFileDialogFolder(0, "/home/me/pictures/page1.svg");
  EXPECT_EQ(shell.FileDialogFolder(0), "/home/me/pictures");
  shell.RememberFileDialogFolder(1, "/elsewhere/x.svg");  // only page pictures are kept
  EXPECT_EQ(shell.FileDialogFolder(0), "/home/me/pictures");
  EXPECT_EQ(shell.FileDialogFolder(1), "");
}

TEST(ShellPrintShellTest, AsksForAPictureFileWithTheProgramsSaveDialog) {
  TTempFolder folder;
  ASSERT_TRUE(folder.IsValid());
  TShellPrintShell shell(nullptr);
  // The pipe-separated filter pair becomes the dialog's "SVG Files (*.svg)", and the extension
  // "svg" is added to the typed name "picture" to give picture.svg in the start folder.
  const TPrintSaveRequest request{"Export Graphic File", "SVG Files|*.svg|", "svg", folder.Path()};
  QString title, start;
  QStringList types;
  // The handler must be set before RunSaveDialog, since it runs once the dialog is shown modal.
  test::WhenModal<TKVFileSaveDialog>([&](TKVFileSaveDialog& dialog) {
    title = dialog.windowTitle();
    types = dialog.nameFilters();
    start = dialog.directory().absolutePath();
    dialog.SetNameBoxText(QStringLiteral("picture"));
    static_cast<QDialog&>(dialog).accept();
  });
  std::string path;
  ASSERT_TRUE(shell.RunSaveDialog(nullptr, request, path));
  EXPECT_EQ(title, "Export Graphic File");
  EXPECT_EQ(types, QStringList{"SVG Files (*.svg)"});
  EXPECT_EQ(start, QString::fromStdString(folder.Path()));
  EXPECT_EQ(path, folder / "picture.svg");

  // A cancelled dialog makes RunSaveDialog return false and leaves the path as the caller had it.
  test::WhenModal<TKVFileSaveDialog>(
      [](TKVFileSaveDialog& dialog) { static_cast<QDialog&>(dialog).reject(); });
  std::string untouched = "kept";
  EXPECT_FALSE(shell.RunSaveDialog(nullptr, request, untouched));
  EXPECT_EQ(untouched, "kept");
}

}  // namespace
}  // namespace kvt
