#pragma once
// The alert log's commands: the alert menu clears the log, switches the echo to the debug
// output and opens the "Alert Log" dialog on the kept lines with the first one not seen yet
// selected. Opening the dialog or clearing the log counts every alert as seen. UI thread only.

#include <cstdint>

#include "app/dialogs/shell/alert_log_dialog.h"
#include "app/shell/error_log.h"

class QMenu;

namespace kvt {

class TTarlowmedeApp;

// The kept lines with the first one after the seen count selected: the last line when all were
// seen, the first when the seen ones were dropped already.
TAlertLogLines AlertLogLinesOf(const TKVErrorLog::TSnapshot& snapshot, uint32_t seen);

// Runs the dialog over the main window while that window is enabled; every alert then counts
// as seen.
void ShowAlertLog(TTarlowmedeApp& app);

// Adds "Clear Alert Log", "Copy Alerts to Debug Monitor" (checked while the echo is on) and
// "View Alert Log..." to the menu.
void AddAlertMenuItems(QMenu& menu, TTarlowmedeApp& app);

}  // namespace kvt
