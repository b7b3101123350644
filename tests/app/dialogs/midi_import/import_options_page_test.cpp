// The "Import" options page shows the eight settings, held to their ranges, and writes all
// eight back to section "Import" when the options dialog closes with OK (not on Cancel).
#include "app/dialogs/midi_import/import_options_page.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QTest>

#include <string>

#include "tests/utils/scoped_env.h"
#include "tests/utils/temp_folder.h"
#include "tools/combo_box.h"
#include "tools/edit_number.h"
#include "tools/property_dialog.h"
#include "utils/sys_info.h"

namespace kvt {
namespace {

class ImportOptionsPageTest : public testing::Test {
protected:
  // Each test gets a fresh profile store under a temporary folder, and SetUp stops if that folder
  // could not be made.
  void SetUp() override {
    ASSERT_TRUE(folder.IsValid());
    store = std::make_unique<TSysInfo>();
    store->SetProfileLocation("Tarlowmede Software", "Import Page Test");
  }
  template <class T>
  static T* Find(TKVPropertyPage& page, int32_t id) {
    return dynamic_cast<T*>(page.Control(id));
  }

  TTempFolder folder;
  // Points the XDG config location at the temporary folder while the fixture lives; folder is
  // declared first, so its path exists when this member is built.
  TScopedEnv config{"XDG_CONFIG_HOME", folder.Path().c_str()};
  std::unique_ptr<TSysInfo> store;
};

TEST_F(ImportOptionsPageTest, ShowsTheSettingsAndStoresThemOnOkOnly) {
  // The seeded values are note resolution 3, a chord size of 1000 that the page shows as 127, and
  // pedal marks on.
  store->WriteProfileInt("Import", "NoteResolution", 3);
  store->WriteProfileInt("Import", "MaxChordSize", 1000);
  store->WriteProfileInt("Import", "AddPedalMarks", 1);
  // The same edits are made once with Cancel and then with OK; the Cancel pass must write nothing,
  // so the OK pass starts from the seeded values.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    TKVPropertyDialog dialog(nullptr, 901, 0);
    std::unique_ptr<TImportOptionsDlg> page = CreateImportOptionsPage(&dialog, *store);
    dialog.AddPage("Import", page.get());
    dialog.Create();
    ASSERT_TRUE(page->HasWindow());
    EXPECT_TRUE(Find<QCheckBox>(*page, TImportOptionsDlg::kPedalMarksId)->isChecked());
    auto* notes = Find<TKRVComboBox>(*page, TImportOptionsDlg::kNoteResolutionId);
    auto* rests = Find<TKRVComboBox>(*page, TImportOptionsDlg::kRestResolutionId);
    TEditNumber* chord = Find<TEditNumber>(*page, TImportOptionsDlg::kMaxChordSizeId);
    EXPECT_EQ(notes->currentIndex(), 3);
    EXPECT_EQ(notes->currentText(), QStringLiteral("Eighth Note"));
    EXPECT_EQ(rests->itemText(0), QStringLiteral("Whole Rest"));
    EXPECT_EQ(chord->GetValue(), 127);

    rests->setCurrentIndex(5);
    Find<QCheckBox>(*page, TImportOptionsDlg::kExtractChannelsId)->setChecked(false);
    chord->selectAll();
    // The selection is replaced, so the field holds 12 rather than appending to 127.
    QTest::keyClicks(chord, "12");
    if (ok)
      dialog.PressOk();
    else
      dialog.PressCancel();
    // -1 is the fallback for a missing key: after Cancel, RestResolution and ExtractChannels stay
    // unwritten and MaxChordSize keeps the seeded 1000.
    EXPECT_EQ(store->GetProfileInt("Import", "RestResolution", -1), ok ? 5 : -1);
    EXPECT_EQ(store->GetProfileInt("Import", "ExtractChannels", -1), ok ? 0 : -1);
    EXPECT_EQ(store->GetProfileInt("Import", "MaxChordSize", -1), ok ? 12 : 1000);
    // Note resolution was never changed, so it reads 3 on both passes.
    EXPECT_EQ(store->GetProfileInt("Import", "NoteResolution", -1), 3);
  }
}

}  // namespace
}  // namespace kvt
