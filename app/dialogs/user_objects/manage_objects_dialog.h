#pragma once
// TKVUserObjInfoDlg: "Manage Objects" (command 167). A column list (101, header 110) of
// user-object types, "Object Type", "Used" and "Installed" (object_repository.h), a status
// bar (105) and the buttons "&New Type..." (201), "&Browse online..." (202), "Source
// &Folder..." (203), "Online &Synch..." (204) and "Close".
//
// - The rows are the score's types with their use counts when opened from a score, else
//   every loaded type. A header click sorts by that column, ascending, descending when
//   nothing moved.
// - A row's context menu ("&Find this online...", "&Install Download...", "&View source...",
//   "De&lete source..."; none while a synchronisation runs) and a double click (install when a
//   download waits, else the source) act on the selected type.
// - New types start from the template; Install keeps the replaced plug-in file as ".bak".
// - "Online Synch" runs TObjectRepoSync against the repository server; without a server the
//   button is hidden, without a web site the online lookups are. Its texts reach the status
//   bar, and its row states the list, through the queue only; closing the window ends it.
//
// The plug-in registry must outlive the dialog. UI thread only.

#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/base/app_dialog.h"
#include "scripting/object_repository.h"
#include "scripting/object_repository_sync.h"

class QContextMenuEvent;
class QPushButton;
class QStatusBar;

namespace kvt {

class TKVColumnHeader;
class TKVColumnListBox;
class TUserObjectPlugins;

struct TManageObjectsSources {
  // Opened from a score: its types and how often each is used (parallel).
  bool fromScore = false;
  std::vector<std::string> scoreTypes;
  std::vector<int> scoreCounts;
  std::string templateText;     // a new type's plug-in file; empty: no new types
  std::string developerId;      // "Developer" "ID": the user's own types end in "." and it
  std::string repositoryServer; // the server address (utils/server_address.h); empty: none
  std::string webSite;          // the lookup pages' site; empty: no lookups
  std::string version;          // ours
  // Opens a web address or a folder; null: the desktop's program (ShellOpenUrl).
  std::function<bool(const std::string&)> openUrl;
};

class TKVUserObjInfoDlg : public TKVTAppDialog {
public:
  static constexpr int32_t kDialogId = 16390;
  static constexpr int32_t kListId = 101;
  static constexpr int32_t kStatusId = 105;
  static constexpr int32_t kHeaderId = 110;
  static constexpr int32_t kNewTypeId = 201;
  static constexpr int32_t kBrowseId = 202;
  static constexpr int32_t kFolderId = 203;
  static constexpr int32_t kSynchId = 204;
  static constexpr char kStartText[] = "Right click an object type for more options";

  // The row menu's items and whether each is enabled; all off while a synchronisation runs.
  struct TRowMenu {
    bool available = false;
    bool findOnline = false;
    bool install = false;
    bool viewSource = false;
    bool deleteSource = false;
    bool operator==(const TRowMenu&) const = default;
  };

  TKVUserObjInfoDlg(QWidget* parent, TUserObjectPlugins& plugins,
                    const TManageObjectsSources& sources);
  ~TKVUserObjInfoDlg() override;

  TKVColumnListBox& ListBox() const { return *list; }
  QStatusBar& StatusBar() const { return *status; }
  // The list as shown: rows in display order, each with its three cell texts.
  std::vector<std::vector<std::string>> ShownRows() const;
  // The type of the selected row; empty when none.
  std::string SelectedType() const;
  // Selects the row of the type (names without regard to case); false when not listed.
  bool SelectType(const std::string& type);

  // Adds a type by name (valid user type names only): writes its plug-in file from the
  // template when it has none, reloads the folder, lists the loaded type when new and selects
  // it. False when the name is invalid or the type did not load.
  bool AddType(const std::string& name);
  void NewType();
  void BrowseOnline();
  void OpenSourceFolder();
  void OnlineSynch();
  bool IsSynchRunning() const;

  TRowMenu RowMenuState() const;
  void FindOnline();
  void InstallSelected();
  void ViewSelected();
  void DeleteSelected();
  // A double click: install when a download waits, else the source.
  void ActivateSelected();
  void SortByColumn(int column);

  void reject() override;

protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  // The worker's notice, on the UI thread: drains the queue into the status bar and the rows.
  void TakeNotice(int code);
  void Fill();
  int SelectedRow() const;  // index into rows; -1 for none
  bool IsLoaded(int row) const;
  bool OpenAddress(const std::string& address);
  void ShowStatus(const std::string& text);
  void ShowRowMenu(const QPoint& global);
  // Shows the file read-only in the code dialog, with the first button and its question when
  // a button text is given; true when that was confirmed. A beep when the file is unreadable.
  bool ShowFile(const std::string& path, const std::string& caption, const char* buttonText,
                const char* question);
  std::string Folder() const;

  TUserObjectPlugins& plugins;
  TManageObjectsSources sources;
  std::vector<TRepoRow> rows;
  std::vector<int> order;  // display order: indices into rows
  TKVColumnHeader* header;
  TKVColumnListBox* list;
  QStatusBar* status;
  QPushButton* synch;
  TRepoStatusQueue queue;
  TObjectRepoSync sync;
};

// Shows the window until it is closed.
void ManageUserObjects(QWidget* parent, TUserObjectPlugins& plugins,
                       const TManageObjectsSources& sources);

}  // namespace kvt
