/*
 * Builds the rows of the object manager and handles the plug-in folder's files for each
 * user-object type. Every path comes from TypeFilePath, which yields an empty string for an empty
 * folder or an invalid type name. FileExists treats an empty path as missing, so the install and
 * delete functions stop at such a name without touching the disk. MakeRepoRows builds the rows,
 * RepoCellText gives each cell's text, and SortRepoOrder sorts indices into the rows by those
 * texts. Filesystem calls pass an error_code, so a failure becomes a false or kFailed result
 * instead of an exception.
 */
#include "scripting/object_repository.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "notation/items/user_object.h"
#include "scripting/user_object_plugins.h"
#include "utils/file_move.h"
#include "utils/text_case.h"

namespace kvt {

namespace {

// Joins folder and type with the suffix: folder "plugins", type "Drum" and ".kvtuser.dl" give
// "plugins/Drum.kvtuser.dl", with the platform's separator.
std::string TypeFilePath(const std::string& folder, std::string_view type, const char* suffix) {
  if (folder.empty() || !TKVTUserObject::IsValidUserTypeName(type)) return {};
  return (std::filesystem::path(folder) / (std::string(type) + suffix)).string();
}

bool FileExists(const std::string& path) {
  std::error_code error;
  // The error_code form returns false rather than throwing when the path cannot be examined.
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Only blanks change, so "Drum Kit" becomes "Drum+Kit"; every other character passes unchanged
// into the query.
std::string QueryValue(std::string_view text) {
  std::string value(text);
  std::replace(value.begin(), value.end(), ' ', '+');
  return value;
}

}  // namespace

std::vector<TRepoRow> MakeRepoRows(const std::vector<std::string>& types,
                                   const std::vector<int>* counts) {
  std::vector<TRepoRow> rows;
  // Types past kMaxRepoRows are dropped. A count list shorter than the types gives 0 to the rest,
  // while a null list leaves used at -1, which RepoCellText shows blank.
  const size_t count = std::min(types.size(), static_cast<size_t>(kMaxRepoRows));
  rows.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    TRepoRow row;
    row.type = types[i];
    if (counts != nullptr) row.used = i < counts->size() ? (*counts)[i] : 0;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string PluginFilePath(const std::string& folder, std::string_view type) {
  return TypeFilePath(folder, type, kPluginSuffix);
}

std::string DownloadFilePath(const std::string& folder, std::string_view type) {
  return TypeFilePath(folder, type, kDownloadSuffix);
}

std::string PluginBackupPath(const std::string& folder, std::string_view type) {
  return TypeFilePath(folder, type, kPluginBackupSuffix);
}

std::string RepositoryPath(std::string_view type, std::string_view version) {
  return "/manage-objects/?t=" + QueryValue(type) + "&v=" + QueryValue(version);
}

std::string ObjectLookupUrl(const std::string& webSite, std::string_view type,
                            std::string_view version) {
  if (webSite.empty()) return {};
  std::string url = webSite;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return type.empty() ? url + "/manage-objects/" : url + RepositoryPath(type, version);
}

bool IsOwnType(std::string_view type, std::string_view developerId) {
  if (developerId.empty() || type.size() <= developerId.size() + 1) return false;
  // Worked example: type "Drum.acme" and ID "acme" give dot = 9 - 4 - 1 = 4, where '.' stands, and
  // the rest matches. ".acme" fails the size check above, so the dot needs at least one character
  // before it.
  const size_t dot = type.size() - developerId.size() - 1;
  return type[dot] == '.' && type.substr(dot + 1) == developerId;
}

TRepoRowState DownloadRowState(bool pluginExists, bool ownType) {
  // An own type ranks over the plug-in test: it is upload-needed whether or not a plug-in file
  // exists.
  if (ownType) return kRepoRowUploadNeeded;
  return pluginExists ? kRepoRowUpgrade : kRepoRowNewInstall;
}

std::string InstalledText(int state, bool loaded) {
  switch (state) {
    case kRepoRowNewInstall: return "N (new install available)";
    case kRepoRowUpgrade: return "Y (upgrade available)";
    case kRepoRowUploadNeeded: return "Y (upload needed)";
    // Plain rows, and any state outside the three above, show only whether the type is loaded.
    default: return loaded ? "Y" : "N";
  }
}

std::string RepoCellText(const TRepoRow& row, int column, bool loaded) {
  switch (column) {
    case 0: return row.type;
    case 1: return row.used < 0 ? std::string() : std::to_string(row.used);
    case 2: return InstalledText(row.state, loaded);
    default: return {};
  }
}

void SortRepoOrder(std::vector<int>& order, const std::vector<TRepoRow>& rows, int column,
                   const std::vector<bool>& loaded) {
  if (column < 0 || column >= kRepoColumnCount) return;
  const auto isLoaded = [&loaded](int row) {
    return static_cast<size_t>(row) < loaded.size() && loaded[static_cast<size_t>(row)];
  };
  // Negative: a before b.
  const auto compare = [&](int a, int b) {
    const TRepoRow& x = rows[static_cast<size_t>(a)];
    const TRepoRow& y = rows[static_cast<size_t>(b)];
    // The Used column compares numbers, giving -1, 0 or 1. For example, 3 against 10 gives -1,
    // where text order would put "10" first; blank counts (-1) sort before 0.
    if (column == 1) return (x.used > y.used) - (x.used < y.used);
    const std::string left = RepoCellText(x, column, isLoaded(a));
    const std::string right = RepoCellText(y, column, isLoaded(b));
    return CompareTextIgnoreCase(left.c_str(), right.c_str());
  };
  // Out-of-range indices are dropped first, so compare can index rows without a check.
  std::erase_if(order, [&rows](int row) {
    return row < 0 || static_cast<size_t>(row) >= rows.size();
  });
  const std::vector<int> before = order;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) < 0; });
  // An order that the ascending sort left unchanged was already ascending, so a second sort on the
  // same column reverses it. Stable sorts keep equal rows in their previous relative order.
  if (order == before)
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) > 0; });
}

bool InstallDownload(const std::string& folder, std::string_view type) {
  const std::string download = DownloadFilePath(folder, type);
  const std::string plugin = PluginFilePath(folder, type);
  const std::string backup = PluginBackupPath(folder, type);
  if (!FileExists(download)) return false;
  const bool hadPlugin = FileExists(plugin);
  // The plug-in moves to the backup before the download moves in; when this first move fails,
  // nothing has changed yet.
  if (hadPlugin && !MoveFileReplace(plugin, backup)) return false;
  if (MoveFileReplace(download, plugin)) return true;
  // The plug-in file goes back where it was; the download stays for another try.
  if (hadPlugin) MoveFileReplace(backup, plugin);
  return false;
}

bool DeletePluginFiles(const std::string& folder, std::string_view type) {
  const std::string plugin = PluginFilePath(folder, type);
  const std::string download = DownloadFilePath(folder, type);
  // An empty path means an invalid type or folder; the download path is then empty too, so nothing
  // is removed.
  if (plugin.empty()) return false;
  std::error_code error;
  // Removing with an error_code makes a missing file no failure; only the plug-in file's presence
  // decides the result.
  std::filesystem::remove(download, error);
  std::filesystem::remove(plugin, error);
  return !FileExists(plugin);
}

TPluginFileInstall InstallPluginFile(const std::string& folder, const std::string& source,
                                     std::string& type) {
  // The type comes from the source's file name alone, with directories stripped; the type is set
  // even when the install later fails.
  type = TUserObjectPlugins::TypeNameOfFile(std::filesystem::path(source).filename().string());
  if (type.empty()) return TPluginFileInstall::kInvalidName;
  const std::string plugin = PluginFilePath(folder, type);
  std::error_code error;
  if (plugin.empty() || !std::filesystem::is_regular_file(source, error))
    return TPluginFileInstall::kFailed;
  std::filesystem::create_directories(folder, error);
  // A source that is the plug-in file itself is not copied onto itself. equivalent reports false,
  // not an exception, when the plug-in file does not exist yet.
  if (std::filesystem::equivalent(source, plugin, error)) return TPluginFileInstall::kInstalled;
  // A backup that cannot be made stops the install while the old plug-in is still untouched.
  if (FileExists(plugin) && !CopyFileTo(plugin, PluginBackupPath(folder, type)))
    return TPluginFileInstall::kFailed;
  return CopyFileTo(source, plugin) ? TPluginFileInstall::kInstalled : TPluginFileInstall::kFailed;
}

}  // namespace kvt
