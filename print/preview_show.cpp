/*
 * Opens the print preview for a score. It audits the score, gets the printer's device, lays out
 * the pages on it and shows the preview frame modally over them. Returns false only when there is
 * no printer device.
 */
#include "print/preview_show.h"

// The audit's headers name a member "slots", which Qt's headers take as a keyword: they
// come first.
#include "notation/audit/staff_audit.h"

#include <QString>

#include "draw/print/print_data.h"
#include "print/kv_printer.h"
#include "print/preview_services.h"
#include "print/preview_window.h"
#include "print/printer_pages.h"
#include "tools/message_box_service.h"

namespace kvt {

bool ShowPrintPreview(QWidget* mainWindow, TMusicScore& score, const TKVBoolArray& selection,
                      TKVPrinter& printer, const TStaffColorHandles& colors,
                      const TPreviewServices& services) {
  // The audit runs before the device check, so the score is audited even when no preview opens.
  AuditScore(score, false, services.print.core);
  std::unique_ptr<TPrinterDevice> device = printer.CreatePrintDC();
  if (!device) {
    MessageBoxOf(services.print)
        .Show(mainWindow, MB_OK | MB_ICONINFORMATION, QStringLiteral("Error Detected"),
              QStringLiteral("There is no default printer.\n\nA printer must be installed before "
                             "this operation can be performed."));
    return false;
  }
  const std::unique_ptr<TKVTNTNPrintData> print = LayOutPrinterPages(
      *device, score, selection, colors, PageAlertsOf(services.print), services.print.core);
  {
    // The frame lives only in this block, so it is destroyed before print, which it refers to but
    // does not own.
    TKVTPrintPreview frame(mainWindow, *print, services, CaretTimeOf(services).CaretTime());
    frame.RunModal();
  }
  return true;
}

}  // namespace kvt
