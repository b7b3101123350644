/*
 * Builds the print setup dialog from a starting choice and the printer catalog, and reads the
 * edited choice back. The constructor fills the printer list, with one PDF entry whose item data
 * is an empty string when the catalog names no printer, and selects the starting device. It then
 * calls FillPapers to load that printer's papers, and each later change of printer refills the
 * paper list while trying to keep the paper shown before. Choice reads the three controls back,
 * and EditPrinterSetup runs the dialog modally and copies the choice into the caller's value only
 * when the dialog ends with OK.
 */
#include "print/printer_setup_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "print/printer_catalog.h"
#include "tools/message_box_service.h"

namespace kvt {

TPrinterSetupDialog::TPrinterSetupDialog(QWidget* parent, const TPrinterSetupChoice& value,
                                         TPrinterCatalog& catalog)
    : TKVDlgBase(parent, kPrinterSetupDlgId), catalog(catalog) {
  setWindowTitle(QStringLiteral("Print Setup"));
  printers = new QComboBox(this);
  const QStringList names = catalog.PrinterNames();
  if (names.isEmpty()) {
    printers->addItem(QStringLiteral("PDF File"), QString());
  } else {
    for (const QString& name : names) printers->addItem(name, name);
  }
  // findData compares item data, not text, so an empty device matches the PDF entry; a device the
  // catalog does not list gives -1 and the first entry is selected.
  const int at = printers->findData(value.device);
  printers->setCurrentIndex(at >= 0 ? at : 0);
  SetControlId(printers, kPrinterId);
  auto* printerLabel = new QLabel(QStringLiteral("&Name:"), this);
  // The buddy lets the label's & shortcut move focus to the printer combo.
  printerLabel->setBuddy(printers);
  auto* printerGroup = new QGroupBox(QStringLiteral("Printer"), this);
  auto* printerForm = new QFormLayout(printerGroup);
  printerForm->addRow(printerLabel, printers);

  papers = new QComboBox(this);
  SetControlId(papers, kPaperId);
  auto* paperLabel = new QLabel(QStringLiteral("Si&ze:"), this);
  paperLabel->setBuddy(papers);
  auto* paperGroup = new QGroupBox(QStringLiteral("Paper"), this);
  auto* paperForm = new QFormLayout(paperGroup);
  paperForm->addRow(paperLabel, papers);

  portrait = new QRadioButton(QStringLiteral("P&ortrait"), this);
  landscape = new QRadioButton(QStringLiteral("&Landscape"), this);
  SetControlId(portrait, kPortraitId);
  SetControlId(landscape, kLandscapeId);
  (value.orientation == QPageLayout::Landscape ? landscape : portrait)->setChecked(true);
  auto* orientationGroup = new QGroupBox(QStringLiteral("Orientation"), this);
  auto* orientations = new QVBoxLayout(orientationGroup);
  orientations->addWidget(portrait);
  orientations->addWidget(landscape);

  FillPapers(value.paper);
  // The connection is made after the start index is set, so that first selection causes no refill.
  // Choice() is evaluated as the argument before FillPapers replaces paperSizes, so it still maps
  // the old printer's shown index to its paper, and that paper is the one kept when the new
  // printer has it.
  connect(printers, &QComboBox::currentIndexChanged, this, [this] { FillPapers(Choice().paper); });

  auto* lower = new QHBoxLayout;
  lower->addWidget(paperGroup, 1);
  lower->addWidget(orientationGroup);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(printerGroup);
  layout->addLayout(lower);
  layout->addWidget(MakeOkCancelButtons());
}

void TPrinterSetupDialog::FillPapers(const QPageSize& keep) {
  // The sizes are kept beside the combo, which shows only names, so Choice can turn the combo's
  // index back into a QPageSize.
  paperSizes = catalog.PaperSizes(printers->currentData().toString());
  // While the list is rebuilt, clear and addItem emit no index changes from the paper combo.
  const QSignalBlocker quiet(papers);
  papers->clear();
  int chosen = -1;
  for (int i = 0; i < paperSizes.size(); ++i) {
    papers->addItem(paperSizes[i].name());
    // Only the first equivalent paper is taken; an invalid keep, such as the default paper of an
    // empty list, matches nothing and the first paper is shown.
    if (chosen < 0 && keep.isValid() && paperSizes[i].isEquivalentTo(keep)) chosen = i;
  }
  // A paper the printer lacks gives way to the first it has.
  papers->setCurrentIndex(chosen >= 0 ? chosen : 0);
}

TPrinterSetupChoice TPrinterSetupDialog::Choice() const {
  TPrinterSetupChoice choice;
  choice.device = printers->currentData().toString();
  const int paper = papers->currentIndex();
  // The bounds check covers an empty paper list, where currentIndex is -1 and the choice keeps a
  // default-constructed QPageSize.
  if (paper >= 0 && paper < paperSizes.size()) choice.paper = paperSizes[paper];
  choice.orientation = landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
  return choice;
}

bool EditPrinterSetup(QWidget* parent, TPrinterSetupChoice& value, TPrinterCatalog& catalog) {
  TPrinterSetupDialog dialog(parent, value, catalog);
  // The dialog lives on the stack and is destroyed on return; any result other than IDOK leaves
  // value untouched.
  if (dialog.exec() != IDOK) return false;
  value = dialog.Choice();
  return true;
}

}  // namespace kvt
