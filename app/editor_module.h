#pragma once
// The editor module: the Qt part of the program (the editor, and the dialogs of user tools),
// built as a shared module that the kvt2 executable loads only when a window is wanted, so
// the command-line modes start without Qt.
//
// Contract:
// - The module exports the two entries below with C linkage; the executable and the module
//   are built together, so the C++ types they pass (with the same layout on both sides) are
//   safe to hand over. Objects cross only by reference or through their virtual interface.
// - LoadEditorModule loads the module once per process and never unloads it (Qt is not made
//   to be unloaded). It looks beside the running executable first (the build tree), then in
//   the installed module folder relative to it (kEditorModuleFromBin).
// - A module that cannot be loaded is not an error of the process: the answer is null and
//   `error` says why.

#include <string>
#include <vector>

namespace kvt {

class TSysInfo;
class TScriptDialogs;

// The module's file name.
inline constexpr char kEditorModuleName[] = "kvt2-editor.so";

// Runs the editor (the hand-over to a running instance first): the exit code, or kNoEditor
// (program_entry.h) when there is no display. argc and argv are the process's.
using TRunEditorEntry = int (*)(int& argc, char** argv, const std::vector<std::string>& arguments,
                                TSysInfo& settings);
// A new object of the Qt dialogs of tools, owned by the caller; null when no dialog can be
// shown (no X display that answers, or KVT_NONINTERACTIVE is set).
using TMakeScriptDialogsEntry = TScriptDialogs* (*)();

inline constexpr char kRunEditorSymbol[] = "kvt2_run_editor";
inline constexpr char kMakeScriptDialogsSymbol[] = "kvt2_make_script_dialogs";

struct TEditorModule {
  TRunEditorEntry runEditor = nullptr;
  TMakeScriptDialogsEntry makeScriptDialogs = nullptr;
};

// The module's entries, or null (with the reason in error, when given) when it cannot be
// loaded or lacks an entry. programFile: the running executable (GetProgramFilePath).
const TEditorModule* LoadEditorModule(const std::string& programFile, std::string* error);

}  // namespace kvt
