/*
 * Asks for one staff-line thickness in microns through a number field limited to
 * 0..kMaxStaffLineOverride. accept closes the dialog only when ControlsCanClose agrees, so OK
 * keeps the dialog open while a control refuses. EditStaffLineThickness runs the dialog modally
 * and copies Microns back only on OK.
 */
#include "app/dialogs/options/staff_line_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "tools/dialog_transfer.h"
#include "tools/edit_number.h"
#include "tools/message_box_service.h"

namespace kvt {

TStaffLineDlg::TStaffLineDlg(QWidget* parent, int32_t microns)
    : TKVTAppDialog(parent, kDialogId), field(new TEditNumber(this, 0, kMaxStaffLineOverride, 1)) {
  setWindowTitle(QStringLiteral("Staff Line Thickness Override (Experimental)"));
  SetControlId(field, kMicronsId);
  field->setWindowTitle(QStringLiteral("Staff Line Thickness"));
  field->SetValue(microns);
  auto* prompt = new QLabel(
      QStringLiteral("&Enter desired staff line thickness (in microns) [0 for default]:"), this);
  prompt->setBuddy(field);
  QDialogButtonBox* buttons = MakeOkCancelButtons();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addWidget(field);
  layout->addWidget(buttons);
}

int32_t TStaffLineDlg::Microns() const { return field->GetValue(); }

void TStaffLineDlg::accept() {
  // Returning here leaves the dialog open for another try.
  if (!ControlsCanClose(*this)) return;
  TKVTAppDialog::accept();
}

bool EditStaffLineThickness(QWidget* parent, int32_t& microns) {
  TStaffLineDlg dialog(parent, microns);
  // Cancel leaves `microns` untouched and returns false.
  if (dialog.exec() != IDOK) return false;
  microns = dialog.Microns();
  return true;
}

}  // namespace kvt
