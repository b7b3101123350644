#pragma once
// TTempSettings: a settings store of its own for a test, in ini mode over "settings.ini" in a
// fresh temporary folder (removed with the object), so values written survive a reopen of the
// store and never touch the user's settings. Folder() is there for the test's other files.

#include <string>

#include "tests/utils/temp_folder.h"
#include "utils/sys_info.h"

namespace kvt::test {

class TTempSettings {
public:
  TTempSettings() {
    store.SetRegistryMode(false);
    const std::string ini = folder / "settings.ini";
    store.SetProfileLocation(nullptr, ini.c_str());
  }
  TTempSettings(const TTempSettings&) = delete;
  TTempSettings& operator=(const TTempSettings&) = delete;

  bool IsValid() const { return folder.IsValid(); }
  TSysInfo& Store() { return store; }
  const TTempFolder& Folder() const { return folder; }

private:
  TTempFolder folder;  // before the store: it must outlive it
  TSysInfo store;
};

}  // namespace kvt::test
