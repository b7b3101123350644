#include "scripting/qt/display_probe.h"

#include <xcb/xcb.h>

namespace kvt {

bool IsXDisplayReachable() {
  // Null: the display that DISPLAY names; a connection that failed is still an object to free.
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool reached = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reached;
}

}  // namespace kvt
