#pragma once
// "Staff Line Thickness Override (Experimental)" (Alt+Z): the staff-line thickness in microns
// that every staff is drawn with, 0 to 3000, 0 for the thickness the music font gives.

#include <QPointer>
#include <cstdint>

#include "app/dialogs/base/app_dialog.h"

namespace kvt {

class TEditNumber;

inline constexpr int32_t kMaxStaffLineOverride = 3000;

class TStaffLineDlg : public TKVTAppDialog {
public:
  static constexpr int32_t kDialogId = 19;
  static constexpr int32_t kMicronsId = 101;

  TStaffLineDlg(QWidget* parent, int32_t microns);
  // The thickness the field shows now.
  int32_t Microns() const;
  void accept() override;

private:
  QPointer<TEditNumber> field;
};

// Runs the dialog; on OK `microns` takes the value shown.
bool EditStaffLineThickness(QWidget* parent, int32_t& microns);

}  // namespace kvt
