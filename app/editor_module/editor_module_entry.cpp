// The entries of the editor module (app/editor_module.h): everything of the program that
// needs Qt is reached through them.

#include <string>
#include <type_traits>
#include <vector>

#include "app/editor_module.h"
#include "app/program_entry.h"
#include "app/shell/editor_start.h"
#include "scripting/qt/qt_script_dialogs.h"

extern "C" __attribute__((visibility("default"))) int kvt2_run_editor(
    int& argc, char** argv, const std::vector<std::string>& arguments, kvt::TSysInfo& settings) {
  const int result = kvt::RunEditor(argc, argv, arguments, settings);
  return result == kvt::kEditorNoDisplay ? kvt::kNoEditor : result;
}

extern "C" __attribute__((visibility("default"))) kvt::TScriptDialogs* kvt2_make_script_dialogs() {
  if (!kvt::CanShowScriptDialogs()) return nullptr;
  return new kvt::TQtScriptDialogs();
}

// Both entries have the types the executable calls them with.
static_assert(std::is_same_v<decltype(&kvt2_run_editor), kvt::TRunEditorEntry>);
static_assert(std::is_same_v<decltype(&kvt2_make_script_dialogs), kvt::TMakeScriptDialogsEntry>);
