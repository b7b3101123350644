#pragma once
// The address of one of the program's servers as the settings give it: "host", "host:port",
// "[v6 address]:port", each optionally after "http://" or "https://" (https when no scheme is
// given) and before trailing '/' characters.

#include <string>
#include <string_view>

namespace kvt {

struct TServerAddress {
  std::string host;  // IPv6 without brackets
  int port = 0;      // 0: the scheme's default
  bool secure = true;
};

// False, with `server` reset, when the text names no host or its port is not 1 to 65535.
bool ParseServerAddress(std::string_view address, TServerAddress& server);

}  // namespace kvt
