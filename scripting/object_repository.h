#pragma once
// The rows of "Manage Objects" and the files behind each: a user-object type, how often the
// score uses it, and whether a downloaded plug-in waits to be installed. Qt-free; the window
// (app/dialogs/user_objects/manage_objects_dialog.h) shows these, and the synchronisation
// (object_repository_sync.h) fills the download files and the row states.
//
// Files of a type in the plug-in folder:
//   "<type>.kvtuser.lua"  the plug-in file
//   "<type>.kvtuser.dl"   a downloaded plug-in waiting to be installed
//   "<type>.kvtuser.bak"  the plug-in file an install replaced
// Only valid user type names (TKVTUserObject::IsValidUserTypeName) have files: for any other
// name every path is empty, so no name can reach outside the folder.

#include <string>
#include <string_view>
#include <vector>

namespace kvt {

// The most rows the window lists.
inline constexpr int kMaxRepoRows = 1025;
inline constexpr char kDownloadSuffix[] = ".kvtuser.dl";
inline constexpr char kPluginBackupSuffix[] = ".kvtuser.bak";

// The state of a row after a synchronisation.
enum TRepoRowState : int {
  kRepoRowPlain = 0,        // nothing waiting
  kRepoRowNewInstall = 1,   // a download waits, no plug-in file
  kRepoRowUpgrade = 2,      // a download waits beside the plug-in file
  kRepoRowUploadNeeded = 4  // a download waits for a type of the user's own
};

struct TRepoRow {
  std::string type;
  int used = -1;  // the use count in the score; -1 when not opened from a score
  int state = kRepoRowPlain;
  bool operator==(const TRepoRow&) const = default;
};

// The rows of the types, at most kMaxRepoRows: with the use counts parallel to them when
// opened from a score (a missing count is 0), else with blank counts.
std::vector<TRepoRow> MakeRepoRows(const std::vector<std::string>& types,
                                   const std::vector<int>* counts);

std::string PluginFilePath(const std::string& folder, std::string_view type);
std::string DownloadFilePath(const std::string& folder, std::string_view type);
std::string PluginBackupPath(const std::string& folder, std::string_view type);
// The server path of a type: "/manage-objects/?t=<type>&v=<version>", blanks as "+".
std::string RepositoryPath(std::string_view type, std::string_view version);
// The lookup page on the web site (with its scheme; a trailing '/' is allowed): the site and
// the repository path, or the site's "/manage-objects/" alone for an empty type. Empty when
// the site is not set.
std::string ObjectLookupUrl(const std::string& webSite, std::string_view type,
                            std::string_view version);

// A type of the user's own: the developer ID is set and the name ends with "." and the ID,
// after at least one character.
bool IsOwnType(std::string_view type, std::string_view developerId);
// The state a row takes when its download file exists.
TRepoRowState DownloadRowState(bool pluginExists, bool ownType);
// The "Installed" column's text.
std::string InstalledText(int state, bool loaded);

// The column texts of a row: "Object Type", "Used" (blank without a count), "Installed".
inline constexpr int kRepoColumnCount = 3;
std::string RepoCellText(const TRepoRow& row, int column, bool loaded);

// Sorts the display order (indices into rows) by the column's text, ascending, numbers by
// value; when that moves nothing, descending. `loaded` tells each row's loaded state.
void SortRepoOrder(std::vector<int>& order, const std::vector<TRepoRow>& rows, int column,
                   const std::vector<bool>& loaded);

// Installs the download of a type: the plug-in file (when there is one) becomes the backup,
// replacing an older backup, and the download file takes its place. False when the download
// is missing or a move fails; a failed second move puts the plug-in file back.
bool InstallDownload(const std::string& folder, std::string_view type);
// Deletes the plug-in and download files of a type; false when the plug-in file remains.
bool DeletePluginFiles(const std::string& folder, std::string_view type);

// How installing a plug-in file from elsewhere ended.
enum class TPluginFileInstall { kInstalled, kInvalidName, kFailed };
// Installs the file at `source` as the plug-in of the type its file name gives
// ("<type>.kvtuser.lua", suffix compared without regard to case) in the folder, made when
// missing. An existing plug-in file of the type is first copied to the backup (replacing an
// older backup); the copy of the source then replaces the plug-in file in one rename, so the
// old plug-in stays whole until the new one is complete. `type` gets the type name (empty
// when the name gives no valid user type: nothing is then touched). A source that already is
// the plug-in file counts as installed.
TPluginFileInstall InstallPluginFile(const std::string& folder, const std::string& source,
                                     std::string& type);

}  // namespace kvt
