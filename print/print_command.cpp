/*
 * Runs a score's print command: audits the score, counts its pages on a probe device so the print
 * dialog can offer a real last page number, then lays the score out again on the device the dialog
 * returns and hands those pages to the print job, turning the dialog's printed numbers into page
 * indexes.
 */
#include "print/print_command.h"

// The audit's headers come before any Qt header: Qt's keyword macros (slots) would change them.
#include "notation/audit/staff_audit.h"

#include <QDir>
#include <climits>

#include "draw/print/print_data.h"
#include "notation/services/long_task_cancel.h"
#include "notation/staff/music_score.h"
#include "print/kv_printer.h"
#include "print/page_count.h"
#include "print/print_job.h"
#include "print/printer_pages.h"
#include "utils/path_utils.h"

namespace kvt {

std::string DefaultPdfPath(const std::string& documentPath) {
  std::string path = documentPath;
  // With no file name in the path, the PDF goes to "Untitled.pdf" in the home folder.
  if (GetFileNamePart(path).empty()) {
    path = QDir::homePath().toStdString();
    AppendPathComponent(path, "Untitled");
  }
  ReplaceExtension(path, "pdf");
  return path;
}

int PrintScore(QWidget* owner, TMusicScore& score, const TKVBoolArray& selection,
               const std::string& documentPath, TKVPrinter& printer,
               const TStaffColorHandles& colors, const TPrintServices& services) {
  AuditScore(score, false, services.core);
  const int first = score.GetPageNumbers() > 0 ? score.GetPageNumbers() : 1;
  // The range offered ends with the score's last page on the current printer.
  int last = INT_MAX;
  if (std::unique_ptr<TPrinterDevice> probe = printer.CreatePrintDC()) {
    const std::optional<int> pages = CountPrintedPages(
        *probe, score, selection, colors, services.core, LongTaskCancelOf(services.core));
    // Guards the sum against overflow: with first 3 and 10 pages, last is 12; a count that cannot
    // be added leaves INT_MAX.
    if (pages && *pages > 0 && *pages <= INT_MAX - first) last = first + *pages - 1;
  }
  TPrintChoice choice = printer.RunPrintDialog(
      owner, first, last, QString::fromStdString(DefaultPdfPath(documentPath)));
  if (!choice.device) return 0;
  TPrinterDevice& device = *choice.device;
  const std::unique_ptr<TKVTNTNPrintData> data =
      LayOutPrinterPages(device, score, selection, colors, PageAlertsOf(services), services.core);
  TPrintRange range;
  if (choice.pageRange) {
    // Printed numbers start at `first`; page indexes at 1.
    range.first = choice.fromPage - first + 1;
    range.last = choice.toPage - first + 1;
  }
  return PrintPages(*data, device, range, documentPath, services);
}

}  // namespace kvt
