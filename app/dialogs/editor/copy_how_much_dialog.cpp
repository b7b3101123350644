/*
 * Builds the Copy Special dialog's two radio choices and turns the checked one into a
 * TCopyHowMuch. AskCopyHowMuch runs the dialog modally and maps any result but OK to kCancel.
 */
#include "app/dialogs/editor/copy_how_much_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/editor/clipboard_commands.h"
#include "tools/message_box_service.h"

namespace kvt {

TCopyHowMuchDialog::TCopyHowMuchDialog(QWidget* parent)
    : TKVTAppDialog(parent, kCmdCopySpecial),
      activeStaff(new QRadioButton(QStringLiteral("&Just the active staff"))),
      allStaves(new QRadioButton(QStringLiteral("&All open staves"))) {
  setWindowTitle(QStringLiteral("Copy Special"));
  SetControlId(activeStaff, kActiveStaffId);
  SetControlId(allStaves, kAllStavesId);
  // Both buttons end up in the same group box and so exclude each other; with this one checked
  // from the start, exactly one is checked at all times.
  activeStaff->setChecked(true);
  auto* group = new QGroupBox(QStringLiteral("Copy How Much"), this);
  auto* choices = new QVBoxLayout(group);
  choices->addWidget(activeStaff);
  choices->addWidget(allStaves);
  QDialogButtonBox* buttons = MakeOkCancelButtons();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);
}

TCopyHowMuch TCopyHowMuchDialog::Choice() const {
  // Anything but All open staves answers kActiveStaff, so Choice never gives kCancel.
  return allStaves->isChecked() ? TCopyHowMuch::kAllStaves : TCopyHowMuch::kActiveStaff;
}

TCopyHowMuch AskCopyHowMuch(QWidget* parent) {
  TCopyHowMuchDialog dialog(parent);
  // The buttons are read only after OK; any other result skips them.
  if (dialog.exec() != IDOK) return TCopyHowMuch::kCancel;
  return dialog.Choice();
}

}  // namespace kvt
