#pragma once
// The "Experimental File" notice (599), shown after a score that uses experimental program
// features has loaded: the file's name (static text 101) and what such a file means. It asks
// nothing; OK closes it.

#include <cstdint>
#include <string>

#include "app/dialogs/base/app_dialog.h"

namespace kvt {

class TExperimentalFileDlg : public TKVTAppDialog {
public:
  static constexpr int32_t kDialogId = 599;
  static constexpr int32_t kFileNameId = 101;

  TExperimentalFileDlg(QWidget* parent, const std::string& path);
};

// Runs the notice modally over parent.
void ShowExperimentalFileNotice(QWidget* parent, const std::string& path);

}  // namespace kvt
