// "Persistent Tools": the list shows the option's bits and OK hands back the choice.

#include "app/dialogs/options/persistent_tools_dialog.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "tests/tools/when_modal.h"
#include "tools/message_box_service.h"

namespace kvt {
namespace {

// Looks up the tool list by its control id.
QListWidget* ToolList(TPersistentToolsDlg& dialog) {
  return static_cast<QListWidget*>(dialog.Control(TPersistentToolsDlg::kListId));
}

TEST(PersistentToolsDialogTest, ListShowsTheBitsAndOkStoresTheChoice) {
  // 952 sets bits 3, 4, 5, 7, 8 and 9. Bit 12 belongs to no entry and must survive the edit.
  int32_t bits = 952 | (1 << 12);  // a bit no entry shows is kept
  test::WhenModal<TPersistentToolsDlg>([](TPersistentToolsDlg& dialog) {
    QListWidget* list = ToolList(dialog);
    for (int i = 0; i < list->count(); ++i)
      EXPECT_EQ(list->item(i)->isSelected(), ((952 >> i) & 1) != 0) << i;
    EXPECT_EQ(list->item(3)->text(), QStringLiteral("Color"));
    // None clears every row; only rows 0 and 6 are then selected.
    QTest::mouseClick(dialog.Control(TPersistentToolsDlg::kNoneId), Qt::LeftButton);
    list->item(0)->setSelected(true);
    list->item(6)->setSelected(true);
    dialog.accept();
  });
  ASSERT_TRUE(EditPersistentTools(nullptr, bits));
  // Rows 0 and 6, plus the unshown bit 12, which is kept.
  EXPECT_EQ(bits, (1 << 0) | (1 << 6) | (1 << 12));

  test::WhenModal<TPersistentToolsDlg>([](TPersistentToolsDlg& dialog) {
    QTest::mouseClick(dialog.Control(TPersistentToolsDlg::kAllId), Qt::LeftButton);
    // All is pressed and then Cancel, so `bits` must keep its value.
    dialog.reject();
  });
  EXPECT_FALSE(EditPersistentTools(nullptr, bits));
  EXPECT_EQ(bits, (1 << 0) | (1 << 6) | (1 << 12));
}

}  // namespace
}  // namespace kvt
