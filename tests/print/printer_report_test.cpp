#include "print/printer_report.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <map>

#include "notation/staff/music_score.h"
#include "print/printer_device.h"

namespace kvt {
namespace {

// The PDF printer on A4 (Qt measures it as 595 x 842 points) portrait at its 600 dpi, printable to
// the edges, with margins of 1 inch on top, 0.5 at the sides and 0.75 below: every row, in
// order, with the values Qt's printer gives and "n/a" where it gives none.
TEST(PrinterReportTest, ListsThePdfPrintersRowsWithNaWhereQtGivesNothing) {
  TPrinterDevice device(QString(), QStringLiteral("/tmp/out.pdf"));
  device.Printer().setPageSize(QPageSize(QPageSize::A4));
  const std::vector<TPrinterReportRow> expected = {
      {"Printer Device", ""},
      {"  Name", "PDF"},
      {"  Driver", "n/a"},
      {"  Output", "/tmp/out.pdf"},
      {"  DevMode", "Yes"},
      {"Dev Mode Data", ""},
      {"  dmDeviceName", "PDF"},
      {"  dmSpecVersion", "n/a"},
      {"  dmDriverVersion", "n/a"},
      {"  dmSize", "n/a"},
      {"  dmDriverExtra", "n/a"},
      {"  dmFields", "n/a"},
      {"  dmOrientation", "1"},
      {"  dmPaperSize", "9"},
      {"  dmPaperLength", "2970"},
      {"  dmPaperWidth", "2100"},
      {"  dmScale", "n/a"},
      {"  dmCopies", "1"},
      {"  dmDefaultSource", "n/a"},
      {"  dmPrintQuality", "600"},
      {"  dmColor", "2"},
      {"  dmDuplex", "1"},
      {"  dmYResolution", "600"},
      {"  dmTTOption", "n/a"},
      {"Printed Page Sizes", ""},
      {"  Physical Size", "(4958,7017)"},
      {"  Printable Area", "(4958,7017)"},
      {"  Area Inside Margins", "(4358,5967)"},
      {"  Logical Pixels", "(600,600)"},
      {"Printed Page Positions", ""},
      {"  Print Offset", "(0,0)"},
      {"  Top Corner", "(300,600)"},
  };
  const std::vector<TPrinterReportRow> rows = PrinterReport(device, {1.0f, 0.5f, 0.5f, 0.75f});
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].first, expected[i].first) << i;
    EXPECT_EQ(rows[i].second, expected[i].second) << rows[i].first.toStdString();
  }
}

// Landscape swaps the paper's pixel size but not its stored length and width.
TEST(PrinterReportTest, LandscapeSwapsThePhysicalSize) {
  TPrinterDevice device{QString(), QString()};
  device.Printer().setPageSize(QPageSize(QPageSize::A4));
  device.Printer().setPageOrientation(QPageLayout::Landscape);
  const std::vector<TPrinterReportRow> rows = PrinterReport(device, TPageMargins());
  const auto value = [&](const char* label) {
    for (const TPrinterReportRow& row : rows)
      if (row.first == QLatin1String(label)) return row.second;
    return QStringLiteral("missing");
  };
  EXPECT_EQ(value("  dmOrientation"), "2");
  EXPECT_EQ(value("  Physical Size"), "(7017,4958)");
  EXPECT_EQ(value("  dmPaperLength"), "2970");
  EXPECT_EQ(value("  Output"), "n/a");
  EXPECT_EQ(value("  Area Inside Margins"), "(6417,4358)") << "half an inch each side";
}

// The clipboard text: a line a row, a tab before the information, headings alone.
TEST(PrinterReportTest, TextHasALineARow) {
  EXPECT_EQ(PrinterReportText({{"Printer Device", ""}, {"  Name", "PDF"}}),
            "Printer Device\n  Name\tPDF\n");
}

// The paper size is the number a device mode gives that paper, with the paper's dimensions.
TEST(PrinterReportTest, PaperSizeIsTheDeviceModesNumberOfThePaper) {
  struct TCase {
    QPageSize::PageSizeId paper;
    const char* number;
    const char* length;
    const char* width;
  };
  for (const TCase& c :
       {TCase{QPageSize::A4, "9", "2970", "2100"}, TCase{QPageSize::Letter, "1", "2794", "2159"},
        TCase{QPageSize::Legal, "5", "3556", "2159"}, TCase{QPageSize::A3, "8", "4200", "2970"}}) {
    TPrinterDevice device{QString(), QString()};
    device.Printer().setPageSize(QPageSize(c.paper));
    std::map<QString, QString> values;
    for (const TPrinterReportRow& row : PrinterReport(device, TPageMargins())) values[row.first] = row.second;
    EXPECT_EQ(values["  dmPaperSize"], c.number) << c.number;
    EXPECT_EQ(values["  dmPaperLength"], c.length) << c.number;
    EXPECT_EQ(values["  dmPaperWidth"], c.width) << c.number;
  }
}

}  // namespace
}  // namespace kvt
