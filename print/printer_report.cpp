/*
 * Builds the printer report rows from a device's QPrinter and page layout, and flattens them into
 * tab-separated text. Values the printer object has no counterpart for read "n/a"; the rest come
 * from the layout's paper size in millimetres, the printer's resolution, and the page rectangle
 * the print layout computes for the margins, so the report shows the same inside area that
 * printing uses.
 */
#include "print/printer_report.h"

#include <QPageLayout>
#include <QPrinter>

#include "draw/print/print_data.h"
#include "notation/staff/music_score.h"
#include "print/printer_device.h"

namespace kvt {
namespace {

// Formats two numbers as "(x,y)", the form every size and position row uses.
QString Pair(int x, int y) { return QStringLiteral("(%1,%2)").arg(x).arg(y); }

}  // namespace

std::vector<TPrinterReportRow> PrinterReport(const TPrinterDevice& device,
                                             const TPageMargins& margins) {
  const QPrinter& printer = device.Printer();
  const QString na = QStringLiteral("n/a");
  // The PDF printer reports as "PDF"; other devices give the print system's name.
  const QString name = device.IsPdf() ? QStringLiteral("PDF") : printer.printerName();
  // With no output file name set, the row reads "n/a".
  const QString output = printer.outputFileName().isEmpty() ? na : printer.outputFileName();
  const QPageLayout layout = printer.pageLayout();
  const QSizeF paperMm = layout.pageSize().size(QPageSize::Millimeter);
  // One resolution serves both axes; dmYResolution and Logical Pixels repeat it.
  const int dpi = printer.resolution();
  // The paper and the printable area in device pixels, as the page layout measures them.
  const QRect paper = layout.fullRectPixels(dpi);
  // The printable rectangle's left and top become the Print Offset row.
  const QRect printable = layout.paintRectPixels(dpi);
  // The page the print layout fills: the same rectangle, from the same measures.
  const TPageRect inside = ComputePageRect(device.Paper(), margins);
  // The cast truncates toward zero, so callers add 0.5 first to round a positive value: 297.06 mm
  // gives 2970.6 + 0.5, hence 2971.
  const auto number = [](double v) { return QString::number(static_cast<int>(v)); };
  return {
      {QStringLiteral("Printer Device"), QString()},
      {QStringLiteral("  Name"), name},
      {QStringLiteral("  Driver"), na},
      {QStringLiteral("  Output"), output},
      {QStringLiteral("  DevMode"), QStringLiteral("Yes")},
      {QStringLiteral("Dev Mode Data"), QString()},
      {QStringLiteral("  dmDeviceName"), name},
      {QStringLiteral("  dmSpecVersion"), na},
      {QStringLiteral("  dmDriverVersion"), na},
      {QStringLiteral("  dmSize"), na},
      {QStringLiteral("  dmDriverExtra"), na},
      {QStringLiteral("  dmFields"), na},
      {QStringLiteral("  dmOrientation"),
       number(layout.orientation() == QPageLayout::Landscape ? 2 : 1)},
      // The paper's number as device modes count them (A4 9, Letter 1), not Qt's own.
      {QStringLiteral("  dmPaperSize"), number(layout.pageSize().windowsId())},
      // Tenths of a millimetre.
      {QStringLiteral("  dmPaperLength"), number(paperMm.height() * 10 + 0.5)},
      {QStringLiteral("  dmPaperWidth"), number(paperMm.width() * 10 + 0.5)},
      {QStringLiteral("  dmScale"), na},
      {QStringLiteral("  dmCopies"), number(printer.copyCount())},
      {QStringLiteral("  dmDefaultSource"), na},
      {QStringLiteral("  dmPrintQuality"), number(dpi)},
      {QStringLiteral("  dmColor"), number(printer.colorMode() == QPrinter::Color ? 2 : 1)},
      {QStringLiteral("  dmDuplex"), number(printer.duplex() == QPrinter::DuplexNone ? 1 : 2)},
      {QStringLiteral("  dmYResolution"), number(dpi)},
      {QStringLiteral("  dmTTOption"), na},
      {QStringLiteral("Printed Page Sizes"), QString()},
      {QStringLiteral("  Physical Size"), Pair(paper.width(), paper.height())},
      {QStringLiteral("  Printable Area"), Pair(printable.width(), printable.height())},
      {QStringLiteral("  Area Inside Margins"), Pair(inside.width, inside.height)},
      {QStringLiteral("  Logical Pixels"), Pair(dpi, dpi)},
      {QStringLiteral("Printed Page Positions"), QString()},
      {QStringLiteral("  Print Offset"), Pair(printable.left(), printable.top())},
      {QStringLiteral("  Top Corner"), Pair(inside.left, inside.top)},
  };
}

QString PrinterReportText(const std::vector<TPrinterReportRow>& rows) {
  QString text;
  for (const auto& [label, information] : rows) {
    text += label;
    // Section headings have empty information and so get no tab, only their label and a newline.
    if (!information.isEmpty()) text += QLatin1Char('\t') + information;
    text += QLatin1Char('\n');
  }
  return text;
}

}  // namespace kvt
