/*
 * Builds the Toolbars dialog: a multi-select list with one row per toolbar in list order, and an
 * editable piano-style box. A row is selected when its toolbar is visible. Apply pairs toolbars
 * and list rows by index, so row i must still be the toolbar it was built from. OK runs Apply and
 * then closes; Customize closes without applying. RunToolbarsDialog opens the customise dialog
 * only after this dialog has been destroyed.
 */
#include "app/dialogs/toolbars/toolbars_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/toolbars/customize_toolbars_dialog.h"
#include "app/dialogs/toolbars/toolbar_set.h"
#include "tools/toolbar.h"
#include "tools/toolbar_list.h"

namespace kvt {

TToolbarDlg::TToolbarDlg(QWidget* parent, TToolbarSet& toolbars)
    : TKVTAppDialog(parent, kDialogId), toolbars(toolbars) {
  setWindowTitle(QStringLiteral("Toolbars"));
  auto* listLabel = new QLabel(QStringLiteral("Toolbar List"), this);
  list = new QListWidget(this);
  // MultiSelection lets a click toggle one row without clearing the others, so each row's
  // selection can stand for one toolbar's visibility.
  list->setSelectionMode(QAbstractItemView::MultiSelection);
  SetControlId(list, kListId);
  for (TToolbar* toolbar : toolbars.List().Toolbars()) {
    auto* item = new QListWidgetItem(toolbar->Title(), list);
    // The initial selection mirrors visibility, and Apply compares against exactly this.
    item->setSelected(!toolbar->IsHidden());
  }
  auto* styleLabel = new QLabel(QStringLiteral("&Piano Style:"), this);
  pianoStyle = new QComboBox(this);
  pianoStyle->setEditable(true);
  pianoStyle->lineEdit()->setMaxLength(kMaxPianoStyle);
  pianoStyle->addItems(toolbars.PianoStyles());
  // Because the box is editable, a stored style that is missing from PianoStyles() still shows as
  // the current text.
  pianoStyle->setCurrentText(toolbars.PianoStyle());
  styleLabel->setBuddy(pianoStyle);
  SetControlId(pianoStyle, kPianoStyleId);

  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  auto* customize =
      buttons->addButton(QStringLiteral("&Customize..."), QDialogButtonBox::ActionRole);
  SetControlId(buttons->button(QDialogButtonBox::Ok), IDOK);
  SetControlId(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
  SetControlId(buttons->button(QDialogButtonBox::Apply), kApplyId);
  buttons->button(QDialogButtonBox::Apply)->setText(QStringLiteral("&Apply"));
  SetControlId(customize, kCustomizeResult);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
          [this] { Apply(); });
  // done(kCustomizeResult) bypasses accept, so list and style edits are dropped when the user
  // picks Customize.
  connect(customize, &QPushButton::clicked, this, [this] { done(kCustomizeResult); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(listLabel);
  layout->addWidget(list);
  layout->addWidget(styleLabel);
  layout->addWidget(pianoStyle);
  layout->addWidget(buttons);
}

void TToolbarDlg::Apply() {
  const std::vector<TToolbar*>& all = toolbars.List().Toolbars();
  // The loop stops at the shorter of the two sequences: with 4 toolbars and 3 rows, only the first
  // 3 toolbars are checked.
  for (size_t i = 0; i < all.size() && i < static_cast<size_t>(list->count()); ++i) {
    TToolbar* toolbar = all[i];
    const bool wanted = list->item(static_cast<int>(i))->isSelected();
    // A row whose selection already matches visibility is skipped; for example, selected and
    // visible gives true == true. SetStyle is therefore called only for real changes.
    if (wanted == !toolbar->IsHidden()) continue;
    // Only the TBRS_HIDDEN bit is set or cleared; all other style bits are kept.
    toolbar->SetStyle(wanted ? static_cast<uint16_t>(toolbar->Style() & ~TBRS_HIDDEN)
                             : static_cast<uint16_t>(toolbar->Style() | TBRS_HIDDEN),
                      true);
  }
  const QString style = pianoStyle->currentText();
  // The style is stored only when it differs from the current one.
  if (style != toolbars.PianoStyle()) toolbars.SetPianoStyle(style);
}

void TToolbarDlg::accept() {
  // Apply runs before the base accept, so the changes are stored before exec returns.
  Apply();
  TKVTAppDialog::accept();
}

void RunToolbarsDialog(QWidget* parent, TToolbarSet& toolbars) {
  int result = 0;
  {
    TToolbarDlg dialog(parent, toolbars);
    result = dialog.exec();
  }
  if (result == TToolbarDlg::kCustomizeResult) RunCustomizeToolbarsDialog(parent, toolbars);
}

}  // namespace kvt
