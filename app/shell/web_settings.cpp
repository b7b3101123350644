/*
 * Loads and saves the three internet addresses through one table of key names and member pointers.
 * Load, Save and the table stay in step, so a new setting needs only a new row. OnlineGuideUrl
 * builds the guide's address from the web site.
 */
#include "app/shell/web_settings.h"

#include "utils/sys_info.h"

namespace kvt {

namespace {

struct TWebKey {
  const char* key;
  std::string TWebSettings::*value;
};

constexpr TWebKey kWebKeys[] = {
    {"UpgradeServer", &TWebSettings::upgradeServer},
    {"WebSite", &TWebSettings::webSite},
    {"ObjectServer", &TWebSettings::objectServer},
};

}  // namespace

void TWebSettings::Load(TSysInfo& settings) {
  for (const TWebKey& entry : kWebKeys)
    this->*entry.value = settings.GetProfileString(kInternetSection, entry.key, "");
}

bool TWebSettings::Save(TSysInfo& settings) const {
  bool ok = true;
  // Every key is written even after one fails; ok only records the failure.
  for (const TWebKey& entry : kWebKeys)
    ok = settings.WriteProfileString(kInternetSection, entry.key, (this->*entry.value).c_str()) &&
         ok;
  return ok;
}

std::string OnlineGuideUrl(const std::string& webSite, const char* version) {
  if (webSite.empty()) return std::string();
  // Trailing slashes are stripped, so a site ending in "//" still gets exactly one '/' before the
  // query.
  std::string url = webSite;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url + "/?show=kvt,userguide," + version;
}

}  // namespace kvt
