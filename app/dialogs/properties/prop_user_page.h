#pragma once
// The User page of the notation property dialog: the parameters of the gathered user objects,
// one control per parameter that every gathered object has, as its type's spec describes it
// (the first 16; the rest are named in the alert log). A parameter whose objects differ starts
// mixed, as does a type name that differs (shown empty). On OK only the parameters the user
// changed are written, to every gathered user object, each converted by its row's type; one
// set back to its type's default is removed from the object, so the default applies.
// Without the plug-in host, or when a type's spec cannot be read, the parameters show as
// plain text fields with their stored values. Labels are shown as plain text. A text longer
// than a field holds is shown read-only and kept whole.

#include <functional>
#include <string>
#include <vector>

#include "notation/properties/prop_values.h"
#include "scripting/user_property_table.h"

namespace kvt {

class TAlertLog;
class TKVTUserObject;
class TNtnPropUserPage;
class TUserObjectSpecs;

// The help text of a user-object type (section empty) or of one of its parameters (section:
// the parameter's name); empty when there is none.
using TUserHelpLookup =
    std::function<std::string(const std::string& typeName, const std::string& section)>;

struct TUserPropField {
  TUserPropertyRow row;
  // The field of the row's type holds the value; all are empty when the objects differ.
  TMixed<int> choice;
  TMixed<bool> check;
  TMixed<int> integer;
  TMixed<double> real;
  TMixed<std::u16string> text;
  bool tooLong = false;  // a text beyond the field's limit: shown read-only and kept
};

struct TUserPropBlock {
  TUserObjectSpecs* specs = nullptr;  // null: no plug-in host
  TAlertLog* alerts = nullptr;        // where the rows past 16 are named
  TUserHelpLookup help;               // null: no help
  std::string typeName;               // empty when the gathered types differ
  int count = 0;
  // The objects' position (staff steps, downward positive; shown negated) and class (index
  // into the user-object classes); empty when the objects differ.
  TMixed<double> pos;
  TMixed<int> objectClass;
  TMixed<double> gatheredPos;
  TMixed<int> gatheredClass;
  std::vector<TUserPropField> fields;    // bound to the page's controls
  std::vector<TUserPropField> gathered;  // as gathered, to tell what the user changed

  void Gather(const TKVTUserObject& object);
  void Apply(TKVTUserObject& object) const;
};

// The page's controls: the type name (101), position (102) and class (103), then a row per
// parameter (field id 200 + its index) in the page's parameter box.
void BuildUserPage(TNtnPropUserPage& page, TUserPropBlock& block);

}  // namespace kvt
