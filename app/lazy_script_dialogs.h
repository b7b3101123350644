#pragma once
// TLazyScriptDialogs: the dialogs of user tools in the command-line runtime. Nothing of Qt is
// loaded until a tool opens its first dialog; then, when DISPLAY names a display, the editor
// module is loaded and its Qt dialogs answer. Without a display named, without the module, or
// where no dialog can be shown (the display does not answer), every call answers as
// TNullScriptDialogs does.
//
// The object owns the module's dialogs (and through them the application object they make)
// and ends them when it ends; one thread only.

#include <memory>
#include <string>

#include "scripting/script_dialogs.h"

namespace kvt {

class TLazyScriptDialogs final : public TScriptDialogs {
public:
  // programFile: the running executable, where the module is looked for.
  explicit TLazyScriptDialogs(std::string programFile);
  ~TLazyScriptDialogs() override;

  TScriptAnswer ShowMessage(const TScriptMessage& message) override;
  bool ShowPrompt(const TPromptRequest& request, TPromptValues& values, void* owner) override;
  bool ShowFontChooser(TScriptFontChoice& choice, void* owner) override;

private:
  TScriptDialogs& Dialogs();

  std::string programFile;
  bool asked = false;
  std::unique_ptr<TScriptDialogs> loaded;
  TNullScriptDialogs none;
};

}  // namespace kvt
