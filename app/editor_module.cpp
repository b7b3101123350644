/*
 * Finds and loads the editor module with dlopen, once per process, and resolves its two entry
 * points. The candidate paths are tried in order. The first one that exists decides the outcome:
 * loaded, failed to load, or lacking an entry. The outcome, including its error text, is kept in a
 * function-local static, so every later call gets the same answer.
 */
#include "app/editor_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace kvt {

namespace {

// The entries are meaningful only when `loaded` is set; otherwise `error` holds the reason.
struct TLoadedEditorModule {
  TEditorModule entries;
  bool loaded = false;
  std::string error;
};

// Beside the program (the build tree), then where the installation puts the module.
std::vector<std::string> EditorModuleCandidates(const std::string& programFile) {
  const std::filesystem::path folder = std::filesystem::path(programFile).parent_path();
  return {(folder / kEditorModuleName).string(),
          (folder / KVT_EDITOR_MODULE_FROM_BIN / kEditorModuleName).lexically_normal().string()};
}

TLoadedEditorModule LoadFirstCandidate(const std::string& programFile) {
  TLoadedEditorModule result;
  for (const std::string& path : EditorModuleCandidates(programFile)) {
    std::error_code missing;
    // The error-code overload turns an unreadable path into a skipped candidate instead of an
    // exception.
    if (!std::filesystem::exists(path, missing)) continue;
    // RTLD_LOCAL: the module's own copies of the libraries stay its own.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // A candidate that exists but fails to load ends the search; later candidates are not tried.
    if (handle == nullptr) {
      const char* reason = dlerror();
      result.error = reason ? reason : path + ": cannot be loaded";
      return result;
    }
    result.entries.runEditor = reinterpret_cast<TRunEditorEntry>(dlsym(handle, kRunEditorSymbol));
    result.entries.makeScriptDialogs =
        reinterpret_cast<TMakeScriptDialogsEntry>(dlsym(handle, kMakeScriptDialogsSymbol));
    // Both entries are required; a file lacking either is rejected.
    if (result.entries.runEditor == nullptr || result.entries.makeScriptDialogs == nullptr) {
      result.error = path + ": not an editor module of this program";
      return result;
    }
    result.loaded = true;
    return result;
  }
  // Reached only when no candidate file exists.
  result.error = std::string(kEditorModuleName) + " was not found beside " + programFile;
  return result;
}

}  // namespace

const TEditorModule* LoadEditorModule(const std::string& programFile, std::string* error) {
  static std::once_flag once;
  static TLoadedEditorModule module;
  // Only the first call's programFile is used; later calls, whatever path they pass, get that
  // first result, and the returned pointer stays valid for the process.
  std::call_once(once, [&programFile] { module = LoadFirstCandidate(programFile); });
  if (!module.loaded && error != nullptr) *error = module.error;
  return module.loaded ? &module.entries : nullptr;
}

}  // namespace kvt
