// The program's file dialogs on the open/save data: set up from it, the type chosen and the
// path written back only after OK, and the open dialog's name following the type chosen.
#include "app/dialogs/base/file_dialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "tests/tools/when_modal.h"
#include "tests/utils/temp_folder.h"

namespace kvt {
namespace {

// Pairs of description and patterns separated by bars, with a trailing bar; patterns within a type
// are split by semicolons.
constexpr const char* kScoreTypes =
    "KVT Files|*.kvt;*.kvttxt|Midi Files|*.mid;*.rmi;*.kar|All Files|*.*|";

class FileDialogsTest : public testing::Test {
protected:
  // Every test starts from these three types, the temporary folder and "kvt" as default extension.
  void SetUp() override {
    ASSERT_TRUE(folder.IsValid());
    data.filter = kScoreTypes;
    data.initialFolder = folder.Path();
    data.defaultExtension = "kvt";
  }

  // Chooses the type at index as the user does, by the keyboard on the type box.
  static void ChooseType(TKVFileDialog& dialog, int index) {
    // Steps with Up and Down keys instead of setting the index, so the dialog sees the change the
    // way a user makes it.
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    while (types->currentIndex() < index) QTest::keyClick(types, Qt::Key_Down);
    while (types->currentIndex() > index) QTest::keyClick(types, Qt::Key_Up);
  }

  TTempFolder folder;
  TOpenSaveData data;
};

TEST_F(FileDialogsTest, OpenStartsOnTheRememberedTypeAndGivesBackTheTypeChosen) {
  TTempFolder::WriteFile(folder / "song.mid", "MThd");
  // filterIndex counts types from 1, so 3 is "All Files"; choosing combo index 1 (Midi) below
  // comes back as filterIndex 2.
  data.filterIndex = 3;
  QStringList shownTypes;
  QString startType;
  // WhenModal runs the lambda once the open dialog is shown modally, since RunFileOpenDialog does
  // not return until it closes.
  test::WhenModal<TKVFileOpenDialog>([&](TKVFileOpenDialog& dialog) {
    shownTypes = dialog.nameFilters();
    startType = dialog.selectedNameFilter();
    ChooseType(dialog, 1);
    dialog.SetNameBoxText(QStringLiteral("song.mid"));
    static_cast<QDialog&>(dialog).accept();
  });
  ASSERT_TRUE(RunFileOpenDialog(nullptr, data));
  // Each type is shown as its description with the patterns in parentheses, the semicolons turned
  // into spaces.
  EXPECT_EQ(shownTypes, QStringList({"KVT Files (*.kvt *.kvttxt)", "Midi Files (*.mid *.rmi *.kar)",
                                     "All Files (*.*)"}));
  EXPECT_EQ(startType, "All Files (*.*)");
  // The typed name is joined to the initial folder.
  EXPECT_EQ(data.fileName, folder / "song.mid");
  EXPECT_EQ(data.filterIndex, 2);
}

TEST_F(FileDialogsTest, CancelLeavesTheDataAsItWas) {
  const TOpenSaveData before = data;
  test::WhenModal<TKVFileOpenDialog>([&](TKVFileOpenDialog& dialog) {
    ChooseType(dialog, 1);
    dialog.SetNameBoxText(QStringLiteral("song.mid"));
    static_cast<QDialog&>(dialog).reject();
  });
  EXPECT_FALSE(RunFileOpenDialog(nullptr, data));
  // The whole struct is compared, so neither the type chosen nor the name typed may be written
  // back on reject.
  EXPECT_EQ(data, before);
}

TEST_F(FileDialogsTest, ChoosingATypePutsItsExtensionOnTheNameTyped) {
  TKVFileOpenDialog dialog(nullptr, data);
  dialog.show();
  dialog.SetNameBoxText(QStringLiteral("song.kvt"));
  ChooseType(dialog, 1);  // Midi Files
  EXPECT_EQ(dialog.NameBoxText(), "song.mid");
  EXPECT_EQ(dialog.defaultSuffix(), "mid");
  // A "*.*" type has no single extension, so the name and suffix keep the Midi values.
  ChooseType(dialog, 2);  // "*.*" changes neither
  EXPECT_EQ(dialog.NameBoxText(), "song.mid");
  EXPECT_EQ(dialog.defaultSuffix(), "mid");
  dialog.SetNameBoxText(QStringLiteral("song"));
  // Only an extension already typed is replaced; "song" stays bare while the default suffix moves
  // to kvt.
  ChooseType(dialog, 0);  // a name without an extension keeps none
  EXPECT_EQ(dialog.NameBoxText(), "song");
  EXPECT_EQ(dialog.defaultSuffix(), "kvt");
}

TEST_F(FileDialogsTest, SaveAddsTheDefaultExtensionAndGivesBackTheType) {
  data.filter = "KVT Files|*.kvt|KVT Text Files|*.kvttxt|";
  // Type 2 is "KVT Text Files"; the name box starts from data.fileName, so "Untitled" is shown.
  data.filterIndex = 2;
  data.defaultExtension = "kvttxt";
  data.fileName = "Untitled";
  QString shownName;
  test::WhenModal<TKVFileSaveDialog>([&](TKVFileSaveDialog& dialog) {
    shownName = dialog.NameBoxText();
    dialog.SetNameBoxText(QStringLiteral("tune"));
    static_cast<QDialog&>(dialog).accept();
  });
  ASSERT_TRUE(RunFileSaveDialog(nullptr, data));
  EXPECT_EQ(shownName, "Untitled");
  // "tune" gets the default extension kvttxt and the initial folder; filterIndex 2 is given back
  // unchanged.
  EXPECT_EQ(data.fileName, folder / "tune.kvttxt");
  EXPECT_EQ(data.filterIndex, 2);
}

}  // namespace
}  // namespace kvt
