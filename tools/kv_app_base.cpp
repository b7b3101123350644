#include "tools/kv_app_base.h"

#include "tools/command_table.h"
#include "tools/message_box_service.h"
#include "tools/qt_message_box_service.h"
#include "tools/tool_tip.h"

#include <QWidget>
#include <QWindow>

#include <mutex>

namespace kvt {

namespace {

std::recursive_mutex& ProcessLock() {
  // Never destroyed: threads may still log while static objects are torn down at exit.
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

// Whether the modal dialog keeps `window` from input: an application-modal one every window
// but its own and those it opened; a window-modal one the windows it stands over.
bool IsBlockedBy(const QWidget& modal, QWindow& window) {
  const QWindow* own = modal.windowHandle();
  for (const QWindow* w = &window; w != nullptr; w = w->transientParent())
    if (w == own) return false;
  if (modal.windowModality() == Qt::ApplicationModal) return true;
  for (const QWidget* parent = modal.parentWidget(); parent != nullptr;
       parent = parent->parentWidget())
    if (parent->window()->windowHandle() == &window) return true;
  return false;
}

}  // namespace

TKVAppBase::TKVAppBase(int& argc, char** argv)
    : QApplication(argc, argv), commands(new TCommandTable(this)) {
  ProcessLock();  // made before any second thread can race to make it
  // The window manager may give the focus to a window that a modal dialog blocks (the main
  // window mapped after the dialog that opened at start-up); its keys would go nowhere. The
  // focus goes on to the dialog, as a click on the blocked window brings the dialog forward.
  connect(this, &QGuiApplication::focusWindowChanged, this, [](QWindow* window) {
    QWidget* modal = QApplication::activeModalWidget();
    if (window == nullptr || modal == nullptr || !IsBlockedBy(*modal, *window)) return;
    modal->raise();
    modal->activateWindow();
  });
}

TKVAppBase::~TKVAppBase() = default;

void TKVAppBase::CreateToolTip() {
  if (!toolTip) toolTip = std::make_unique<TToolTip>();
}

TToolTip* AppToolTip() {
  const TKVAppBase* app = GetKVAppBase();
  return app != nullptr ? app->ToolTip() : nullptr;
}

void HideAppToolTip() {
  if (TToolTip* tip = AppToolTip()) tip->Hide();
}

void TKVAppBase::Lock() { ProcessLock().lock(); }

void TKVAppBase::Unlock() { ProcessLock().unlock(); }

void TKVAppBase::ShowContextHelp(const TCtrlHelpRequest&, const TCtrlHelpEntry*, int32_t) {}

void TKVAppBase::ShowCommandHelp(int32_t) {}

TMessageBoxService& TKVAppBase::MessageBoxService() {
  if (messageBoxes != nullptr) return *messageBoxes;
  return QtMessageBoxService();
}

void TKVAppBase::SetMessageBoxService(TMessageBoxService* service) { messageBoxes = service; }

TKVAppBase* GetKVAppBase() { return dynamic_cast<TKVAppBase*>(QCoreApplication::instance()); }

}  // namespace kvt
