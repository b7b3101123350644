#pragma once
// The printer report of the page setup dialog's Preview tab: one row per line, a label and its
// information (empty for a section heading). Rows whose value the printer object does not give
// read "n/a"; the sections and their order are fixed, so a reader always finds the same rows.
// The area inside the margins and its top corner are those the print layout takes for the
// margins given, in device pixels from the printable area's origin.

#include <QString>
#include <utility>
#include <vector>

namespace kvt {

class TPrinterDevice;
struct TPageMargins;

using TPrinterReportRow = std::pair<QString, QString>;

std::vector<TPrinterReportRow> PrinterReport(const TPrinterDevice& device,
                                             const TPageMargins& margins);
// The report as text for the clipboard: a line a row, label and information split by a tab.
QString PrinterReportText(const std::vector<TPrinterReportRow>& rows);

}  // namespace kvt
