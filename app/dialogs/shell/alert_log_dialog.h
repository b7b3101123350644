#pragma once
// TAlertDlg: the "Alert Log" dialog (16391): the kept lines of the error log in a list (101)
// with one line selected, and "Copy Alert" in the list's context menu, which puts the line on
// the clipboard. The lines come in as a value; the dialog changes nothing outside itself.

#include <QListWidget>

#include <cstdint>
#include <string>
#include <vector>

#include "app/dialogs/base/app_dialog.h"

namespace kvt {

// What the dialog shows: the lines, oldest first, and the row selected at first.
struct TAlertLogLines {
  std::vector<std::string> lines;
  int current = 0;

  bool operator==(const TAlertLogLines&) const = default;
};

inline constexpr int32_t kAlertLogDialogId = 16391;

class TAlertDlg final : public TKVTAppDialog {
public:
  static constexpr int32_t kListId = 101;

  TAlertDlg(QWidget* parent, const TAlertLogLines& lines);

  QListWidget& List() { return *list; }
  // Puts the list's current line on the clipboard as text.
  void CopyCurrentLine();

private:
  QListWidget* list;
};

// Runs the dialog modally.
void ShowAlertLines(QWidget* parent, const TAlertLogLines& lines);

}  // namespace kvt
