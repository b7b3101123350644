/*
 * Builds and transfers a field page: CreateControls drops the last window's bindings and hooks,
 * makes a form and runs the builder, whose maker calls each add a row, register the control id and
 * append a set/get pair of closures holding the control by QPointer and the field by reference.
 * TransferData runs every set and then the afterSet hooks, or the beforeGet hooks and then every
 * get, so hooks see filled controls and can adjust them before values are read back. Number and
 * Real share state between their two closures to tell an untouched clamped value from an edit.
 */
#include "app/dialogs/properties/prop_field_page.h"

#include <QFormLayout>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "draw/staff_color_handles.h"
#include "notation/items/name_lists.h"
#include "tools/color_combo_box.h"
#include "tools/combo_box.h"
#include "tools/edit_number.h"
#include "tools/edit_real_number.h"
#include "tools/krv_edit.h"
#include "utils/text_encoding.h"

namespace kvt {

std::vector<std::string> NameListItems(int list) {
  std::vector<std::string> items;
  // Each entry is converted from code page 1252 to UTF-8 through UTF-16; an empty list gives an
  // empty vector.
  for (int i = 0; i < GetNameListSize(list); ++i)
    items.push_back(Utf16ToUtf8(MultiByteToUtf16(1252, GetNameListEntry(list, i))));
  return items;
}

void MarkClamped(QWidget& field, const QString& stored, bool clamped) {
  // Called on every set, so clamped false also undoes an earlier italic font and tooltip.
  QFont font = field.font();
  font.setItalic(clamped);
  field.setFont(font);
  field.setToolTip(clamped ? QStringLiteral("The score holds %1, outside this field's range; "
                                            "it is kept unless you change the value.")
                                 .arg(stored)
                           : QString());
}

TNtnPropFieldPage::TNtnPropFieldPage(TKVPropertyDialog* dialog, int32_t resourceId,
                                     TBuilder builder)
    : TKVTPropertyPage(dialog, resourceId), builder(std::move(builder)) {}

void TNtnPropFieldPage::CreateControls(QWidget& window) {
  // Cleared first because the dialog remakes the window and calls this again; otherwise the old
  // closures would run alongside the new ones.
  bindings.clear();
  afterSet.clear();
  beforeGet.clear();
  validate = nullptr;
  form = new QFormLayout(&FormHost(window));
  builder(*this);
}

void TNtnPropFieldPage::TransferData(TTransferDirection direction) {
  // Without a window nothing moves and the block keeps its values.
  if (!HasWindow()) return;
  if (direction == TTransferDirection::SetData) {
    for (TBinding& b : bindings) b.set();
    for (auto& hook : afterSet) hook();
  } else {
    for (auto& hook : beforeGet) hook();
    for (TBinding& b : bindings) b.get();
  }
}

void TNtnPropFieldPage::AddRow(const char* label, QWidget* control, int32_t id) {
  QLabel* text = nullptr;
  if (label) {
    text = new QLabel(QString::fromUtf8(label), control->parentWidget());
    // Labels may come from plug-ins: never read as markup (the mnemonic still works).
    text->setTextFormat(Qt::PlainText);
    text->setBuddy(control);
  }
  PlaceRow(text, control);
  // Id 0 registers nothing, as used for the note labels on the plain pages.
  if (id) SetControlId(control, id);
}

void TNtnPropFieldPage::PlaceRow(QLabel* label, QWidget* control) {
  if (label)
    form->addRow(label, control);
  else
    form->addRow(control);
}

TKRVComboBox* TNtnPropFieldPage::Choice(int32_t id, const char* label,
                                        std::vector<std::string> items, TMixed<int>& field) {
  // Counted before the items are moved into the box.
  const int count = static_cast<int>(items.size());
  auto* box = new TKRVComboBox(Window(), false, 0, std::move(items));
  box->SetupWindow();
  return BindChoice(id, label, box, count, field);
}

TKRVComboBox* TNtnPropFieldPage::BindChoice(int32_t id, const char* label, TKRVComboBox* box,
                                            int count, TMixed<int>& field) {
  AddRow(label, box, id);
  QPointer<TKRVComboBox> control(box);
  bindings.push_back({[control, &field, count] {
                        // A value outside the list shows as no choice and stays as it is.
                        control->setCurrentIndex(field && *field >= 0 && *field < count ? *field
                                                                                        : -1);
                      },
                      [control, &field, count] {
                        const int index = control->currentIndex();
                        // Nothing chosen (-1) leaves the field alone, so a mixed or out-of-list
                        // value survives OK.
                        if (index >= 0 && index < count) field = index;
                      }});
  return box;
}

TKRVComboBox* TNtnPropFieldPage::ColorChoice(int32_t id, const char* label, TMixed<int>& field) {
  auto* box = new TKVColorComboBox(Window());
  const std::vector<std::string> names = NameListItems(kNameListColors);
  // The choice is bounded by the name count, so every selectable index has a swatch.
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    // Item colour n is drawn in the table's colour 8 + n; "Default" in the default ink.
    const int index = i == 0 ? 0 : TStaffColorHandles::kPlayHighlightIndex + i;
    box->AddColor(names[i],
                  colors ? colors->GetColor(index) : TStaffColorHandles::GetDefaultColor(index));
  }
  return BindChoice(id, label, box, static_cast<int>(names.size()), field);
}

QCheckBox* TNtnPropFieldPage::Check(int32_t id, const char* label, TMixed<bool>& field) {
  auto* box = new QCheckBox(QString::fromUtf8(label), Window());
  AddRow(nullptr, box, id);
  QPointer<QCheckBox> control(box);
  bindings.push_back({[control, &field] {
                        // Three states only while mixed, so the user can leave it partly checked;
                        // a set field toggles between two.
                        control->setTristate(!field);
                        control->setCheckState(!field   ? Qt::PartiallyChecked
                                               : *field ? Qt::Checked
                                                        : Qt::Unchecked);
                      },
                      [control, &field] {
                        // Partly checked leaves the field as it was.
                        if (control->checkState() != Qt::PartiallyChecked)
                          field = control->checkState() == Qt::Checked;
                      }});
  return box;
}

TEditNumber* TNtnPropFieldPage::Number(int32_t id, const char* label, int minimum, int maximum,
                                       TMixed<int>& field, int sign) {
  auto* edit = new TEditNumber(Window(), minimum, maximum, 1);
  AddRow(label, edit, id);
  QPointer<TEditNumber> control(edit);
  // What the field showed when set: a stored value outside the range keeps itself while the
  // shown (clamped) value is left alone.
  auto shown = std::make_shared<std::optional<int>>();
  auto stored = std::make_shared<std::optional<int>>();
  bindings.push_back({[control, &field, sign, minimum, maximum, shown, stored] {
                        control->SetAllowEmpty(!field);
                        *stored = field;
                        if (!field) {
                          shown->reset();
                          control->SetValue(kEmptyIntValue);
                          MarkClamped(*control, {}, false);
                          return;
                        }
                        // Widened to 64 bits so negating or clamping an extreme stored value
                        // cannot overflow; e.g. stored 120 in 1..100 shows 100, italic, with a
                        // tooltip naming 120.
                        const int64_t value = int64_t{*field} * sign;
                        const int clamped =
                            static_cast<int>(std::clamp<int64_t>(value, minimum, maximum));
                        *shown = clamped;
                        control->SetValue(clamped);
                        MarkClamped(*control, QString::number(value), clamped != value);
                      },
                      [control, &field, sign, shown, stored] {
                        const int32_t value = control->GetValue();
                        if (value == kEmptyIntValue) return;  // left mixed
                        // Keyed on the value alone: leaving 100, or retyping 100, writes back 120;
                        // any other value, e.g. 99, writes 99 times sign.
                        if (*stored && *shown && value == **shown) {
                          field = **stored;
                          return;
                        }
                        // Sign is plus or minus one, so multiplying undoes the negation used for
                        // display.
                        field = value * sign;
                      }});
  return edit;
}

TEditRealNumber* TNtnPropFieldPage::Real(int32_t id, const char* label, double minimum,
                                         double maximum, double step, TMixed<double>& field,
                                         double sign) {
  auto* edit = new TEditRealNumber(Window(), static_cast<float>(minimum),
                                   static_cast<float>(maximum), static_cast<float>(step));
  edit->SetDecimals(2);
  AddRow(label, edit, id);
  QPointer<TEditRealNumber> control(edit);
  auto shown = std::make_shared<std::optional<float>>();
  auto stored = std::make_shared<std::optional<double>>();
  bindings.push_back({[control, &field, sign, minimum, maximum, shown, stored] {
                        control->SetAllowEmpty(!field);
                        *stored = field;
                        if (!field) {
                          shown->reset();
                          control->SetValue(kEmptyRealValue);
                          MarkClamped(*control, {}, false);
                          return;
                        }
                        const double value = *field * sign;
                        // The shown value is read back from the control, so its own rounding is
                        // what gets compared.
                        const double clamped = std::clamp(value, minimum, maximum);
                        control->SetValue(static_cast<float>(clamped));
                        *shown = control->GetValue();
                        MarkClamped(*control, QString::number(value), clamped != value);
                      },
                      [control, &field, sign, shown, stored] {
                        const float value = control->GetValue();
                        if (value == kEmptyRealValue) return;
                        // Untouched, the field keeps the stored value: two decimals shown are not a
                        // change.
                        if (*stored && *shown && value == **shown) {
                          // E.g. stored 0.333 shows 0.33; GetData sees 0.33 equal to shown and
                          // keeps 0.333.
                          field = **stored;
                          return;
                        }
                        field = value * sign;
                      }});
  return edit;
}

TKRVEdit* TNtnPropFieldPage::Text(int32_t id, const char* label, int limit,
                                  TMixed<std::u16string>& field) {
  auto* edit = new TKRVEdit(Window(), limit);
  AddRow(label, edit, id);
  QPointer<TKRVEdit> control(edit);
  bindings.push_back({[control, &field] {
                        // A mixed text shows empty.
                        control->setText(field ? QString::fromStdU16String(*field) : QString());
                      },
                      [control, &field] {
                        const std::u16string text = control->text().toStdU16String();
                        // Differing texts stay as they are unless a text is entered.
                        if (field || !text.empty()) field = text;
                      }});
  return edit;
}

}  // namespace kvt
