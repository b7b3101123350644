#pragma once
// TPrinterCatalog: the printers the print system offers. The real one asks Qt's print support
// (CUPS on Linux); tests give a fixed list. A machine without a print system lists none.

#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>

namespace kvt {

class TPrinterCatalog {
public:
  virtual ~TPrinterCatalog() = default;
  virtual QStringList PrinterNames() = 0;
  // The system's default printer; empty when there is none.
  virtual QString DefaultPrinterName() = 0;
  // The papers a printer takes; for the PDF printer (an empty name), and for a printer that
  // reports none, the common papers.
  virtual QList<QPageSize> PaperSizes(const QString& name);
};

// Letter, Legal, Tabloid, Executive, A3, A4, A5, B4 and B5.
QList<QPageSize> CommonPaperSizes();

class TQtPrinterCatalog final : public TPrinterCatalog {
public:
  QStringList PrinterNames() override;
  QString DefaultPrinterName() override;
  QList<QPageSize> PaperSizes(const QString& name) override;
};

}  // namespace kvt
