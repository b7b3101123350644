/*
 * Shows an application-modal progress window for a task that runs on the UI thread, and keeps the
 * shown windows on a stack owned by the application object. Showing a dialog puts it on that stack
 * and hiding or deleting it takes it off, so the static CheckCancel and AnyActive look only at the
 * last one still shown. The task writes status lines and bars between its steps and polls
 * IsCancelled, which handles window events at most once every kPumpIntervalMs. Cancel, Escape and
 * the close button only set a flag, and only after a Yes in the confirmation box.
 */
#include "tools/long_task_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "tools/format_message_box.h"
#include "tools/gauge.h"
#include "tools/message_box_service.h"
#include "tools/window_placement.h"
#include "utils/text_encoding.h"

namespace kvt {

namespace {

// The shown dialogs, the active one last; a child of the application object.
class TLongTaskStack : public QObject {
public:
  // The stack is found by object name among the application's direct children, so every dialog
  // shares one stack. With make, it is created on first use and goes away with the application;
  // without an application object the answer is null.
  static TLongTaskStack* Find(bool make) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return nullptr;
    auto* stack = application->findChild<TLongTaskStack*>(Name(), Qt::FindDirectChildrenOnly);
    if (!stack && make) {
      stack = new TLongTaskStack;
      stack->setParent(application);
      stack->setObjectName(Name());
    }
    return stack;
  }
  static QString Name() { return QStringLiteral("kvtLongTaskStack"); }

  // Drops entries whose dialog was destroyed before it deactivated, so the answer is the last live
  // dialog, or null.
  TLongTaskDlg* Top() {
    while (!dialogs.empty() && !dialogs.back()) dialogs.pop_back();
    return dialogs.empty() ? nullptr : dialogs.back().data();
  }
  std::vector<QPointer<TLongTaskDlg>> dialogs;
};

// The dialogs with a caption of their own.
struct TTemplate {
  int id;
  const char* caption;
};

// A resource id listed here sets the window title to its caption; any other id leaves the title
// unset.
constexpr TTemplate kTemplates[] = {{571, ""}, {574, "Working"}};

// The status column is wide enough for this many average characters.
constexpr int kStatusColumnChars = 45;

// Null gives an empty string; the byte count used is what Utf8CompleteLength reports for the text.
QString FromUtf8(const char* text) {
  if (!text) return {};
  const std::string_view view(text);
  return QString::fromUtf8(view.data(), static_cast<qsizetype>(Utf8CompleteLength(view)));
}

}  // namespace

TLongTaskDlg::TLongTaskDlg(QWidget* parent, int resourceId, int statusLineCount,
                           int progressBarCount)
    : QDialog(parent) {
  setWindowModality(Qt::ApplicationModal);
  const TTemplate* known = nullptr;
  for (const TTemplate& t : kTemplates)
    if (t.id == resourceId) known = &t;
  if (known) setWindowTitle(QString::fromUtf8(known->caption));

  // The lines, then the bars, in a column with Cancel at its right.
  auto* column = new QVBoxLayout;
  // Negative counts give no lines, and bars are clamped to 0..2 to match the two slots of bars;
  // for example, 3 bars become 2.
  const int lineCount = std::max(statusLineCount, 0);
  for (int i = 0; i < lineCount; ++i) {
    auto* label = new QLabel(i == 0 ? QStringLiteral("Initializing...") : QString(), this);
    label->setTextFormat(Qt::PlainText);
    // Each label is at least 45 average characters wide, so short status texts do not narrow the
    // window.
    label->setMinimumWidth(QFontMetrics(font()).averageCharWidth() * kStatusColumnChars);
    column->addWidget(label);
    lines.push_back(label);
  }
  const int barCount = std::clamp(progressBarCount, 0, 2);
  for (int i = 0; i < barCount; ++i) {
    bars[i].gauge = new TGauge(this, 2);
    bars[i].gauge->setFixedHeight(QFontMetrics(font()).height());
    column->addWidget(bars[i].gauge);
  }
  column->addStretch();
  cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  connect(cancelButton, &QPushButton::clicked, this, &TLongTaskDlg::ConfirmCancel);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(column, 1);
  layout->addWidget(cancelButton, 0, Qt::AlignTop);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Takes the dialog off the stack even when it is deleted while shown, without a hide first.
TLongTaskDlg::~TLongTaskDlg() { Deactivate(); }

QLabel* TLongTaskDlg::StatusLabel(int line) const {
  return line >= 0 && line < static_cast<int>(lines.size()) ? lines[line] : nullptr;
}

void TLongTaskDlg::SetStatusLine(int line, const char* text) {
  if (QLabel* label = StatusLabel(line)) label->setText(FromUtf8(text));
}

// The text is formatted into a zeroed 256-byte buffer, where vsnprintf cuts longer output to 255
// bytes. Nothing happens when the dialog has no status line.
void TLongTaskDlg::SetStatusf(const char* format, ...) {
  if (lines.empty() || !format) return;
  char buffer[256] = {};
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  SetStatusLine(0, buffer);
}

void TLongTaskDlg::SetStatusLinef(int line, const char* format, ...) {
  if (!StatusLabel(line) || !format) return;
  char buffer[256] = {};
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  SetStatusLine(line, buffer);
}

void TLongTaskDlg::SetBarRange(int index, int maximum) {
  if (TGauge* gauge = bars[index].gauge) gauge->SetRange(maximum);
}

void TLongTaskDlg::SetBarValue(int index, int value) {
  if (TGauge* gauge = bars[index].gauge) gauge->SetValue(value);
}

void TLongTaskDlg::SetBarLed(int index, int spacing, int thicknessPercent) {
  if (TGauge* gauge = bars[index].gauge) gauge->SetLed(spacing, thicknessPercent);
}

// Activate runs before the window appears, so the dialog is centred and stacked once per show
// rather than on every setVisible(true) while it is already active. Deactivate follows the hide.
void TLongTaskDlg::setVisible(bool visible) {
  if (visible && !active) Activate();
  QDialog::setVisible(visible);
  if (!visible) Deactivate();
}

void TLongTaskDlg::Activate() {
  // Sized by its layout first, so that its middle, not its corner, is at the screen's centre.
  adjustSize();
  CenterWindowOnScreen(*this);
  // Each show resets both bars to a range of 100, which replaces any range set before the show.
  // The second bar also gets LED segments with spacing 2 and thickness 90 percent.
  for (TBarPair& bar : bars)
    if (bar.gauge) bar.gauge->SetRange(100);
  if (bars[1].gauge) bars[1].gauge->SetLed(2, 90);
  if (TLongTaskStack* stack = TLongTaskStack::Find(true)) stack->dialogs.emplace_back(this);
  active = true;
}

void TLongTaskDlg::Deactivate() {
  if (!active) return;
  active = false;
  if (TLongTaskStack* stack = TLongTaskStack::Find(false)) {
    auto& dialogs = stack->dialogs;
    // Removes this dialog and any destroyed entries wherever they sit, so a dialog closed out of
    // order leaves the others stacked in order.
    dialogs.erase(
        std::remove_if(dialogs.begin(), dialogs.end(),
                       [this](const QPointer<TLongTaskDlg>& d) { return !d || d == this; }),
        dialogs.end());
  }
}

bool TLongTaskDlg::IsCancelled() {
  // The first call always pumps because the timer is still invalid; later calls pump only once 20
  // ms have passed. For example, a task polling every 1 ms has events handled about every 20th
  // call.
  if (!sincePump.isValid() || sincePump.elapsed() >= kPumpIntervalMs) {
    QCoreApplication::processEvents();
    sincePump.start();
  }
  return cancelled;
}

void TLongTaskDlg::Close() { hide(); }

void TLongTaskDlg::ConfirmCancel() {
  // Once cancelled, the box is not shown again, and a No leaves the flag false. The focus returns
  // to Cancel either way.
  if (!cancelled) {
    const int answer = FormatMessageBox(this, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL,
                                        "Cancel Confirmation", "%s", "Are you sure?");
    cancelled = answer == IDYES;
  }
  cancelButton->setFocus(Qt::OtherFocusReason);
}

void TLongTaskDlg::WarnOrCancel(const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  const int answer = FormatMessageBoxV(this, MB_OKCANCEL | MB_ICONINFORMATION | MB_TASKMODAL,
                                       "Warning", format, args);
  va_end(args);
  // Only Cancel leads on to the confirmation; OK lets the task continue with the flag unchanged.
  if (answer == IDCANCEL) ConfirmCancel();
  cancelButton->setFocus(Qt::OtherFocusReason);
}

void TLongTaskDlg::closeEvent(QCloseEvent* event) {
  // The window's close button cancels as the Cancel button does.
  event->ignore();
  ConfirmCancel();
}

bool TLongTaskDlg::CheckCancel() {
  TLongTaskStack* stack = TLongTaskStack::Find(false);
  // Only the top dialog's flag is consulted.
  TLongTaskDlg* dialog = stack ? stack->Top() : nullptr;
  return dialog && dialog->IsCancelled();
}

bool TLongTaskDlg::AnyActive() {
  TLongTaskStack* stack = TLongTaskStack::Find(false);
  return stack && stack->Top() != nullptr;
}

}  // namespace kvt
