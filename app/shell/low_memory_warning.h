#pragma once
// TLowMemoryWarning: the main frame's warning that the system's memory is critically low, so
// that work gets saved. The frame checks on each idle tick of its timer: while the warning is
// on (from the start) and the active window is the frame or a window it owns directly, low
// memory asks "Warning: System memory is critically low. ... Do you wish to continue
// receiving this warning?" under "System Memory Critical" (Yes/No, exclamation); anything but
// Yes turns the warning off until the program ends.
//
// UI thread only.

#include <functional>
#include <optional>

#include "platform/memory_status.h"

class QWidget;

namespace kvt {

class TLowMemoryWarning {
public:
  using TProbe = std::function<std::optional<TMemoryStatus>()>;

  TLowMemoryWarning();
  // Where the status comes from (the system's by default; tests give their own).
  void SetProbe(TProbe source) { probe = std::move(source); }
  bool IsOn() const { return on; }
  // Asks when the warning is on, the frame or one of its direct windows is active and memory
  // is critically low.
  void Check(QWidget& frame);

private:
  TProbe probe;
  bool on = true;
};

}  // namespace kvt
