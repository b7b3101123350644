#pragma once
// The User page's tests share this: a plug-in host with the types Box, Other (the same spec)
// and Wild (limits beyond any field), a staff to gather user objects from, and a run of the
// property dialog over that staff that acts on the dialog once it shows.

#include <gtest/gtest.h>

#include "app/dialogs/properties/ntn_property_dialog.h"
#include "app/dialogs/properties/prop_page_ids.h"
#include "notation/items/user_object.h"
#include "notation/staff/music_staff.h"
#include "scripting/lua_interpreter.h"
#include "scripting/script_dialogs.h"
#include "scripting/user_object_plugins.h"
#include "scripting/user_object_typed_properties.h"
#include "tests/notation/staff_builder.h"
#include "tests/scripting/typed_properties_plugin.h"
#include "tests/tools/when_modal.h"
#include "tools/property_page.h"
#include "utils/alert_log.h"
#include "utils/font_description.h"

namespace kvt {

class TUserPageAlerts final : public TAlertLog {
public:
  void AddLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

template <class T>
T* UserControl(TNtnPropertyDlg& dialog, int32_t id) {
  TKVPropertyPage* page = dialog.PageById(TNtnPropPageIds::kUser);
  return page ? dynamic_cast<T*>(page->Control(id)) : nullptr;
}

class PropUserPageTest : public testing::Test {
protected:
  void SetUp() override {
    host = std::make_unique<TKVTLuaInterpreter>(alerts, dialogs, NullFontCatalog(), "");
    host->CreateState();
    plugins = std::make_unique<TUserObjectPlugins>(*host);
    plugins->LoadTypeText("Box", test::kTypedPropertiesPlugin, "1");
    plugins->LoadTypeText("Other", test::kTypedPropertiesPlugin, "1");
    // Limits reversed and beyond any field.
    plugins->LoadTypeText("Wild", R"(return { spec = {
      { id = "N", type = "int", min = 1e300, max = -1e300, default = 7 },
      { id = "R", type = "float", min = 1e300, max = -1e300, step = 1e300 },
    } })", "1");
    specs = std::make_unique<TUserObjectSpecs>(*plugins);
    settings.userSpecs = specs.get();
    settings.alerts = &alerts;
  }
  TKVTUserObject& Object(const char* type,
                         std::initializer_list<std::pair<const char*, const char*>> params) {
    auto& object = build.Add(std::make_unique<TKVTUserObject>(type));
    for (const auto& [name, value] : params) object.SetParam(name, value);
    return object;
  }
  bool Run(std::function<void(TNtnPropertyDlg&)> act) {
    test::WhenModal<TNtnPropertyDlg>(std::move(act));
    return RunStaffItemsPropertyDlg(nullptr, staff, 1, staff.GetLastIndex(), settings, remembered);
  }
  static std::string Param(const TKVTUserObject& object, const char* name) {
    const std::string* value = object.FindParamValue(name);
    return value ? *value : "<none>";
  }

  TUserPageAlerts alerts;
  TNullScriptDialogs dialogs;
  std::unique_ptr<TKVTLuaInterpreter> host;
  std::unique_ptr<TUserObjectPlugins> plugins;
  std::unique_ptr<TUserObjectSpecs> specs;
  TNtnPropSettings settings;
  TMusicStaff staff;
  test::TStaffBuilder build{staff};
  int32_t remembered = 0;
};

}  // namespace kvt
