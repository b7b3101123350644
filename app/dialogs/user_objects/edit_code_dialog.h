#pragma once
// "Source": a script text in a fixed-pitch edit with a "Save" button and "Cancel". Read-only
// hides the first button unless a button text or question is given; a button text replaces
// "Save". With a question ("%s" takes the button text), the first button asks it first (OK and
// Cancel) and Cancel keeps the dialog open. The caller's text changes only after the first
// button, and only in editable mode.

#include <string>

#include "app/dialogs/base/app_dialog.h"

class QPlainTextEdit;
class QPushButton;

namespace kvt {

struct TEditCodeRequest {
  std::string caption;
  bool readOnly = false;
  std::string buttonText;  // empty: "Save"
  std::string question;    // empty: none
};

class TEditCodeDlg : public TKVTAppDialog {
public:
  static constexpr int32_t kCodeId = 101;

  TEditCodeDlg(QWidget* parent, const TEditCodeRequest& request, const std::string& text);
  std::string Text() const;
  QPlainTextEdit& Code() const { return *code; }
  QPushButton& FirstButton() const { return *first; }
  void accept() override;

private:
  TEditCodeRequest request;
  QPlainTextEdit* code;
  QPushButton* first;
};

// Shows the dialog; true when the first button was confirmed. In editable mode the text is
// then the edit's text.
bool EditCode(QWidget* parent, const TEditCodeRequest& request, std::string& text);

}  // namespace kvt
