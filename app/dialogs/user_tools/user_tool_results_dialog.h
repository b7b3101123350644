#pragma once
// TKVUserToolResultsDlg: "User Tool Results" (644), captioned with the tool's name: the label
// ("Results are shown below", "WARNING" or "ERROR"), the radio buttons "STD&IN", "STD&OUT" and
// "STD&ERR" switching one read-only text view between the three streams, OK, and Cancel only
// when the form offers it (a warning). What it shows comes from MakeToolResultsForm
// (scripting/user_tools/user_tool_results.h). A view shows at most kToolTextCap bytes of a stream.

#include <QPointer>
#include <QTextBrowser>

#include "app/dialogs/base/app_dialog.h"
#include "scripting/user_tools/user_tool_results.h"

class QLabel;
class QRadioButton;

namespace kvt {

inline constexpr int32_t kUserToolResultsDlgId = 644;

class TKVUserToolResultsDlg : public TKVTAppDialog {
public:
  static constexpr int32_t kLabelId = 101;
  static constexpr int32_t kInputId = 102;
  static constexpr int32_t kOutputId = 103;
  static constexpr int32_t kErrorsId = 104;
  static constexpr int32_t kTextId = 105;

  TKVUserToolResultsDlg(QWidget* parent, const TToolResultsForm& form, const TToolRunResult& result);

  // The stream the view shows.
  void Show(TToolStream stream);
  QTextBrowser* View() const { return view; }

private:
  const TToolRunResult& result;
  QPointer<QTextBrowser> view;
};

// Runs the dialog; true when it closed with OK.
bool ShowToolResults(QWidget* parent, const TToolResultsForm& form, const TToolRunResult& result);

}  // namespace kvt
