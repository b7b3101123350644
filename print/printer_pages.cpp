/*
 * Builds a score's print data from the device's measuring context and paper, together with the
 * caller's score, selection, colours, alert log and services, so every caller lays pages out the
 * same way on that device.
 */
#include "print/printer_pages.h"

#include "draw/print/print_data.h"
#include "print/printer_device.h"

namespace kvt {

std::unique_ptr<TKVTNTNPrintData> LayOutPrinterPages(TPrinterDevice& device, TMusicScore& score,
                                                     const TKVBoolArray& selection,
                                                     const TStaffColorHandles& colors,
                                                     TAlertLog& alerts, const TServices& services) {
  return std::make_unique<TKVTNTNPrintData>(device.Measurer(), device.Paper(), score, colors,
                                            selection, alerts, services);
}

}  // namespace kvt
