#pragma once
// The warning of a load that left out what went past the score's limits (TLoadRepairs:
// staves past the 255th, user-object properties past the 16th, texts past 254 characters):
// one line per kind, naming the file, into an alert log. The converter's log is its messages
// on standard error, the editor's the alert log the status bar announces, so both say the same.

#include <string_view>

#include "notation/files/score_load_result.h"

namespace kvt {

class TAlertLog;

// Adds a "Warning: ..." line to `log` for each kind left out; nothing when none was.
void ReportLeftOutParts(const TLoadRepairs& repairs, std::string_view path, TAlertLog& log);

}  // namespace kvt
