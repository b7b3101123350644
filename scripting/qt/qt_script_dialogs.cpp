#include "scripting/qt/qt_script_dialogs.h"

#include <QApplication>
#include <QFontDialog>

#include <cstdlib>
#include <memory>

#include "scripting/qt/display_probe.h"
#include "scripting/qt/script_prompt_dialog.h"
#include "scripting/script_dialog_calls.h"
#include "tools/format_message_box.h"
#include "tools/kv_app_base.h"
#include "tools/message_box_service.h"

namespace kvt {

namespace {

// The application connects to the X display that the probe found answering, whatever platform
// Qt would otherwise pick for the session.
int applicationArgc = 3;
char applicationName[] = "kvt2";
char platformOption[] = "-platform";
char platformName[] = "xcb";
char* applicationArgv[] = {applicationName, platformOption, platformName, nullptr};

QWidget* Owner(void* owner) { return static_cast<QWidget*>(owner); }

QString Text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

TQtScriptDialogs::TQtScriptDialogs() = default;

TQtScriptDialogs::~TQtScriptDialogs() = default;

void TQtScriptDialogs::EnsureApplication() {
  if (QApplication::instance() != nullptr) return;
  // The program's application base, so that boxes go through its message-box service.
  application = std::make_unique<TKVAppBase>(applicationArgc, applicationArgv);
}

bool CanShowScriptDialogs() {
  const char* quiet = std::getenv("KVT_NONINTERACTIVE");
  if (quiet != nullptr && *quiet != '\0') return false;
  // A display that is named but does not answer is no display: asked by connecting, not by
  // the variable, so that Qt is never made to connect where it cannot.
  return IsXDisplayReachable();
}

TScriptAnswer TQtScriptDialogs::ShowMessage(const TScriptMessage& message) {
  EnsureApplication();
  uint32_t type = message.icon == TScriptIcon::kQuestion ? MB_ICONQUESTION : MB_ICONINFORMATION;
  switch (message.buttons) {
    case TScriptButtons::kOkCancel: type |= MB_OKCANCEL; break;
    case TScriptButtons::kYesNoCancel: type |= MB_YESNOCANCEL; break;
    case TScriptButtons::kYesNo: type |= MB_YESNO; break;
  }
  if (message.defaultButton == 2) type |= MB_DEFBUTTON2;
  switch (
      ShowOwnedMessageBox(Owner(message.owner), type, Text(message.caption), Text(message.text))) {
    case IDOK: return TScriptAnswer::kOk;
    case IDYES: return TScriptAnswer::kYes;
    case IDNO: return TScriptAnswer::kNo;
    default: return TScriptAnswer::kCancel;
  }
}

bool TQtScriptDialogs::ShowPrompt(const TPromptRequest& request, TPromptValues& values,
                                  void* owner) {
  EnsureApplication();
  TScriptPromptDlg dialog(Owner(owner), request);
  if (dialog.exec() != IDOK) return false;
  return dialog.Values(values);
}

bool TQtScriptDialogs::ShowFontChooser(TScriptFontChoice& choice, void* owner) {
  EnsureApplication();
  QFont initial(Text(choice.face));
  initial.setPointSizeF(choice.points > 0 ? choice.points : 12);
  initial.setBold(choice.style.find("Bold") != std::string::npos);
  initial.setItalic(choice.style.find("Italic") != std::string::npos);
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, initial, Owner(owner), "Font",
                                          QFontDialog::ScalableFonts);
  if (!ok) return false;
  choice.face = font.family().toStdString();
  choice.points = font.pointSizeF();
  choice.style = font.bold() && font.italic() ? "Bold Italic"
                 : font.bold()               ? "Bold"
                 : font.italic()             ? "Italic"
                                             : "";
  return true;
}

}  // namespace kvt
