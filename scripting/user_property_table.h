#pragma once
// The property table behind the User page of the property dialog: one row per property of a
// user object, with the control its spec asks for (a text field, a list, a check box or a number
// field with its limits) and its value as text. Labels and values are plain text for the page
// to show as such. Qt-free: the page only copies values between its controls and the rows.

#include <string>
#include <vector>

#include "scripting/user_object_typed_properties.h"

namespace kvt {

class TAlertLog;
class TKVTUserObject;

inline constexpr int kMaxUserPageRows = 16;

struct TUserPropertyRow {
  std::string name;
  std::string label;  // the spec's label, else the name
  TUserPropType type = kPropText;
  std::string value;                 // "Y"/"N" for bool; numbers as text
  std::vector<std::string> choices;  // enum
  double min = -1000;
  double max = 1000;
  double step = 1;
  bool fromSpec = false;  // the type's spec declares it
  bool hasDefault = false;  // the spec gives a default: defaultText, as the value reads
  std::string defaultText;
  bool operator==(const TUserPropertyRow&) const = default;
};

struct TUserPropertyTable {
  std::vector<TUserPropertyRow> rows;

  // The rows of the object: its spec's properties, then its own others (ListPropertyNames),
  // valued as the spec converts them. Past kMaxUserPageRows the rest are named in the alert
  // log. False, with no rows, when the type's spec cannot be read (not loaded or suspended).
  static bool Build(TUserObjectSpecs& specs, const TKVTUserObject& object, TAlertLog& log,
                    TUserPropertyTable& table);
  // Stores the rows' values in the object, each converted by its row's type (numbers clamped to
  // the row's limits, a list value kept only when listed, else the list's first, yes/no as
  // "Y"/"N"); an empty text of a row without a spec removes the property.
  void WriteTo(TKVTUserObject& object) const;
};

}  // namespace kvt
