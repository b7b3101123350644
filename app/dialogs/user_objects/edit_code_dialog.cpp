/*
 * Shows a script text in a fixed-pitch, unwrapped plain-text edit, with a first button and Cancel.
 * The first button's label is Save or the request's text. Clicking it runs accept, which first
 * asks the request's question, if any, in an OK/Cancel box; only OK closes the dialog with IDOK.
 * EditCode copies the edited text back only then, and only when the request is not read-only.
 */
#include "app/dialogs/user_objects/edit_code_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "tools/format_message_box.h"
#include "tools/message_box_service.h"

namespace kvt {
namespace {

constexpr int kCodeDialogId = 166;

}  // namespace

TEditCodeDlg::TEditCodeDlg(QWidget* parent, const TEditCodeRequest& request,
                           const std::string& text)
    : TKVTAppDialog(parent, kCodeDialogId), request(request), code(new QPlainTextEdit(this)) {
  setWindowTitle(request.caption.empty() ? QStringLiteral("Source")
                                         : QString::fromStdString(request.caption));
  SetControlId(code, kCodeId);
  // Plain text in a fixed-pitch face: scripts line up as written, and nothing is markup.
  code->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  code->setLineWrapMode(QPlainTextEdit::NoWrap);
  code->setPlainText(QString::fromStdString(text));
  code->setReadOnly(request.readOnly);
  code->setMinimumSize(560, 360);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
  // The first button is kept as a field because accept reads its label to fill the question.
  first = buttons->button(QDialogButtonBox::Save);
  SetControlId(first, IDOK);
  SetControlId(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
  first->setText(request.buttonText.empty() ? QStringLiteral("&Save")
                                            : QString::fromStdString(request.buttonText));
  // The button shows when editing, or when a button text or question gives it a purpose; a plain
  // read-only view offers only Cancel.
  first->setVisible(!request.readOnly || !request.buttonText.empty() || !request.question.empty());
  // The button is wired to clicked, not to the box's accepted signal, so only this button reaches
  // accept.
  connect(first, &QPushButton::clicked, this, [this] { accept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(code);
  layout->addWidget(buttons);
}

std::string TEditCodeDlg::Text() const { return code->toPlainText().toStdString(); }

void TEditCodeDlg::accept() {
  if (!request.question.empty()) {
    // The mnemonic marker is removed, so "&Save" reads "Save" in the question.
    const std::string button = first->text().remove(QLatin1Char('&')).toStdString();
    const std::string caption = windowTitle().toStdString();
    // The question is a format with one "%s": filled here, shown as it then reads.
    std::string question = request.question;
    const size_t at = question.find("%s");
    // Only the first "%s" is replaced, by the label.
    if (at != std::string::npos) question.replace(at, 2, button);
    // Passing the question through "%s" keeps any % signs it contains literal.
    if (FormatMessageBox(this, MB_OKCANCEL | MB_ICONQUESTION, caption.c_str(), "%s",
                         question.c_str()) != IDOK)
      return;
  }
  TKVTAppDialog::accept();
}

bool EditCode(QWidget* parent, const TEditCodeRequest& request, std::string& text) {
  TEditCodeDlg dialog(parent, request, text);
  if (dialog.exec() != IDOK) return false;
  if (!request.readOnly) text = dialog.Text();
  return true;
}

}  // namespace kvt
