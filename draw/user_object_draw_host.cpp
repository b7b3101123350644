#include "draw/user_object_draw_host.h"

#include "notation/services/services.h"
#include "notation/services/user_object_host.h"

namespace kvt {

// Out of line so the interface's type information lives in this library.
TUserObjectDrawHost::~TUserObjectDrawHost() = default;

TUserObjectDrawHost& UserObjectDrawHostOf(TUserObjectHost& host) {
  static TNullUserObjectDrawHost nullHost;
  auto* drawing = dynamic_cast<TUserObjectDrawHost*>(&host);
  return drawing ? *drawing : nullHost;
}

TUserObjectDrawHost& UserObjectDrawHostOf(const TServices& services) {
  return UserObjectDrawHostOf(UserObjectHostOf(services));
}

}  // namespace kvt
