/*
 * Asks about low memory only while the warning is on, a probe is set and the frame or a window it
 * directly parents is active.
 */
#include "app/shell/low_memory_warning.h"

#include <QApplication>
#include <QWidget>

#include "app/shell/mbl_message.h"
#include "app/string_table.h"
#include "tools/message_box_service.h"

namespace kvt {

TLowMemoryWarning::TLowMemoryWarning() : probe([] { return ReadMemoryStatus(); }) {}

void TLowMemoryWarning::Check(QWidget& frame) {
  if (!on || !probe) return;
  const QWidget* active = QApplication::activeWindow();
  // With any other active window, or with none, nothing is asked.
  if (active != &frame && (active == nullptr || active->parentWidget() != &frame)) return;
  const std::optional<TMemoryStatus> status = probe();
  if (!status || !IsMemoryCriticallyLow(*status)) return;
  // Yes keeps the warning on; any other answer turns it off, and nothing here turns it on again.
  if (MBLMessage(&frame, MB_YESNO | MB_ICONEXCLAMATION, kStrMemoryCritical,
                 kStrMemoryCriticalText) != IDYES)
    on = false;
}

}  // namespace kvt
