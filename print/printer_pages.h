#pragma once
// LayOutPrinterPages: the pages of a score on a printer, as every path to them lays them out:
// the print dialog's page range, Page Setup's page count, the preview, the print job and the
// developer programs. The layout measures on the printer's measuring context at its
// resolution and paper, with the services of the score's window: the user-object host, whose
// scripts give user objects their widths, and the font catalogue, which picks the text faces.
// A path that laid out with other services or another context would break pages elsewhere and
// offer pages that print does not make.
//
// The device, score, colours, alert log and every service must outlive the print data. UI
// thread only.

#include <memory>

namespace kvt {

class TAlertLog;
class TKVBoolArray;
class TKVTNTNPrintData;
class TMusicScore;
class TPrinterDevice;
class TStaffColorHandles;
struct TServices;

std::unique_ptr<TKVTNTNPrintData> LayOutPrinterPages(TPrinterDevice& device, TMusicScore& score,
                                                     const TKVBoolArray& selection,
                                                     const TStaffColorHandles& colors,
                                                     TAlertLog& alerts, const TServices& services);

}  // namespace kvt
