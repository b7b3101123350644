#pragma once
// Whether the X server that DISPLAY names answers: the dialogs of a headless tool are shown
// only when it does. A display that is named but cannot be reached (a login over ssh that has
// ended, a virtual display that is gone, a server that refuses us) would make Qt end the
// process when the first dialog opens; asked first, the run goes on as a headless one.
//
// The probe opens a connection as Qt's own platform would (the same DISPLAY and
// authorization), then closes it; it takes what one connection takes, no window is made.

namespace kvt {

bool IsXDisplayReachable();

}  // namespace kvt
