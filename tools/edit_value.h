#pragma once
// TKRVEditValue: the base of the number fields. A QAbstractSpinBox whose arrows, Up and Down
// keys and mouse wheel all step through Step(+1 or -1), which each field defines. PageUp,
// PageDown and Ctrl do not step (they pass to the dialog). Typed characters are filtered by
// the field (AcceptsChar), and typing that could only leave the value out of range is refused
// silently (a field of 0 to 3 never shows 999); the range itself is checked when the dialog
// closes (CanClose in the fields), which names the field and its range, so typing never shows
// a message.
//
// A field that gets the focus selects its whole text, as a dialog's fields do, except after a
// click, after a popup closes, and with kEditNoSelectOnTab (then no focus selects it).
//
// The option bits are those of TKRVEdit (tools/krv_edit.h).

#include <QAbstractSpinBox>
#include <cstdint>
#include <string>

#include "tools/dialog_transfer.h"

namespace kvt {

class TKRVEditValue : public QAbstractSpinBox, public TClosableControl {
public:
  TKRVEditValue(QWidget* parent, int textLimit);

  virtual void Step(int direction) = 0;
  // Step(+1) for a delta of 0 or more, Step(-1) below 0.
  virtual void SpinStep(int delta);

  void SetOption(uint32_t bit);
  void ClearOption(uint32_t bit);
  bool HasOption(uint32_t bit) const { return (options & bit) != 0; }

  // The text as UTF-8, cut to at most maxBytes bytes on a character boundary.
  std::string GetText(int maxBytes) const;

  // QAbstractSpinBox: the built-in arrows step through SpinStep.
  void stepBy(int steps) override;
  // Room for the widest text the field shows (SizeText) and its arrows, as a spin box of
  // that range asks: beside a stretching control the field still shows its numbers.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  // The widest text the field shows; by default six digits, fewer when the text limit is lower.
  virtual QString SizeText() const;
  // Whether a typed character reaches the text; a field may beep when it refuses one.
  virtual bool AcceptsChar(char16_t c) = 0;

  // Puts text in the field, caret at the start and nothing selected.
  void SetTextAtStart(const QString& text);
  // The refusal of CanClose: a message box "message" owned by the field's window, captioned
  // with the field's name (FieldName), exclamation icon; then characters 0 to selectEnd are
  // selected and the field takes the focus. Returns false.
  bool RefuseValue(const char* message, int selectEnd);
  // What the user knows the field by: its window title, else the text of the label whose buddy
  // it is, without the mnemonic and the closing colon; empty when it has neither.
  QString FieldName() const;
  // Whether an edit that makes the text `input` (a number of that value) can be refused while
  // typing: it adds characters, and no further typing can bring the value back into the range
  // (a positive value above a maximum of 0 or more, a negative one below a minimum of 0 or
  // less). Deleting characters is always allowed, so that a value out of range can be mended.
  bool CannotComeIntoRange(const QString& input, double value, double minimum,
                           double maximum) const;

  StepEnabled stepEnabled() const override;
  // Only the text limit: the range is checked at close, never while typing.
  QValidator::State validate(QString& input, int& pos) const override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

private:
  int textLimit;
  uint32_t options = 0;
};

}  // namespace kvt
