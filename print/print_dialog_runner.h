#pragma once
// TPrintDialogRunner: runs the print dialog on a printer and the printer setup dialog. The
// real one shows QPrintDialog and the "Print Setup" dialog; tests script what the user chose
// by setting the printer's range, copies, order and output file, or the setup's choice,
// themselves.

class QPrinter;
class QWidget;

namespace kvt {

class TPrinterCatalog;
struct TPrinterSetupChoice;

class TPrintDialogRunner {
public:
  virtual ~TPrintDialogRunner() = default;
  // The print dialog with the page limits minPage..maxPage (printed page numbers), no
  // selection and no current-page choice; printing to a file stays offered (it is the PDF
  // route). The paper is not offered: it is the printer setup's. True when the user
  // confirmed; the printer then holds the choices.
  virtual bool RunPrint(QWidget* parent, QPrinter& printer, int minPage, int maxPage) = 0;
  // The printer setup: device, paper and orientation, among the catalog's printers. True when
  // the user confirmed; choice then holds what was chosen.
  virtual bool RunSetup(QWidget* parent, TPrinterSetupChoice& choice, TPrinterCatalog& catalog) = 0;
};

class TQtPrintDialogRunner final : public TPrintDialogRunner {
public:
  bool RunPrint(QWidget* parent, QPrinter& printer, int minPage, int maxPage) override;
  bool RunSetup(QWidget* parent, TPrinterSetupChoice& choice, TPrinterCatalog& catalog) override;
};

}  // namespace kvt
