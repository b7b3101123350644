// The application's help: the one help window and the two help hooks of the dialogs.

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>

#include "app/shell/app_folders.h"
#include "app/shell/help_topics.h"
#include "app/shell/main_frame.h"
#include "app/shell/tarlowmede_app.h"
#include "tools/command_table.h"

namespace kvt {

namespace {

// F1 on an open menu: the highlighted item's command help. A menu takes the keys while it is
// open, so the program's F1 shortcut never sees them; the application's filter does.
class TMenuHelpKey final : public QObject {
public:
  explicit TMenuHelpKey(TTarlowmedeApp& app) : QObject(&app), app(app) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu == nullptr || key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
      return false;
    const int32_t id = app.Commands().ActionId(menu->activeAction());
    // The whole chain of open menus closes, as choosing an item would close it.
    for (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr;
         popup = QApplication::activePopupWidget()) {
      popup->close();
    }
    if (id != 0)
      app.ShowCommandHelp(id);
    else
      app.ShowHelpTopic(kHelpContentsTopic);
    return true;
  }

private:
  TTarlowmedeApp& app;
};

}  // namespace

void TTarlowmedeApp::InstallMenuHelp() { installEventFilter(new TMenuHelpKey(*this)); }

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
