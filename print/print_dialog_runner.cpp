#include "print/print_dialog_runner.h"

#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

#include "print/printer_setup_dialog.h"

namespace kvt {

bool TQtPrintDialogRunner::RunPrint(QWidget* parent, QPrinter& printer, int minPage, int maxPage) {
  const int first = std::max(minPage, 1);
  const int last = std::max(maxPage, first);
  // "All" stays chosen; a range, once chosen, starts out as the whole score.
  printer.setPrintRange(QPrinter::AllPages);
  printer.setFromTo(first, last);
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  // The dialog would put a print-system printer back on its default paper: the paper is
  // chosen in the printer setup alone.
  dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, false);
  dialog.setMinMax(first, last);
  return dialog.exec() == QDialog::Accepted;
}

bool TQtPrintDialogRunner::RunSetup(QWidget* parent, TPrinterSetupChoice& choice,
                                    TPrinterCatalog& catalog) {
  return EditPrinterSetup(parent, choice, catalog);
}

}  // namespace kvt
