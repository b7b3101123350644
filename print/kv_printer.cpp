/*
 * Keeps the chosen printer device and setup paper and turns them into TPrinterDevice objects,
 * falling back to the PDF printer when the device is unlisted or fails to open. The dialogs update
 * device and layout; the settings hold only the device name.
 */
#include "print/kv_printer.h"

#include <algorithm>
#include <string>

#include "print/printer_setup_dialog.h"

namespace kvt {

TKVPrinter::TKVPrinter(TKey settings, TPrinterCatalog* catalog, TPrintDialogRunner* dialogs)
    : settings(std::move(settings)) {
  // A null catalog or dialog runner gives an owned Qt one, which lives as long as the printer.
  if (!catalog) ownedCatalog = std::make_unique<TQtPrinterCatalog>();
  if (!dialogs) ownedDialogs = std::make_unique<TQtPrintDialogRunner>();
  this->catalog = catalog ? catalog : ownedCatalog.get();
  this->dialogs = dialogs ? dialogs : ownedDialogs.get();
  device = this->catalog->DefaultPrinterName();
}

TKVPrinter::~TKVPrinter() = default;

void TKVPrinter::RestorePrinterDevice() {
  const std::string stored =
      TKey(settings, kPrinterSection, TKey::kRead).QueryString("", kPrinterDeviceValue);
  if (stored.empty()) return;
  const QString name = QString::fromStdString(stored);
  if (catalog->PrinterNames().contains(name)) {
    device = name;
    // A restored device starts again from an invalid layout, so no setup paper is applied to it.
    layout = QPageLayout();
  } else {
    settings.DeleteSubKey(kPrinterSection);
  }
}

void TKVPrinter::SavePrinterDevice() {
  // Deleting first means an empty device, the PDF printer, leaves no section behind.
  settings.DeleteSubKey(kPrinterSection);
  if (device.isEmpty()) return;
  TKey(settings, kPrinterSection, TKey::kCreate)
      .SetString(kPrinterDeviceValue, device.toStdString().c_str());
}

std::unique_ptr<TPrinterDevice> TKVPrinter::CreatePrintDC(const QString& pdfFile) {
  // A device that left the print system since it was chosen prints to PDF.
  const QString name = catalog->PrinterNames().contains(device) ? device : QString();
  auto made = std::make_unique<TPrinterDevice>(name, pdfFile, layout.isValid() ? &layout : nullptr);
  if (made->IsValid()) return made;
  // An empty name means the PDF printer itself failed, so there is nothing to fall back to.
  // Otherwise the device is retried as the PDF printer, without the layout.
  if (name.isEmpty()) return nullptr;
  made = std::make_unique<TPrinterDevice>(QString(), pdfFile);
  return made->IsValid() ? std::move(made) : nullptr;
}

void TKVPrinter::KeepDevice(const TPrinterDevice& chosen) {
  const QString name = chosen.Printer().printerName();
  // Choosing the PDF printer or an unlisted name leaves the device as it was.
  if (!chosen.IsPdf() && catalog->PrinterNames().contains(name)) device = name;
}

void TKVPrinter::ApplyPaper(QPrinter& printer) const {
  if (!layout.isValid()) return;
  printer.setPageSize(layout.pageSize());
  printer.setPageOrientation(layout.orientation());
}

TPrintChoice TKVPrinter::RunPrintDialog(QWidget* parent, int minPage, int maxPage,
                                        const QString& pdfFile) {
  TPrintChoice choice;
  std::unique_ptr<TPrinterDevice> made = CreatePrintDC(pdfFile);
  if (!made) return choice;
  if (!dialogs->RunPrint(parent, made->Printer(), minPage, maxPage)) return choice;
  KeepDevice(*made);
  // The dialog may have put a print-system printer back on its default paper.
  ApplyPaper(made->Printer());
  const QPrinter& printer = made->Printer();
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    // The dialog bounds the numbers; kept within the limits all the same.
    choice.pageRange = true;
    // With pages 1 to 10, from 4 to 2 gives 4 to 4, since the end is raised to the start; from 12
    // gives 10 to 10.
    choice.fromPage = std::clamp(printer.fromPage(), minPage, maxPage);
    choice.toPage =
        std::clamp(std::max(printer.toPage(), printer.fromPage()), choice.fromPage, maxPage);
  }
  choice.device = std::move(made);
  return choice;
}

bool TKVPrinter::PrinterSetup(QWidget* parent) {
  TPrinterSetupChoice choice;
  // The dialog starts from the current device and paper; with the PDF printer its device name
  // stays empty.
  if (std::unique_ptr<TPrinterDevice> made = CreatePrintDC()) {
    if (!made->IsPdf()) choice.device = made->Printer().printerName();
    choice.paper = made->Printer().pageLayout().pageSize();
    choice.orientation = made->Printer().pageLayout().orientation();
  }
  if (!dialogs->RunSetup(parent, choice, *catalog)) return false;
  if (catalog->PrinterNames().contains(choice.device)) device = choice.device;
  if (choice.paper.isValid())
    layout = QPageLayout(choice.paper, choice.orientation, QMarginsF(), QPageLayout::Point);
  SavePrinterDevice();
  return true;
}

}  // namespace kvt
