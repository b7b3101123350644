#pragma once
// The "Goto Measure" dialog of command 38: "&Bar Number:" (a number field over the request's
// bar range, preset to its bar) and "Make &Selection". OK closes only with a bar inside the
// range; the request is changed only by Apply, after OK.

#include "app/dialogs/base/app_dialog.h"
#include "app/editor/edit_dialogs.h"

class QCheckBox;

namespace kvt {

class TEditNumber;

class TGotoDialog : public TKVTAppDialog {
public:
  static constexpr int32_t kBarNumberId = 101;
  static constexpr int32_t kMakeSelectionId = 102;

  TGotoDialog(QWidget* parent, const TGotoRequest& request);
  // The chosen bar and the Make Selection box into the request.
  void Apply(TGotoRequest& request) const;
  TEditNumber& BarNumber() const { return *bar; }
  QCheckBox& MakeSelection() const { return *selection; }
  void accept() override;

private:
  TEditNumber* bar;
  QCheckBox* selection;
};

}  // namespace kvt
