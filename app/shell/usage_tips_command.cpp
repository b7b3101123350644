/*
 * Shows the usage tips dialog with the tips file from the program data folder. It starts from the
 * tip stored in the options, and afterwards stores the dialog's last tip and its startup choice
 * back into the options. The startup entry runs the same command only when that option is
 * non-zero.
 */
#include "app/shell/usage_tips_command.h"


#include "app/dialogs/user_objects/usage_tips_dialog.h"
#include "app/shell/app_folders.h"
#include "app/shell/main_frame.h"
#include "app/shell/tarlowmede_app.h"
#include "utils/path_utils.h"

namespace kvt {

void CmHelpUsageTips(TTarlowmedeFrame& frame) {
  const std::string dataFolder = GetProgramDataFolder();
  std::string path = dataFolder;
  AppendPathComponent(path, kUsageTipsFile);
  TUsageTips tips;
  tips.Load(path);
  TAppOptions& options = frame.App().Options();
  const TUsageTipsChoice start{tips.Step(options.Get(kOptNextUsageTip), 1),
                               options.Get(kOptUsageTipsOnStartup) != 0};
  const TUsageTipsChoice shown =
      ShowUsageTips(&frame, tips, start, [&frame](const std::string& topic) {
        frame.App().ShowHelpAnchor(topic);
      });
  // The options are saved only after the dialog returns, so closing it records where the user
  // stopped.
  options.Set(kOptNextUsageTip, shown.tip);
  options.Set(kOptUsageTipsOnStartup, shown.showOnStartup ? 1 : 0);
}

void ShowStartupUsageTips(TTarlowmedeFrame& frame) {
  if (frame.App().Options().Get(kOptUsageTipsOnStartup) != 0) CmHelpUsageTips(frame);
}

}  // namespace kvt
