// The kvt2 executable. It holds the command-line modes and links no Qt, so they start at
// once; the editor, and the dialogs of user tools, come from the editor module
// (app/editor_module.h), loaded only when a window is wanted. Command-line modes never need a
// display and never create the application object.

#include <clocale>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/editor_module.h"
#include "app/lazy_script_dialogs.h"
#include "app/program_entry.h"
#include "scripting/script_files.h"
#include "utils/sys_info.h"

int main(int argc, char** argv) {
  // Numbers in files never follow the user's locale.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  // A file-size limit (ulimit -f) makes a write fail with EFBIG, which every writer reports
  // like a full disk, keeping the old file; the signal would end the program without a word.
  std::signal(SIGXFSZ, SIG_IGN);

  kvt::TProgramStart start;
  start.arguments.assign(argv, argv + argc);
  const std::string programFile = kvt::GetProgramFilePath(argc > 0 ? argv[0] : "");
  start.programIniPath = kvt::GetProgramIniPath(programFile);
  start.tools.programFolder = kvt::GetProgramFolder(argc > 0 ? argv[0] : "");
  // User tools show their dialogs only where a display is; Qt loads at the first one.
  kvt::TLazyScriptDialogs toolDialogs(programFile);
  start.tools.dialogs = &toolDialogs;
  // The one settings store: made before anything reads a setting, gone after the last use.
  kvt::TSysInfo sysInfo;
  start.runEditor = [&argc, argv, &sysInfo,
                     &programFile](const std::vector<std::string>& arguments) {
    std::string error;
    const kvt::TEditorModule* module = kvt::LoadEditorModule(programFile, &error);
    if (module == nullptr) {
      std::fprintf(stderr, "kvt2: The editor cannot be started: %s\n", error.c_str());
      return kvt::kNoEditor;
    }
    return module->runEditor(argc, argv, arguments, sysInfo);
  };
  return kvt::ProgramEntry(start, sysInfo);
}
