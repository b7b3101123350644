#pragma once
// The "Print Setup" dialog: the printer to use, its paper and the orientation. It prints
// nothing: OK keeps the choice for later jobs and previews, Cancel leaves everything as it
// was. The paper list is the chosen printer's and follows a change of printer, keeping the
// paper when the new printer has it too.

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "tools/kv_dlg_base.h"

class QComboBox;
class QRadioButton;

namespace kvt {

class TPrinterCatalog;

inline constexpr int32_t kPrinterSetupDlgId = 1539;

// The printer setup's value: the device (empty for the PDF printer), paper and orientation.
struct TPrinterSetupChoice {
  QString device;
  QPageSize paper;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  bool operator==(const TPrinterSetupChoice& other) const {
    return device == other.device && paper.isEquivalentTo(other.paper) &&
           orientation == other.orientation;
  }
};

class TPrinterSetupDialog : public TKVDlgBase {
public:
  static constexpr int32_t kPrinterId = 1136;
  static constexpr int32_t kPaperId = 1137;
  static constexpr int32_t kPortraitId = 1056;
  static constexpr int32_t kLandscapeId = 1057;

  // The catalog lists the printers and their papers; without a printer the only choice is the
  // PDF printer ("PDF File").
  TPrinterSetupDialog(QWidget* parent, const TPrinterSetupChoice& value, TPrinterCatalog& catalog);
  TPrinterSetupChoice Choice() const;

private:
  void FillPapers(const QPageSize& keep);

  TPrinterCatalog& catalog;
  QComboBox* printers;
  QComboBox* papers;
  QRadioButton* portrait;
  QRadioButton* landscape;
  QList<QPageSize> paperSizes;
};

// Runs the dialog; value changes only on OK.
bool EditPrinterSetup(QWidget* parent, TPrinterSetupChoice& value, TPrinterCatalog& catalog);

}  // namespace kvt
