#include "app/lazy_script_dialogs.h"

#include <utility>

#include "app/editor_module.h"

namespace kvt {

TLazyScriptDialogs::TLazyScriptDialogs(std::string programFile)
    : programFile(std::move(programFile)) {}

TLazyScriptDialogs::~TLazyScriptDialogs() = default;

TScriptDialogs& TLazyScriptDialogs::Dialogs() {
  if (!asked) {
    asked = true;
    if (const TEditorModule* module = LoadEditorModule(programFile, nullptr))
      loaded.reset(module->makeScriptDialogs());
  }
  return loaded ? *loaded : static_cast<TScriptDialogs&>(none);
}

TScriptAnswer TLazyScriptDialogs::ShowMessage(const TScriptMessage& message) {
  return Dialogs().ShowMessage(message);
}

bool TLazyScriptDialogs::ShowPrompt(const TPromptRequest& request, TPromptValues& values,
                                    void* owner) {
  return Dialogs().ShowPrompt(request, values, owner);
}

bool TLazyScriptDialogs::ShowFontChooser(TScriptFontChoice& choice, void* owner) {
  return Dialogs().ShowFontChooser(choice, owner);
}

}  // namespace kvt
