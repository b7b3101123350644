/*
 * Turns a user object's properties into the rows of the User page and stores the rows back into
 * the object. Build reads the type's spec and the property names through TUserObjectSpecs, then
 * makes one row per name. WriteTo converts each row's text again by the row's own type and limits
 * before storing it.
 */
#include "scripting/user_property_table.h"

#include <algorithm>

#include "notation/items/user_object.h"
#include "utils/alert_log.h"

namespace kvt {
namespace {

// The row's value as the row's control would hold it.
std::string RowValueText(const TUserPropertyRow& row) {
  // A spec built from the row alone, so the row's current choices and limits decide the stored
  // value; with the first choice as default, an unlisted enum value becomes the first choice.
  TUserPropSpec spec;
  spec.type = row.type;
  spec.list = row.choices;
  spec.min = row.min;
  spec.max = row.max;
  spec.hasDefault = true;
  spec.defaultText = row.choices.empty() ? std::string() : row.choices.front();
  return ConvertedPropertyText(spec, &row.value);
}

}  // namespace

bool TUserPropertyTable::Build(TUserObjectSpecs& specs, const TKVTUserObject& object,
                               TAlertLog& log, TUserPropertyTable& table) {
  table.rows.clear();
  std::vector<TUserPropSpec> spec;
  std::vector<std::string> names;
  // Both reads must succeed, or the table stays empty and the caller gets false.
  if (!specs.ReadSpec(object.GetTypeName(), spec) || !specs.ListPropertyNames(object, names))
    return false;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    // Names from the sixteenth onward are not shown; they are joined into one comma-separated line
    // in the log, and the loop ends.
    if (static_cast<int>(i) >= kMaxUserPageRows) {
      std::string rest;
      for (size_t j = i; j < names.size(); ++j) rest += (j > i ? ", " : "") + names[j];
      log.AddLine("The User page shows the first 16 properties of '" + object.GetTypeName() +
                  "'; not shown: " + rest);
      break;
    }
    TUserPropertyRow row;
    row.name = name;
    row.label = name;
    const std::string* stored = object.FindParamValue(name);
    if (const TUserPropSpec* entry = FindPropSpec(spec, name)) {
      row.fromSpec = true;
      if (!entry->label.empty()) row.label = entry->label;
      row.type = entry->type;
      row.value = ConvertedPropertyText(*entry, stored);
      row.choices = entry->list;
      row.min = entry->min;
      row.max = entry->max;
      row.step = entry->step;
      row.hasDefault = entry->hasDefault;
      row.defaultText = entry->defaultText;
    } else if (stored != nullptr) {
      row.value = *stored;
    }
    table.rows.push_back(std::move(row));
  }
  return true;
}

void TUserPropertyTable::WriteTo(TKVTUserObject& object) const {
  for (const TUserPropertyRow& row : rows) {
    const std::string value = RowValueText(row);
    // Only rows the spec does not declare can be removed; a spec row is stored even when its text
    // is empty.
    if (!row.fromSpec && value.empty()) {
      object.RemoveParam(row.name);
      continue;
    }
    object.SetParam(row.name, value);
  }
}

}  // namespace kvt
