// Server addresses as the settings give them: scheme, host, IPv6 brackets and port.
#include "utils/server_address.h"

#include <gtest/gtest.h>

namespace kvt {
namespace {

TEST(ServerAddress, Forms) {
  struct Case {
    const char* address;
    bool ok;
    const char* host;
    int port;
    bool secure;
  } cases[] = {
      {"updates.example", true, "updates.example", 0, true},
      {"https://updates.example/", true, "updates.example", 0, true},
      {"http://127.0.0.1:8080", true, "127.0.0.1", 8080, false},
      {"[::1]:443", true, "::1", 443, true},
      {"[::1]", true, "::1", 0, true},
      {"host:", false, "", 0, true},
      {"host:0", false, "", 0, true},
      {"host:70000", false, "", 0, true},
      {"host:80x", false, "", 0, true},
      {"http://", false, "", 0, true},
      {"[::1", false, "", 0, true},
  };
  for (const Case& c : cases) {
    TServerAddress server;
    EXPECT_EQ(ParseServerAddress(c.address, server), c.ok) << c.address;
    // For failing forms only the result is checked, not the fields.
    if (!c.ok) continue;
    EXPECT_EQ(server.host, c.host) << c.address;
    EXPECT_EQ(server.port, c.port) << c.address;
    EXPECT_EQ(server.secure, c.secure) << c.address;
  }
}

}  // namespace
}  // namespace kvt
