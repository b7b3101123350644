/*
 * Collects the parameters of one or more user objects into editable fields, builds the page's
 * controls on them, and writes back only the fields the user changed. Gather is called once per
 * selected object: the first call seeds the type name, position, class and fields, and each later
 * call narrows them, dropping parameters an object lacks and blanking values that differ. Gather
 * also snapshots fields, position and class, and Apply compares against that snapshot, so Apply is
 * meaningful only after every object has been gathered. BuildUserPage binds each field to a
 * control whose id is kUserParamFirstId plus the field's index.
 */
#include "app/dialogs/properties/prop_user_page.h"

#include <QLineEdit>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "app/dialogs/properties/prop_user_page_window.h"
#include "notation/items/name_lists.h"
#include "notation/items/user_object.h"
#include "tools/krv_edit.h"
#include "utils/text_encoding.h"

namespace kvt {
namespace {

constexpr int kUserTextLimit = 30000;
constexpr size_t kUserLabelLimit = 40;
constexpr double kUserNumberLimit = 1e9;

// The object's rows: through its type's spec when it can be read, else its stored values as
// plain text.
std::vector<TUserPropertyRow> RowsOf(const TUserPropBlock& block, const TKVTUserObject& object) {
  // The spec table is used only when both specs and alerts are given and Build succeeds; otherwise
  // up to kMaxUserPageRows stored parameters become rows named and labelled by the parameter name.
  TUserPropertyTable table;
  if (block.specs != nullptr && block.alerts != nullptr &&
      TUserPropertyTable::Build(*block.specs, object, *block.alerts, table))
    return std::move(table.rows);
  std::vector<TUserPropertyRow> rows;
  for (int i = 0; i < object.GetParamCount() && i < kMaxUserPageRows; ++i) {
    TUserPropertyRow row;
    row.name = row.label = std::string(object.GetParamName(i));
    row.value = std::string(object.GetParamValue(i));
    rows.push_back(std::move(row));
  }
  return rows;
}

// Enums become the index of the matching choice and stay empty when none matches; booleans are
// true only for "Y"; integers are parsed in base 10 and clamped, so "5000000000" gives 2147483647;
// empty numbers stay empty; other types become UTF-16 text, marked too long above 30000 units.
TUserPropField FieldOf(TUserPropertyRow row) {
  TUserPropField field;
  const std::string& v = row.value;
  switch (row.type) {
    case kPropEnum: {
      const auto at = std::find(row.choices.begin(), row.choices.end(), v);
      if (at != row.choices.end()) field.choice = static_cast<int>(at - row.choices.begin());
      break;
    }
    case kPropBool: field.check = v == "Y"; break;
    case kPropInt:
      if (!v.empty())
        field.integer = static_cast<int>(std::clamp<long long>(
            std::strtoll(v.c_str(), nullptr, 10), INT32_MIN, INT32_MAX));
      break;
    case kPropFloat:
      if (!v.empty()) field.real = std::strtod(v.c_str(), nullptr);
      break;
    default:
      field.text = Utf8ToUtf16(v);
      field.tooLong = field.text->size() > static_cast<size_t>(kUserTextLimit);
      break;
  }
  field.row = std::move(row);
  return field;
}

// A field with no value is shown empty and counts as mixed.
void MakeMixed(TUserPropField& field) {
  field.choice.reset();
  field.check.reset();
  field.integer.reset();
  field.real.reset();
  field.text.reset();
  field.tooLong = false;  // shown empty: only a typed text is written
}

// Only the values are compared, never the row.
bool SameValue(const TUserPropField& a, const TUserPropField& b) {
  return a.choice == b.choice && a.check == b.check && a.integer == b.integer &&
         a.real == b.real && a.text == b.text;
}

// The value text of the field's type, or nothing when it is left mixed.
std::optional<std::string> ValueText(const TUserPropField& field) {
  const TUserPropertyRow& row = field.row;
  switch (row.type) {
    case kPropEnum:
      // A choice outside the list gives no text.
      if (!field.choice || *field.choice < 0 ||
          *field.choice >= static_cast<int>(row.choices.size()))
        return std::nullopt;
      return row.choices[*field.choice];
    case kPropBool:
      if (!field.check) return std::nullopt;
      return std::string(*field.check ? "Y" : "N");
    case kPropInt:
      if (!field.integer) return std::nullopt;
      return std::to_string(*field.integer);
    case kPropFloat: {
      if (!field.real) return std::nullopt;
      char buffer[32];
      // to_chars gives the shortest text that reads back as the same double, for example 0.1 as
      // "0.1".
      const auto end = std::to_chars(buffer, buffer + sizeof buffer, *field.real).ptr;
      return std::string(buffer, end);
    }
    default:
      if (!field.text) return std::nullopt;
      return Utf16ToUtf8(*field.text);
  }
}

// "&" unless the label holds one, the label, ":" for a row with a separate label; cut to 40.
std::string LabelText(const TUserPropertyRow& row) {
  // For example an integer row "Width" becomes "&Width:" and a boolean row "Visible" becomes
  // "&Visible".
  std::string label = row.label.find('&') == std::string::npos ? "&" + row.label : row.label;
  if (row.type != kPropBool) label += ':';
  if (label.size() > kUserLabelLimit) {
    size_t cut = kUserLabelLimit;
    while (cut > 0 && IsUtf8Continuation(static_cast<unsigned char>(label[cut]))) --cut;
    label.resize(cut);
  }
  return label;
}

}  // namespace

void TUserPropBlock::Gather(const TKVTUserObject& object) {
  std::vector<TUserPropertyRow> rows = RowsOf(*this, object);
  // The first object seeds everything; count still grows on each call.
  if (count++ == 0) {
    typeName = object.GetTypeName();
    pos = object.GetPos();
    objectClass = object.GetClass();
    for (TUserPropertyRow& row : rows) fields.push_back(FieldOf(std::move(row)));
  } else {
    // A differing type name becomes empty, and a differing position or class becomes mixed.
    if (typeName != object.GetTypeName()) typeName.clear();
    if (pos && *pos != object.GetPos()) pos.reset();
    if (objectClass && *objectClass != object.GetClass()) objectClass.reset();
    std::vector<TUserPropField> kept;
    for (TUserPropField& field : fields) {
      // Fields are matched by parameter name, so order between objects does not matter; a
      // parameter missing from any object is dropped, and the first object's order is kept.
      const auto own = std::find_if(rows.begin(), rows.end(), [&](const TUserPropertyRow& r) {
        return r.name == field.row.name;
      });
      if (own == rows.end()) continue;
      if (!SameValue(field, FieldOf(*own))) MakeMixed(field);
      kept.push_back(std::move(field));
    }
    fields = std::move(kept);
  }
  // The snapshot is taken after each call, so after the last one it matches the fields as first
  // shown.
  gathered = fields;
  gatheredPos = pos;
  gatheredClass = objectClass;
}

void TUserPropBlock::Apply(TKVTUserObject& object) const {
  // Position and class are written only when set and changed from the gathered value.
  if (pos && pos != gatheredPos) object.SetPos(*pos);
  if (objectClass && objectClass != gatheredClass) object.SetClass(*objectClass);
  TUserPropertyTable changed;
  // Fields and the snapshot come from the same vector in Gather, so index i pairs the same
  // parameter.
  for (size_t i = 0; i < fields.size() && i < gathered.size(); ++i) {
    // Too-long texts are shown read-only and never written; unchanged fields are skipped.
    if (gathered[i].tooLong || SameValue(fields[i], gathered[i])) continue;
    const std::optional<std::string> value = ValueText(fields[i]);
    // A field left mixed writes nothing.
    if (!value) continue;
    TUserPropertyRow row = fields[i].row;
    // Back at the type's default: the parameter goes, and the default applies.
    if (row.hasDefault && *value == row.defaultText) {
      object.RemoveParam(row.name);
      continue;
    }
    row.value = *value;
    changed.rows.push_back(std::move(row));
  }
  // All changed parameters are written in one table write.
  changed.WriteTo(object);
}

void BuildUserPage(TNtnPropUserPage& page, TUserPropBlock& block) {
  auto* name = new QLineEdit(QString::fromStdString(block.typeName), page.Window());
  name->setReadOnly(true);
  // The type name is only shown; ids 101 to 103 cover type, position and class.
  page.AddRow("Type:", name, 101);
  page.Real(102, "&Pos:", -100, 100, 0.5, block.pos, -1);
  page.Choice(103, "&Class:", NameListItems(kNameListUserObjectClasses), block.objectClass);
  page.BeginParameterRows(name->sizeHint().height());
  for (size_t i = 0; i < block.fields.size(); ++i) {
    TUserPropField& field = block.fields[i];
    const TUserPropertyRow& row = field.row;
    // A plug-in's limits, in order and within what the number fields hold.
    const double low = std::clamp(std::min(row.min, row.max), -kUserNumberLimit, kUserNumberLimit);
    const double high = std::clamp(std::max(row.min, row.max), -kUserNumberLimit, kUserNumberLimit);
    const std::string label = LabelText(row);
    const int32_t id = kUserParamFirstId + static_cast<int32_t>(i);
    switch (row.type) {
      case kPropEnum: page.Choice(id, label.c_str(), row.choices, field.choice); break;
      case kPropBool: page.Check(id, label.c_str(), field.check); break;
      case kPropInt:
        page.Number(id, label.c_str(), static_cast<int>(low), static_cast<int>(high),
                    field.integer);
        break;
      case kPropFloat:
        page.Real(id, label.c_str(), low, high,
                  row.step > 0 && row.step < kUserNumberLimit ? row.step : 1, field.real);
        break;
      default: {
        TKRVEdit* edit = page.Text(id, label.c_str(), kUserTextLimit, field.text);
        // A too-long text cannot be edited here, so its value is kept.
        edit->setReadOnly(field.tooLong);
        if (field.tooLong)
          edit->setToolTip(QStringLiteral("Too long to edit here; the value is kept."));
        break;
      }
    }
  }
}

}  // namespace kvt
