// The application's help: the one help window and the two help hooks of the dialogs.

#include <QApplication>
#include <QDialog>

#include "app/shell/app_folders.h"
#include "app/shell/help_topics.h"
#include "app/shell/main_frame.h"
#include "app/shell/tarlowmede_app.h"

namespace kvt {

bool TTarlowmedeApp::HasHelp() { return !HelpFolder(GetProgramDataFolder()).empty(); }

bool TTarlowmedeApp::ShowHelpAnchor(const std::string& anchor) {
  const std::string folder = HelpFolder(GetProgramDataFolder());
  if (folder.empty()) return false;
  if (!helpWindow || helpWindow->Folder() != folder) {
    delete helpWindow.data();
    helpWindow = new THelpWindow(folder, frame);
  }
  // A modal dialog blocks every window but its own: the help window joins the dialog for as
  // long as it runs.
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr) owner = frame;
  if (helpWindow->parentWidget() != owner) {
    const QRect placed = helpWindow->geometry();
    helpWindow->setParent(owner, Qt::Window);
    helpWindow->setGeometry(placed);
    if (auto* dialog = qobject_cast<QDialog*>(owner)) {
      QObject::connect(dialog, &QDialog::finished, helpWindow, [this] {
        if (!helpWindow || helpWindow->parentWidget() == frame) return;
        // The dialog has hidden it with itself; closed by the user it stays closed.
        const bool shown = !helpWindow->IsClosed();
        const QRect placed = helpWindow->geometry();
        helpWindow->setParent(frame, Qt::Window);
        helpWindow->setGeometry(placed);
        if (shown) helpWindow->show();
      });
    }
  }
  if (anchor.empty())
    helpWindow->ShowTopic(kHelpContentsTopic);
  else
    helpWindow->ShowAnchor(anchor);
  helpWindow->show();
  helpWindow->raise();
  helpWindow->activateWindow();
  return true;
}

bool TTarlowmedeApp::ShowHelpTopic(int topic) {
  return ShowHelpAnchor(topic == kHelpContentsTopic || topic <= 0 ? std::string()
                                                                  : HelpTopicAnchor(topic));
}

void TTarlowmedeApp::ShowContextHelp(const TCtrlHelpRequest& request,
                                     const TCtrlHelpEntry* helpMap, int32_t dialogId) {
  if (request.controlId != 0) {
    for (const TCtrlHelpEntry* entry = helpMap; entry != nullptr && entry->controlId != 0; ++entry) {
      if (entry->controlId == request.controlId) {
        ShowHelpTopic(entry->helpTopic);
        return;
      }
    }
  }
  ShowHelpTopic(GetDialogHelpTopic(dialogId));
}

void TTarlowmedeApp::ShowCommandHelp(int32_t id) { ShowHelpTopic(GetDialogHelpTopic(id)); }

}  // namespace kvt
