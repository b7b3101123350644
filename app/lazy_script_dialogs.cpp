#include "app/lazy_script_dialogs.h"

#include <cstdlib>
#include <utility>

#include "app/editor_module.h"

namespace kvt {

TLazyScriptDialogs::TLazyScriptDialogs(std::string programFile)
    : programFile(std::move(programFile)) {}

TLazyScriptDialogs::~TLazyScriptDialogs() = default;

TScriptDialogs& TLazyScriptDialogs::Dialogs() {
  if (!asked) {
    asked = true;
    // Without a display named there is nothing to connect to, and the module is not loaded to
    // say so: loading it takes a second or more on a loaded machine, which would delay the end
    // of a tool at its deadline. A named display is asked by the module, by connecting.
    const char* display = std::getenv("DISPLAY");
    const bool named = display != nullptr && *display != '\0';
    if (const TEditorModule* module = named ? LoadEditorModule(programFile, nullptr) : nullptr)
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
