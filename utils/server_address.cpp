#include "utils/server_address.h"

#include <charconv>

namespace kvt {

bool ParseServerAddress(std::string_view address, TServerAddress& server) {
  server = TServerAddress();
  if (address.substr(0, 8) == "https://") {
    address.remove_prefix(8);
  } else if (address.substr(0, 7) == "http://") {
    address.remove_prefix(7);
    server.secure = false;
  }
  while (!address.empty() && address.back() == '/') address.remove_suffix(1);
  std::string_view host = address;
  std::string_view port;
  bool hasPort = false;
  // Bracketed IPv6: the port is sought only after ']', so "[::1]:8080" gives host "::1" and port
  // "8080".
  if (!host.empty() && host.front() == '[') {
    const size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    const std::string_view rest = host.substr(close + 1);
    host = host.substr(1, close - 1);
    if (!rest.empty() && rest.front() != ':') return false;
    hasPort = !rest.empty();
    if (hasPort) port = rest.substr(1);
  } else if (const size_t colon = host.find(':'); colon != std::string_view::npos) {
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
    hasPort = true;
  }
  if (host.empty()) return false;
  if (hasPort) {
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), server.port);
    // An empty port ("host:") or trailing characters after the digits ("80x") are rejected.
    if (port.empty() || error != std::errc() || end != port.data() + port.size() ||
        server.port < 1 || server.port > 65535)
      return false;
  }
  server.host.assign(host);
  return true;
}

}  // namespace kvt
