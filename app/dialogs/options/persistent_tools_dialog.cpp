/*
 * Shows a multi-select list of the note tools, one row for each of the low kPersistentToolCount
 * bits of an option value, and turns the selection back into that value. The constructor stores
 * the bits above the list's range in `kept` and selects row i when bit i is set. Bits ORs the
 * selected rows onto `kept`. EditPersistentTools runs the dialog modally and writes Bits back only
 * on OK.
 */
#include "app/dialogs/options/persistent_tools_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/options/option_fields.h"
#include "tools/message_box_service.h"

namespace kvt {

namespace {

// Mask with one bit per list row. For example, a count of 5 gives 0b11111, which is 31.
constexpr int32_t kToolBits = (1 << kPersistentToolCount) - 1;

}  // namespace

// `kept` holds only the bits outside the mask, so they pass through the dialog unchanged. For
// example, bits 0x23 with a five-row list keep 0x20 and select rows 0 and 1.
TPersistentToolsDlg::TPersistentToolsDlg(QWidget* parent, int32_t bits)
    : TKVTAppDialog(parent, kDialogId), kept(bits & ~kToolBits) {
  setWindowTitle(QStringLiteral("Persistent Tools"));
  list = new QListWidget(this);
  list->setSelectionMode(QAbstractItemView::MultiSelection);
  for (int i = 0; i < kPersistentToolCount; ++i) {
    list->addItem(QString::fromLatin1(PersistentToolName(i)));
    // Row i is added before item(i) is read, so list index and bit index always match.
    list->item(i)->setSelected((bits & (1 << i)) != 0);
  }
  SetControlId(list, kListId);
  auto* label = new QLabel(QStringLiteral("Select tools that should persist"), this);
  label->setBuddy(list);
  auto* all = new QPushButton(QStringLiteral("&All"), this);
  auto* none = new QPushButton(QStringLiteral("&None"), this);
  SetControlId(all, kAllId);
  SetControlId(none, kNoneId);
  // All and None only change the selection; nothing reaches the value until Bits is called.
  connect(all, &QPushButton::clicked, this, [this] { list->selectAll(); });
  connect(none, &QPushButton::clicked, this, [this] { list->clearSelection(); });
  QDialogButtonBox* buttons = MakeOkCancelButtons();
  auto* side = new QVBoxLayout;
  side->addWidget(all);
  side->addWidget(none);
  side->addStretch();
  auto* row = new QHBoxLayout;
  row->addWidget(list);
  row->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addLayout(row);
  layout->addWidget(buttons);
}

// Starts from the kept high bits and sets bit i for each selected row i, so unselected rows come
// back as 0.
int32_t TPersistentToolsDlg::Bits() const {
  int32_t bits = kept;
  for (int i = 0; i < kPersistentToolCount; ++i)
    if (list->item(i)->isSelected()) bits |= 1 << i;
  return bits;
}

bool EditPersistentTools(QWidget* parent, int32_t& bits) {
  TPersistentToolsDlg dialog(parent, bits);
  // Cancel leaves `bits` untouched and returns false.
  if (dialog.exec() != IDOK) return false;
  bits = dialog.Bits();
  return true;
}

}  // namespace kvt
