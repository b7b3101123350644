#pragma once
// "Persistent Tools" (622): which note tools stay chosen after a note is entered. Entry i of
// the list selected means bit i of the option "PersistentNoteTools"; higher bits are kept.

#include <QPointer>
#include <cstdint>

#include "app/dialogs/base/app_dialog.h"

class QListWidget;

namespace kvt {

class TPersistentToolsDlg : public TKVTAppDialog {
public:
  static constexpr int32_t kDialogId = 622;
  static constexpr int32_t kListId = 101;
  static constexpr int32_t kAllId = 110;
  static constexpr int32_t kNoneId = 111;

  TPersistentToolsDlg(QWidget* parent, int32_t bits);
  // The option value the list shows now.
  int32_t Bits() const;

private:
  int32_t kept;
  QPointer<QListWidget> list;
};

// Runs the dialog; on OK `bits` takes the choice.
bool EditPersistentTools(QWidget* parent, int32_t& bits);

}  // namespace kvt
