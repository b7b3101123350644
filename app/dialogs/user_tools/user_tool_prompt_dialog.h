#pragma once
// TUToolPromptDlg: "User Tool Input" (642), a tabbed dialog with one TUToolPromptTab page (643)
// "Prompt 1", "Prompt 2" ... per prompt of the tool's command line. A page shows the prompt's
// label and, by its type, an edit field, a number field (its bounds checked at OK with the
// number field's message) or a drop-down list. The prompts are copied; Prompts() gives the
// answers after OK.

#include <QPointer>
#include <memory>
#include <vector>

#include "app/dialogs/base/app_property_dialog.h"
#include "app/dialogs/base/app_property_page.h"
#include "scripting/user_tools/user_tool_prompts.h"

class QComboBox;
class QLineEdit;

namespace kvt {

class TEditNumber;

inline constexpr int32_t kUserToolInputDlgId = 642;

class TUToolPromptTab : public TKVTPropertyPage {
public:
  static constexpr int32_t kPageId = 643;
  static constexpr int32_t kLabelId = 101;
  static constexpr int32_t kTextId = 102;
  static constexpr int32_t kNumberId = 103;
  static constexpr int32_t kListId = 104;

  TUToolPromptTab(TKVPropertyDialog* dialog, TToolPrompt& prompt);
  void TransferData(TTransferDirection direction) override;

protected:
  void CreateControls(QWidget& window) override;

private:
  TToolPrompt& prompt;
  QPointer<QLineEdit> text;
  QPointer<TEditNumber> number;
  QPointer<QComboBox> list;
};

class TUToolPromptDlg : public TKVTPropertyDlg {
public:
  TUToolPromptDlg(QWidget* parent, const std::vector<TToolPrompt>& prompts);
  ~TUToolPromptDlg() override;

  const std::vector<TToolPrompt>& Prompts() const { return prompts; }
  TUToolPromptTab* Page(size_t index) const { return pages[index].get(); }

private:
  std::vector<TToolPrompt> prompts;
  std::vector<std::unique_ptr<TUToolPromptTab>> pages;
};

// Runs the dialog; on OK the prompts take the answers and the result is true.
bool AskToolPrompts(QWidget* parent, std::vector<TToolPrompt>& prompts);

}  // namespace kvt
