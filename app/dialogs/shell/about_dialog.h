#pragma once
// TAboutDlg: the About box (528): the program's name (101), its version (102) and, in the
// statistics form (dialog 528), the user-object script host's memory use, churn rate and error
// count (300). The focus starts on OK.

#include <cstdint>

#include "app/dialogs/base/app_dialog.h"

namespace kvt {

// What the user-object script host reports about itself.
struct TScriptHostFigures {
  int memoryKB = 0;
  double churnRate = 0;  // allocations per method call
  int errorCount = 0;

  bool operator==(const TScriptHostFigures&) const = default;
};

inline constexpr int32_t kAboutDlgId = 528;

class TAboutDlg : public TKVTAppDialog {
public:
  static constexpr int32_t kNameId = 101;
  static constexpr int32_t kVersionId = 102;
  static constexpr int32_t kStatisticsId = 300;

  // The statistics show only for dialog 528.
  TAboutDlg(QWidget* parent, int32_t resourceId, const TScriptHostFigures& figures);
};

// The statistics text: "Memory Use:\t%dKB\nChurn Rate:\t%.4lg\nError Count:\t%d".
std::string ScriptHostFiguresText(const TScriptHostFigures& figures);

// Shows the About box (528) modally.
void ShowAboutBox(QWidget* parent, const TScriptHostFigures& figures);

}  // namespace kvt
