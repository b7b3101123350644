#pragma once
// The program's web addresses, settings section "Internet": the update server the upgrade
// check asks ("UpgradeServer"), the web site the online guide and the object lookup pages lie
// on ("WebSite") and the repository server of user-object plug-ins ("ObjectServer"). All are
// empty by default: then no check runs, the guide command is off and Manage Objects offers no
// synchronisation, so a fresh install makes no network traffic of its own.

#include <string>

namespace kvt {

class TSysInfo;

inline constexpr char kInternetSection[] = "Internet";

struct TWebSettings {
  // "host", "host:port" or "http[s]://host[:port]" (https when no scheme is given).
  std::string upgradeServer;
  // The site's address with its scheme, e.g. "https://host"; a trailing '/' is allowed.
  std::string webSite;
  // In the form of upgradeServer.
  std::string objectServer;

  void Load(TSysInfo& settings);
  bool Save(TSysInfo& settings) const;
  bool operator==(const TWebSettings&) const = default;
};

// The online guide's address for the program version: the site, then
// "/?show=kvt,userguide,<version>"; empty when the site is not set.
std::string OnlineGuideUrl(const std::string& webSite, const char* version);

}  // namespace kvt
