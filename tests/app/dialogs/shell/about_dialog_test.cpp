// The About box: its texts, the script host's figures only in the statistics form, the focus
// on OK.
#include "app/dialogs/shell/about_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "tests/tools/when_modal.h"
#include "tools/message_box_service.h"

namespace kvt {
namespace {

QString AboutText(const TAboutDlg& dialog, int32_t id) {
  auto* label = qobject_cast<QLabel*>(dialog.Control(id));
  return label != nullptr ? label->text() : QString();
}

TEST(AboutDialogTest, ShowsNameVersionAndTheHostsFiguresWithTheFocusOnOk) {
  TScriptHostFigures figures;
  figures.memoryKB = 1234;
  figures.churnRate = 2.0 / 3.0;
  figures.errorCount = 7;
  QString caption, name, version, statistics;
  bool okHasFocus = false;
  test::WhenModal<TAboutDlg>([&](TAboutDlg& dialog) {
    caption = dialog.windowTitle();
    name = AboutText(dialog, TAboutDlg::kNameId);
    version = AboutText(dialog, TAboutDlg::kVersionId);
    statistics = AboutText(dialog, TAboutDlg::kStatisticsId);
    okHasFocus = dialog.focusWidget() == dialog.Control(IDOK);
    static_cast<QPushButton*>(dialog.Control(IDOK))->click();
  });
  ShowAboutBox(nullptr, figures);
  EXPECT_EQ(caption, "Tarlowmede Razadove");
  EXPECT_EQ(name, "Tarlowmede Razadove");
  EXPECT_EQ(version, "Version 2.75");
  EXPECT_EQ(statistics, "Memory Use:\t1234KB\nChurn Rate:\t0.6667\nError Count:\t7");
  EXPECT_TRUE(okHasFocus);
}

// The box is wide enough for its whole caption in a bold title face, with room beside it for
// the window's icon and buttons.
TEST(AboutDialogTest, IsWideEnoughForItsCaption) {
  TAboutDlg dialog(nullptr, kAboutDlgId, TScriptHostFigures{});
  dialog.show();
  QFont bold = dialog.font();
  bold.setBold(true);
  EXPECT_GE(dialog.width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 100);
}

TEST(AboutDialogTest, OtherFormsLeaveTheStatisticsOut) {
  TAboutDlg dialog(nullptr, 529, TScriptHostFigures{});
  EXPECT_EQ(dialog.Control(TAboutDlg::kStatisticsId), nullptr);
  EXPECT_EQ(AboutText(dialog, TAboutDlg::kVersionId), "Version 2.75");
}

TEST(AboutDialogTest, StatisticsUseFourSignificantDigits) {
  EXPECT_EQ(ScriptHostFiguresText({0, 0, 0}), "Memory Use:\t0KB\nChurn Rate:\t0\nError Count:\t0");
  EXPECT_EQ(ScriptHostFiguresText({64, 12345.6, 1}),
            "Memory Use:\t64KB\nChurn Rate:\t1.235e+04\nError Count:\t1");
}

}  // namespace
}  // namespace kvt
