#pragma once
// TScriptPromptDlg: the "User Prompt" dialog of scripts: the prompt's label (100) above one
// field (101) for a text, a whole number, a real number or a list entry, or two fields (101,
// 102) for a coordinate pair. Number fields check their bounds when OK is pressed (the
// program's "Enter a whole number from 1 to 10."); bounds beyond what a field holds are held to it
// (a whole number -999999 to 9999999, a real number within +-1e9).

#include <QComboBox>
#include <QLineEdit>

#include <cstdint>

#include "scripting/script_prompt.h"
#include "tools/kv_dlg_base.h"

namespace kvt {

class TEditNumber;
class TEditRealNumber;

class TScriptPromptDlg : public TKVDlgBase {
public:
  static constexpr int32_t kLabelId = 100;
  static constexpr int32_t kValueId = 101;
  static constexpr int32_t kSecondValueId = 102;

  TScriptPromptDlg(QWidget* parent, const TPromptRequest& request);

  // The values entered, finished as the prompt asks (whole numbers cut, reals rounded to 0.01,
  // within the bounds); false when a list has no entry chosen.
  bool Values(TPromptValues& values) const;

  void accept() override;

private:
  const TPromptRequest request;
  QLineEdit* text = nullptr;
  TEditNumber* whole = nullptr;
  TEditRealNumber* real[2] = {nullptr, nullptr};
  QComboBox* list = nullptr;
};

}  // namespace kvt
