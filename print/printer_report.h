#pragma once
// The printer report of the page setup dialog's Preview tab: one row per line, a label and its
// information (empty for a section heading). Rows whose value the printer object does not give
// read "n/a"; the sections and their order are fixed, so a reader always finds the same rows.

#include <QString>
#include <utility>
#include <vector>

namespace kvt {

class TPrinterDevice;

using TPrinterReportRow = std::pair<QString, QString>;

std::vector<TPrinterReportRow> PrinterReport(const TPrinterDevice& device);

}  // namespace kvt
