#include "app/shell/about_command.h"

#include "app/dialogs/shell/about_dialog.h"
#include "app/shell/main_frame.h"

namespace kvt {

void CmHelpAbout(TTarlowmedeFrame& frame) {
  // No user-object script host runs in the editor yet, so it has used nothing: the box shows
  // zeros until one does.
  ShowAboutBox(&frame, TScriptHostFigures{});
}

}  // namespace kvt
