// The page setup's printing on the program's printer, on a machine without a print system.

#include "app/shell/shell_page_setup_printing.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/shell/user_object_scripts.h"
#include "draw/staff_color_handles.h"
#include "notation/services/long_task_cancel.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "platform/fontconfig_font_catalog.h"
#include "platform/music_font_loader.h"
#include "print/kv_printer.h"
#include "print/printer_device.h"
#include "print/printer_pages.h"
#include "scripting/user_object_script_host.h"
#include "tests/notation/realistic_score.h"
#include "tests/notation/staff_builder.h"
#include "utils/alert_log.h"
#include "utils/ini_file_io.h"
#include "utils/ini_profile.h"

namespace kvt {
namespace {

class TNoPrintSystem final : public TPrinterCatalog {
public:
  QStringList PrinterNames() override { return {}; }
  QString DefaultPrinterName() override { return {}; }
};

class TSetupCountCancel final : public TLongTaskCancel {
public:
  bool CheckCancel() override { return cancel; }
  bool cancel = false;
};

std::unique_ptr<TMusicScore> SetupPrintingScore() {
  auto score = std::make_unique<TMusicScore>();
  for (int s = 0; s < 4; ++s) {
    score->AddStaff(std::make_unique<TMusicStaff>());
    test::TStaffBuilder b(*score->GetStaff(score->GetLastIndex()));
    for (int bar = 0; bar < 120; ++bar) {
      for (int i = 0; i < 4; ++i) b.Note(i % 5);
      if (bar + 1 < 120) b.Bar();
    }
  }
  score->SetMargins({1.0f, 0.5f, 0.5f, 1.0f, false});
  score->SetPageNumbers(50000);  // beyond the dialog's field, as another program may write
  return score;
}

// The report and the count come from the PDF printer; a count with wider margins not yet
// applied finds more pages, and neither it nor a cancelled one leaves a trace in the score.
TEST(ShellPageSetupPrintingTest, WithoutAPrintSystemCountsOnThePdfPrinterAndKeepsTheScore) {
  ASSERT_TRUE(LoadMusicFont());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto profile = std::make_shared<TIniProfile>(dir.filePath("settings.ini").toStdString(),
                                               DefaultIniFileIo(), true);
  TNoPrintSystem catalog;
  TKVPrinter printer(TKey(profile, TKey::kCreate), &catalog);
  std::unique_ptr<TMusicScore> score = SetupPrintingScore();
  TStaffColorHandles colors;
  const TPageSetupForm before = TPageSetupForm::From(*score, kMarginInches);
  TShellPageSetupPrinting printing(printer, *score, colors, before, TPreviewServices{});

  bool named = false;
  QString corner;
  TPageSetupForm inset = before;
  inset.margins.inches[0] = 2.0;  // top
  for (const auto& [label, information] : printing.Report(inset)) {
    if (label == "  Name") named = information == "PDF";
    if (label == "  Top Corner") corner = information;
  }
  EXPECT_TRUE(named);
  // The form's margins, not yet the score's, set the corner the layout starts from.
  EXPECT_TRUE(
      corner.endsWith(QStringLiteral(",%1)").arg(2 * printer.CreatePrintDC()->Paper().dpiY)))
      << corner.toStdString();
  EXPECT_EQ(score->GetMargins().top, 1.0f);

  TSetupCountCancel never;
  const std::optional<int> pages = printing.CountPages(before, never);
  ASSERT_TRUE(pages);
  ASSERT_GT(*pages, 0);

  TPageSetupForm wide = before;
  wide.margins.inches[0] = wide.margins.inches[3] = 4.0;
  wide.pageNumbering = true;
  wide.firstPage = 7;
  const std::optional<int> widePages = printing.CountPages(wide, never);
  ASSERT_TRUE(widePages);
  EXPECT_GT(*widePages, *pages);
  TSetupCountCancel at;
  at.cancel = true;
  EXPECT_EQ(printing.CountPages(wide, at), std::nullopt);

  EXPECT_EQ(score->GetMargins().top, 1.0f);
  EXPECT_EQ(score->GetMargins().bottom, 1.0f);
  EXPECT_EQ(score->GetPageNumbers(), 50000);
  EXPECT_EQ(printing.CountPages(before, never), pages);
}

// A realistic score of eight staves whose user objects the plug-ins draw: without the window's
// services Page Setup counted 14 pages where print makes 15.
TEST(ShellPageSetupPrintingTest, CountsThePagesPrintMakesWithTheWindowsUserObjects) {
  ASSERT_TRUE(LoadMusicFont());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto profile = std::make_shared<TIniProfile>(dir.filePath("settings.ini").toStdString(),
                                               DefaultIniFileIo(), true);
  TNoPrintSystem catalog;
  TKVPrinter printer(TKey(profile, TKey::kCreate), &catalog);
  TNullAlertLog log;
  TUserObjectScripts scripts(log, "", KVT_PLUGIN_DIR);
  TFontconfigFontCatalog fonts;
  TPreviewServices services;
  services.print.core.userObjectHost = &scripts.Host();
  services.print.core.fontCatalog = &fonts;
  std::unique_ptr<TMusicScore> score = MakeRealisticScore(8, 50, 1);
  TStaffColorHandles colors;
  const TPageSetupForm form = TPageSetupForm::From(*score, kMarginInches);
  TShellPageSetupPrinting printing(printer, *score, colors, form, services);

  std::unique_ptr<TPrinterDevice> device = printer.CreatePrintDC();
  ASSERT_TRUE(device);
  const int printed = LayOutPrinterPages(*device, *score, score->GetIncludeFlags(), colors, log,
                                         services.print.core)
                          ->CountPages();
  TSetupCountCancel never;
  EXPECT_EQ(printing.CountPages(form, never), std::optional<int>(printed));
}

}  // namespace
}  // namespace kvt
