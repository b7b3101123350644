/*
 * Builds the script prompt dialog from a request and reads the answer back. The constructor lays
 * out a plain-text label and then the field or fields for the request's kind: a line edit, a
 * whole-number field, one or two real-number fields, or a combo box. It keeps a pointer only to
 * what it made, and the other pointers stay null. Values switches on the same kind, so it only
 * touches the field that exists. accept lets the dialog close only once its controls agree.
 */
#include "scripting/qt/script_prompt_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "scripting/script_dialog_calls.h"
#include "tools/dialog_transfer.h"
#include "tools/edit_number.h"
#include "tools/edit_real_number.h"
#include "tools/message_box_service.h"

namespace kvt {

namespace {

// A script may give any bounds; the fields hold these (a whole-number field seven characters).
constexpr double kWholeFieldLow = -999999;
constexpr double kWholeFieldHigh = 9999999;
constexpr double kRealFieldLimit = 1e9;

// Clamps before the cast, so a bound far outside the int32_t range never reaches the conversion;
// for example, 1e12 gives 9999999 and -5e6 gives -999999.
int32_t WholeBound(double bound) {
  return static_cast<int32_t>(std::clamp(bound, kWholeFieldLow, kWholeFieldHigh));
}

// Real fields are held the same way: 5e12 becomes 1e9 before the narrowing to float.
float RealBound(double bound) {
  return static_cast<float>(std::clamp(bound, -kRealFieldLimit, kRealFieldLimit));
}

// Passes the byte count, so the text need not end at a terminating zero and an embedded zero byte
// is kept.
QString PromptText(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

TScriptPromptDlg::TScriptPromptDlg(QWidget* parent, const TPromptRequest& request)
    : TKVDlgBase(parent, 0), request(request) {
  setObjectName(QStringLiteral("KVTLuaDlg"));
  setWindowTitle(QStringLiteral("User Prompt"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(PromptText(request.label), this);
  // Plain text, so markup in a script's label is shown literally rather than interpreted.
  label->setTextFormat(Qt::PlainText);
  SetControlId(label, kLabelId);
  layout->addWidget(label);
  // Captures the constructor's request by reference and is only called within the constructor.
  // Each real field steps by 0.1 and shows two decimals. Its axis picks both the bounds and the
  // control id: axis 0 gives 101 and axis 1 gives 102.
  auto makeReal = [this, &request](int axis) {
    auto* field = new TEditRealNumber(this, RealBound(request.low[axis]),
                                      RealBound(request.high[axis]), 0.1f);
    field->SetDecimals(2);
    field->SetValue(RealBound(request.initial[axis]));
    SetControlId(field, axis == 0 ? kValueId : kSecondValueId);
    return field;
  };
  switch (request.kind) {
    case TPromptKind::kText:
      text = new QLineEdit(PromptText(request.text), this);
      // QLineEdit cuts an initial text that is longer than this limit, as well as capping what can
      // be typed.
      text->setMaxLength(static_cast<int>(kMaxDialogTextChars));
      SetControlId(text, kValueId);
      layout->addWidget(text);
      break;
    case TPromptKind::kInteger:
      whole = new TEditNumber(this, WholeBound(request.low[0]), WholeBound(request.high[0]), 1);
      whole->SetValue(WholeBound(request.initial[0]));
      SetControlId(whole, kValueId);
      layout->addWidget(whole);
      break;
    case TPromptKind::kReal:
      real[0] = makeReal(0);
      layout->addWidget(real[0]);
      break;
    case TPromptKind::kCoord: {
      auto* row = new QHBoxLayout;
      for (int axis = 0; axis < 2; ++axis) {
        real[axis] = makeReal(axis);
        row->addWidget(real[axis]);
      }
      layout->addLayout(row);
      break;
    }
    case TPromptKind::kList:
      list = new QComboBox(this);
      for (const std::string& entry : request.entries) list->addItem(PromptText(entry));
      // With no entries the combo box has nothing to select, so its index stays -1, which Values
      // reports as false.
      list->setCurrentIndex(request.choice);
      SetControlId(list, kValueId);
      layout->addWidget(list);
      break;
  }
  QDialogButtonBox* buttons = MakeOkCancelButtons();
  layout->addWidget(buttons);
}

bool TScriptPromptDlg::Values(TPromptValues& values) const {
  values.clear();
  // Only the pointer created for this kind is non-null, so switching on the same kind is what
  // keeps these dereferences valid.
  switch (request.kind) {
    case TPromptKind::kText: values.emplace_back(text->text().toStdString()); break;
    case TPromptKind::kInteger:
      values.emplace_back(FinishPromptNumber(request, 0, whole->GetValue()));
      break;
    case TPromptKind::kReal:
      values.emplace_back(FinishPromptNumber(request, 0, real[0]->GetValue()));
      break;
    case TPromptKind::kCoord:
      for (int axis = 0; axis < 2; ++axis)
        values.emplace_back(FinishPromptNumber(request, axis, real[axis]->GetValue()));
      break;
    case TPromptKind::kList:
      if (list->currentIndex() < 0) return false;
      // The combo box was filled from entries in order, so its index maps straight back to the
      // entry's original text.
      values.emplace_back(request.entries[static_cast<size_t>(list->currentIndex())]);
      break;
  }
  return true;
}

void TScriptPromptDlg::accept() {
  // Returning without the base accept keeps the dialog open, so a field out of bounds can still be
  // corrected.
  if (!ControlsCanClose(*this)) return;
  TKVDlgBase::accept();
}

}  // namespace kvt
