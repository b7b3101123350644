// "Staff Line Thickness Override": the field shows the thickness, OK hands back a thickness of
// 0 to 3000 microns, anything beyond is refused with the field's range, Cancel changes nothing.

#include "app/dialogs/options/staff_line_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "tests/tools/recording_message_box.h"
#include "tests/tools/when_modal.h"
#include "tools/edit_number.h"
#include "tools/message_box_service.h"

namespace kvt {
namespace {

TEditNumber* ThicknessField(TStaffLineDlg& dialog) {
  return static_cast<TEditNumber*>(dialog.Control(TStaffLineDlg::kMicronsId));
}

TEST(StaffLineDialogTest, OkHandsBackTheThicknessWithinItsRange) {
  test::TRecordingMessageBoxService boxes;
  int32_t microns = 250;
  bool stayedOpen = false;
  test::WhenModal<TStaffLineDlg>([&stayedOpen](TStaffLineDlg& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Staff Line Thickness Override (Experimental)");
    TEditNumber* field = ThicknessField(dialog);
    EXPECT_EQ(field->text(), "250");
    field->findChild<QLineEdit*>()->setText(QStringLiteral("3001"));
    dialog.accept();
    stayedOpen = dialog.isVisible();
    field->SetValue(1000);
    dialog.accept();
  });
  ASSERT_TRUE(EditStaffLineThickness(nullptr, microns));
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Enter a whole number from 0 to 3000.");
  EXPECT_EQ(microns, 1000);

  test::WhenModal<TStaffLineDlg>([](TStaffLineDlg& dialog) {
    ThicknessField(dialog)->SetValue(0);
    dialog.reject();
  });
  EXPECT_FALSE(EditStaffLineThickness(nullptr, microns));
  EXPECT_EQ(microns, 1000);
}

}  // namespace
}  // namespace kvt
