/*
 * Implements the real-number spin field. SetValue writes values into the text through
 * FormatRealFieldText, and GetValue reads them back; both round to the field's decimals. Step, the
 * arrows and the wheel all go through GetValue and SetValue, so a step starts from the text as
 * typed. While typing, AcceptsChar filters characters and validate refuses growth past the range;
 * CanClose checks the full range when the dialog closes.
 */
#include "tools/edit_real_number.h"

#include <QApplication>
#include <QLineEdit>
#include <cmath>

#include "utils/char_class.h"
#include "utils/number_helpers.h"
#include "utils/number_text.h"

namespace kvt {

namespace {

constexpr int kRealTextLimit = 20;

}  // namespace

std::string FormatRealFieldText(float value, int decimals) {
  // A zero shown negated (a position 0 on a field that shows it negated) is still "0".
  if (value == 0.0f) value = 0.0f;
  std::string text = FormatGeneral(value, 6);
  // Only an exponent form is rewritten; for example, 1e-7 with 5 decimals comes out of FormatFixed
  // as "0.00000" and is trimmed below to "0".
  if (text.find('e') == std::string::npos) return text;
  text = FormatFixed(value, decimals);
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  // A tiny negative value such as -1e-7 trims to "-0", which is shown as "0".
  return text == "-0" ? "0" : text;
}

TEditRealNumber::TEditRealNumber(QWidget* parent, float minimum, float maximum, float step)
    : TKRVEditValue(parent, kRealTextLimit), minimum(minimum), maximum(maximum), step(step) {}

void TEditRealNumber::SetRange(float newMinimum, float newMaximum) {
  minimum = newMinimum;
  maximum = newMaximum;
}

void TEditRealNumber::SetValue(float value) {
  // Without allowEmpty the marker is written as an ordinary number.
  if (value == kEmptyRealValue && allowEmpty) {
    SetTextAtStart(QString());
    return;
  }
  SetTextAtStart(
      QString::fromStdString(FormatRealFieldText(RoundToDecimals(value, decimals), decimals)));
}

float TEditRealNumber::GetValue() const {
  const std::string text = GetText(32);
  float value = kEmptyRealValue;
  // A non-empty text that ParseRealPrefix cannot read gives 0.
  if (!text.empty() && !ParseRealPrefix(text.c_str(), value)) value = 0.0f;
  return RoundToDecimals(value, decimals);
}

void TEditRealNumber::Step(int direction) {
  const float v = GetValue();
  if (allowEmpty && v == kEmptyRealValue) {
    SetValue(minimum < 0 && maximum > 0 ? 0.0f : minimum);
    return;
  }
  if (step == 0) return;
  // m is v truncated toward zero to a multiple of step. With step 0.5, v 1.48 and direction +1, m
  // starts at 1.0, lies below v and so becomes 1.5, then lies within 0.05 of v and so becomes 2.0.
  float m = step * std::trunc(v / step);
  if (SignReal(m - v) != direction) m += direction * step;
  if (std::fabs(m - v) < step / 10) m += direction * step;
  if (m > maximum) m = maximum;
  if (m < minimum) m = minimum;
  SetValue(m);
}

bool TEditRealNumber::CanClose() {
  // A disabled field never blocks closing.
  if (!isEnabled()) return true;
  const std::string text = GetText(32);
  if (text.empty() && allowEmpty) return true;
  if (IsNumberText(text.c_str(), true)) {
    const float value = GetValue();
    if (minimum <= value && value <= maximum) return true;
  }
  const std::string message =
      "Enter a number from " + FormatGeneral(minimum) + " to " + FormatGeneral(maximum) + ".";
  return RefuseValue(message.c_str(), 30);
}

QValidator::State TEditRealNumber::validate(QString& input, int& pos) const {
  const QValidator::State state = TKRVEditValue::validate(input, pos);
  const std::string text = input.toStdString();
  float value = 0.0f;
  if (state == QValidator::Invalid || !IsNumberText(text.c_str(), true) ||
      !ParseRealPrefix(text.c_str(), value))
    return state;
  return CannotComeIntoRange(input, value, minimum, maximum) ? QValidator::Invalid : state;
}

bool TEditRealNumber::AcceptsChar(char16_t c) {
  // Signs and digits pass anywhere; an ill-formed text is left for CanClose to refuse.
  if (c < 0x20 || c == 0x7F || c == '+' || c == '-' || (c >= '0' && c <= '9')) return true;
  if (c == '.') {
    // A point that the typing replaces is no obstacle.
    const QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    const int selStart = edit->hasSelectedText() ? edit->selectionStart() : -1;
    // Without a selection both bounds are -1, so every point in the text counts as outside. With
    // "1.5" and ".5" selected, the point lies inside the selection and '.' is allowed.
    const int selEnd = selStart < 0 ? -1 : selStart + static_cast<int>(edit->selectedText().size());
    bool pointOutside = false;
    for (int i = 0; i < text.size(); ++i)
      if (text[i] == u'.' && (i < selStart || i >= selEnd)) pointOutside = true;
    if (!pointOutside) return true;
  }
  QApplication::beep();
  return false;
}

}  // namespace kvt
