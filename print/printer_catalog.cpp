/*
 * Lists printers and their papers through Qt's printer info, with a fixed list of common papers
 * for an empty name or for a printer that reports none.
 */
#include "print/printer_catalog.h"

#include <QPrinterInfo>

namespace kvt {

QStringList TQtPrinterCatalog::PrinterNames() { return QPrinterInfo::availablePrinterNames(); }

QString TQtPrinterCatalog::DefaultPrinterName() { return QPrinterInfo::defaultPrinterName(); }

QList<QPageSize> TQtPrinterCatalog::PaperSizes(const QString& name) {
  // An empty name is the PDF printer, which has no printer info to ask.
  if (!name.isEmpty()) {
    const QList<QPageSize> sizes = QPrinterInfo::printerInfo(name).supportedPageSizes();
    if (!sizes.isEmpty()) return sizes;
  }
  return TPrinterCatalog::PaperSizes(name);
}

QList<QPageSize> TPrinterCatalog::PaperSizes(const QString&) { return CommonPaperSizes(); }

QList<QPageSize> CommonPaperSizes() {
  QList<QPageSize> sizes;
  for (const QPageSize::PageSizeId id :
       {QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid, QPageSize::Executive,
        QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B4, QPageSize::B5})
    sizes.append(QPageSize(id));
  return sizes;
}

}  // namespace kvt
