/*
 * Asks for a user tool's input on one page per prompt: each TUToolPromptTab builds a label and one
 * field fitting the prompt's type, and TransferData moves the value between that field and the
 * prompt it refers to. The dialog copies the prompts into its own vector and each page refers to
 * an element of that copy, so the vector must not be resized once pages exist. AskToolPrompts
 * copies the edited prompts back only on OK.
 */
#include "app/dialogs/user_tools/user_tool_prompt_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

#include "tools/edit_number.h"

namespace kvt {

TUToolPromptTab::TUToolPromptTab(TKVPropertyDialog* dialog, TToolPrompt& prompt)
    : TKVTPropertyPage(dialog, kPageId), prompt(prompt) {}

void TUToolPromptTab::CreateControls(QWidget& window) {
  auto* layout = new QVBoxLayout(&window);
  auto* label = new QLabel(QString::fromStdString(prompt.label), &window);
  label->setWordWrap(true);
  SetControlId(label, kLabelId);
  layout->addWidget(label);
  QWidget* field = nullptr;
  // Only the pointer for the prompt's type is set; the others stay null, which TransferData uses
  // to pick the field.
  switch (prompt.type) {
    case TToolPromptType::kText:
      text = new QLineEdit(&window);
      SetControlId(text, kTextId);
      field = text;
      break;
    case TToolPromptType::kNumber:
      // The number field is bounded by the prompt's low and high.
      number = new TEditNumber(&window, prompt.low, prompt.high, 1);
      SetControlId(number, kNumberId);
      field = number;
      break;
    case TToolPromptType::kList:
      list = new QComboBox(&window);
      for (const std::string& entry : prompt.entries) list->addItem(QString::fromStdString(entry));
      SetControlId(list, kListId);
      field = list;
      break;
  }
  label->setBuddy(field);
  layout->addWidget(field);
  layout->addStretch();
}

void TUToolPromptTab::TransferData(TTransferDirection direction) {
  // Pages are built when first shown, so a page never shown transfers nothing and its prompt keeps
  // its values.
  if (!HasWindow()) return;
  // SetData fills the field from the prompt; the other direction reads the field back into it.
  const bool show = direction == TTransferDirection::SetData;
  if (text) {
    if (show)
      text->setText(QString::fromStdString(prompt.text));
    else
      prompt.text = text->text().toStdString();
  }
  if (number) {
    if (show)
      number->SetValue(prompt.number);
    else
      prompt.number = number->GetValue();
  }
  if (list) {
    if (show)
      list->setCurrentIndex(prompt.choice);
    else
      prompt.choice = list->currentIndex();
  }
}

TUToolPromptDlg::TUToolPromptDlg(QWidget* parent, const std::vector<TToolPrompt>& prompts)
    : TKVTPropertyDlg(parent, kUserToolInputDlgId,
                      kAppTabStyle | ptsCreateOnShow | ptsFocusPageFirst),
      prompts(prompts) {
  setWindowTitle(QStringLiteral("User Tool Input"));
  resize(420, 240);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  // Fixed positions put OK and Cancel at the bottom right of the 420 by 240 window.
  ok->setGeometry(230, 204, 84, 28);
  BindCommand(ok, IDOK);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setGeometry(324, 204, 84, 28);
  BindCommand(cancel, IDCANCEL);
  for (size_t i = 0; i < this->prompts.size(); ++i) {
    // Each page refers to this->prompts[i], the dialog's copy, not the caller's vector.
    pages.push_back(std::make_unique<TUToolPromptTab>(this, this->prompts[i]));
    // Tab titles count from 1: "Prompt 1", "Prompt 2" and so on.
    const std::string name = "Prompt " + std::to_string(i + 1);
    AddPage(name.c_str(), pages.back().get());
  }
}

TUToolPromptDlg::~TUToolPromptDlg() = default;

bool AskToolPrompts(QWidget* parent, std::vector<TToolPrompt>& prompts) {
  TUToolPromptDlg dialog(parent, prompts);
  if (dialog.Execute() != IDOK) return false;
  // Prompts gives the dialog's copy, holding what the pages read back.
  prompts = dialog.Prompts();
  return true;
}

}  // namespace kvt
