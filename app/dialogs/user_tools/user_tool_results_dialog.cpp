/*
 * Builds the tool results dialog, which has a label, three stream radio buttons, one read-only
 * text view and OK, plus Cancel when the form allows it. The view shows the input, output or error
 * stream of a run result. The dialog keeps that result by reference, so the result must outlive
 * the dialog. Show takes the chosen stream's bytes from the result and refills the view.
 * ShowToolResults runs the dialog modally and reports whether it closed with OK.
 */
#include "app/dialogs/user_tools/user_tool_results_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kvt {

namespace {

// Tool output is outside data: shown as plain text, cut, with zero bytes made visible blanks.
QString StreamText(const std::string& bytes) {
  // substr from 0 never throws: a stream shorter than kToolTextCap is kept whole, and a longer one
  // is cut to exactly kToolTextCap bytes.
  std::string text = bytes.substr(0, kToolTextCap);
  for (char& c : text)
    if (c == '\0') c = ' ';
  // The explicit length makes the conversion cover every kept byte.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TKVUserToolResultsDlg::TKVUserToolResultsDlg(QWidget* parent, const TToolResultsForm& form,
                                             const TToolRunResult& result)
    : TKVTAppDialog(parent, kUserToolResultsDlgId), result(result) {
  setWindowTitle(QString::fromStdString(form.caption));
  resize(620, 420);
  auto* label = new QLabel(QString::fromStdString(form.label), this);
  SetControlId(label, kLabelId);
  auto* radios = new QHBoxLayout;
  // Each row ties a radio label (the ampersand marks its mnemonic) to its control id and the
  // stream it shows.
  const struct {
    const char* text;
    int32_t id;
    TToolStream stream;
  } kStreams[] = {{"STD&IN", kInputId, TToolStream::kInput},
                  {"STD&OUT", kOutputId, TToolStream::kOutput},
                  {"STD&ERR", kErrorsId, TToolStream::kErrors}};
  for (const auto& entry : kStreams) {
    auto* radio = new QRadioButton(QString::fromUtf8(entry.text), this);
    SetControlId(radio, entry.id);
    // The checked state is set before the toggled signal is connected, so no Show call fires from
    // here during construction.
    radio->setChecked(entry.stream == form.shown);
    // The stream is copied out of the loop entry so the lambda holds its own value.
    const TToolStream stream = entry.stream;
    // Show runs only when a radio turns on, so a switch refills the view once and not also for the
    // radio turning off.
    connect(radio, &QRadioButton::toggled, this, [this, stream](bool on) {
      if (on) Show(stream);
    });
    radios->addWidget(radio);
  }
  radios->addStretch();
  view = new QTextBrowser(this);
  // Tool output keeps its own line breaks; long lines scroll sideways instead of wrapping.
  view->setLineWrapMode(QTextEdit::NoWrap);
  SetControlId(view, kTextId);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  SetControlId(buttons->button(QDialogButtonBox::Ok), IDOK);
  // Without canCancel, OK is the only button, so the dialog cannot end with the Cancel button.
  if (form.canCancel) {
    buttons->addButton(QDialogButtonBox::Cancel);
    SetControlId(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
  }
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addLayout(radios);
  // Stretch factor 1 gives the text view all spare height.
  layout->addWidget(view, 1);
  layout->addWidget(buttons);
  // Fills the view for the initial stream, since the setChecked calls above fired no Show.
  Show(form.shown);
}

void TKVUserToolResultsDlg::Show(TToolStream stream) {
  // Any stream that is neither input nor output shows the error stream.
  const std::string& bytes = stream == TToolStream::kInput    ? result.input
                             : stream == TToolStream::kOutput ? result.output
                                                              : result.errors;
  view->setPlainText(StreamText(bytes));
}

bool ShowToolResults(QWidget* parent, const TToolResultsForm& form, const TToolRunResult& result) {
  TKVUserToolResultsDlg dialog(parent, form, result);
  // True only when exec's result equals IDOK; Cancel or closing the window gives false.
  return dialog.exec() == IDOK;
}

}  // namespace kvt
