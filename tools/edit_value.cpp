#include "tools/edit_value.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QWheelEvent>
#include <algorithm>

#include "tools/format_message_box.h"
#include "tools/krv_edit.h"
#include "tools/message_box_service.h"

namespace kvt {

TKRVEditValue::TKRVEditValue(QWidget* parent, int textLimit)
    : QAbstractSpinBox(parent), textLimit(textLimit) {}

QValidator::State TKRVEditValue::validate(QString& input, int&) const {
  return TTextLimitValidator::LimitAllows(input, textLimit) ? QValidator::Acceptable
                                                            : QValidator::Invalid;
}

void TKRVEditValue::SpinStep(int delta) { Step(delta >= 0 ? 1 : -1); }

void TKRVEditValue::SetOption(uint32_t bit) {
  options |= bit;
  ApplyEditFont(*this, options);
}

void TKRVEditValue::ClearOption(uint32_t bit) {
  options &= ~bit;
  ApplyEditFont(*this, options);
}

std::string TKRVEditValue::GetText(int maxBytes) const { return CutUtf8(text(), maxBytes); }

void TKRVEditValue::stepBy(int steps) {
  if (steps != 0) SpinStep(steps);
}

QString TKRVEditValue::SizeText() const {
  return QString(textLimit > 0 ? std::min(textLimit, 6) : 6, QLatin1Char('0'));
}

QSize TKRVEditValue::sizeHint() const {
  ensurePolished();
  const int textWidth = fontMetrics().horizontalAdvance(SizeText() + QLatin1Char(' ')) + 2;
  QStyleOptionSpinBox option;
  initStyleOption(&option);
  const QSize content(textWidth, lineEdit()->sizeHint().height());
  return style()->sizeFromContents(QStyle::CT_SpinBox, &option, content, this);
}

QSize TKRVEditValue::minimumSizeHint() const { return sizeHint(); }

void TKRVEditValue::SetTextAtStart(const QString& text) {
  lineEdit()->setText(text);
  lineEdit()->setCursorPosition(0);
  lineEdit()->deselect();
}

QString TKRVEditValue::FieldName() const {
  if (!windowTitle().isEmpty()) return windowTitle();
  for (const QLabel* label : window()->findChildren<QLabel*>()) {
    if (label->buddy() != this) continue;
    QString name;
    const QString text = label->text();
    for (qsizetype i = 0; i < text.size(); ++i) {
      // "&&" shows one ampersand; a single one marks the mnemonic.
      if (text[i] != u'&') {
        name += text[i];
      } else if (i + 1 < text.size() && text[i + 1] == u'&') {
        name += u'&';
        ++i;
      }
    }
    name = name.trimmed();
    if (name.endsWith(u':')) name.chop(1);
    return name.trimmed();
  }
  return {};
}

bool TKRVEditValue::CannotComeIntoRange(const QString& input, double value, double minimum,
                                        double maximum) const {
  if (input.size() < text().size()) return false;
  return (value > 0 && maximum >= 0 && value > maximum) ||
         (value < 0 && minimum <= 0 && value < minimum);
}

bool TKRVEditValue::RefuseValue(const char* message, int selectEnd) {
  const std::string caption = CutUtf8(FieldName(), 1024);
  FormatMessageBox(this, MB_OK | MB_ICONEXCLAMATION, caption.c_str(), "%s", message);
  // Focus first: the focus selects the whole text, the refusal only its leading characters.
  setFocus(Qt::OtherFocusReason);
  lineEdit()->setSelection(0, selectEnd);
  return false;
}

QAbstractSpinBox::StepEnabled TKRVEditValue::stepEnabled() const {
  return isEnabled() && !isReadOnly() ? (StepUpEnabled | StepDownEnabled) : StepNone;
}

void TKRVEditValue::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
      Step(1);
      event->accept();
      return;
    case Qt::Key_Down:
      Step(-1);
      event->accept();
      return;
    // No page steps: the keys go on to the dialog.
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: event->ignore(); return;
    default: break;
  }
  // A key with Ctrl or Alt is a command or a mnemonic, not a typed character.
  const QString typed = event->text();
  if (!typed.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    for (QChar c : typed) {
      if (!AcceptsChar(c.unicode())) {
        event->accept();
        return;
      }
    }
  }
  QAbstractSpinBox::keyPressEvent(event);
}

void TKRVEditValue::wheelEvent(QWheelEvent* event) {
  // Only the vertical wheel steps; a notch away from the user steps up.
  const int delta = event->angleDelta().y();
  if (delta == 0 || !isEnabled()) {
    event->ignore();
    return;
  }
  SpinStep(delta);
  event->accept();
}

void TKRVEditValue::focusInEvent(QFocusEvent* event) {
  QFocusEvent adjusted(event->type(), EditFocusReason(event->reason(), options));
  QAbstractSpinBox::focusInEvent(&adjusted);
  // A dialog hands its field the focus with the whole value selected, so that typing replaces
  // it; a click places the caret, a closed popup leaves the text as it was, and the option
  // keeps the dialog from selecting at all.
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason ||
      (options & kEditNoSelectOnTab))
    return;
  selectAll();
}

}  // namespace kvt
