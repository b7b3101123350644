/*
 * Recognises the file names the program keeps in the Config folder and copies those files from one
 * folder into another. The name test has two parts: a pattern for numbered selector and picture
 * files, and a list of given names. Copying reports its errors through error codes rather than
 * exceptions, and it never overwrites or removes a file.
 */
#include "app/shell/config_folder_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "utils/file_move.h"

namespace kvt {

namespace {

// "%03x" and the extension: a selector's score or a command's picture.
bool IsNumberedFile(const std::string& name) {
  // "0a1.png" passes, with the dot at 3, three hex digits and a known extension; "0a1.bak.png"
  // fails because the extension becomes "bak.png".
  const size_t dot = name.find('.');
  if (dot != 3) return false;
  for (size_t i = 0; i < dot; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  const std::string extension = name.substr(dot + 1);
  return extension == "kvt" || extension == "png" || extension == "svg";
}

}  // namespace

bool IsConfigFileName(const std::string& name, const std::vector<std::string>& namedFiles) {
  return IsNumberedFile(name) ||
         std::find(namedFiles.begin(), namedFiles.end(), name) != namedFiles.end();
}

std::vector<std::string> CarryConfigFiles(const std::string& from, const std::string& to,
                                          const std::vector<std::string>& namedFiles) {
  namespace fs = std::filesystem;
  std::vector<std::string> failed;
  std::error_code error;
  if (from.empty() || to.empty() || fs::equivalent(from, to, error)) return failed;
  bool folderMade = false;
  for (fs::directory_iterator entries(from, error), end; !error && entries != end;
       entries.increment(error)) {
    const fs::directory_entry& entry = *entries;
    const std::string name = entry.path().filename().string();
    if (!IsConfigFileName(name, namedFiles) || !entry.is_regular_file(error)) continue;
    const fs::path target = fs::path(to) / name;
    // This uses symlink_status, so a link in the target counts as present even when it is
    // dangling.
    if (fs::exists(fs::symlink_status(target, error))) continue;
    // The target folder is made only once a file is about to be copied, so a source with no such
    // files leaves no empty folder behind.
    if (!folderMade) {
      fs::create_directories(to, error);
      folderMade = true;
    }
    if (!CopyFileTo(entry.path().string(), target.string())) failed.push_back(name);
  }
  return failed;
}

}  // namespace kvt
