#pragma once
// Print and Print Preview of a score window's score: the shown staves through the
// application's printer, with the host's print services and colours. The window gathers what
// they need (its pending edit committed first) and calls them; they know nothing of the
// window. All on the UI thread; the score and host are the caller's for the call.

#include <string>

class QWidget;

namespace kvt {

class TAlertLog;
class TMusicScore;
class TScoreWindowHost;

// Prints the score (the print dialog, then the job) over parent; path names the score's file
// (empty for an untitled score). What laying out the pages has to say goes to pageAlerts.
void PrintWindowScore(QWidget* parent, TMusicScore& score, const std::string& path,
                      TScoreWindowHost& host, TAlertLog& pageAlerts);

// Opens the print preview at the page of the song time of the caret item `caret` of staff
// `staff`.
void PreviewWindowScore(TMusicScore& score, int staff, int caret, TScoreWindowHost& host,
                        TAlertLog& pageAlerts);

}  // namespace kvt
