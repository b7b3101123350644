#pragma once
// The "Folders" page (583) of the options dialog and the "Folder Name" dialog (594). The page
// lists one row per folder kind ("Song Files" ... "Object Plugins") with its folder; "&Modify..."
// or a double click edits the row's folder in the Folder Name dialog, which accepts an empty
// text or an existing folder and refuses anything else ("The specified folder does not exist.",
// caption "Error"). "E&xplore..." opens the folder in the desktop's file manager, and beeps
// without one. A folder changed by the Folder Name dialog is stored at once through the
// page's callback, and the dialog's Cancel becomes Close.
//
// The folder list outlives the page.

#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/base/app_dialog.h"
#include "app/dialogs/base/app_property_page.h"

class QLineEdit;
class QTreeWidget;

namespace kvt {

inline constexpr int kFolderKinds = 8;

class TFolderEditDlg : public TKVTAppDialog {
public:
  static constexpr int32_t kDialogId = 594;
  static constexpr int32_t kFolderId = 101;
  static constexpr int32_t kBrowseId = 110;
  TFolderEditDlg(QWidget* parent, const std::string& folder);
  std::string Folder() const;
  void accept() override;

private:
  QPointer<QLineEdit> field;
};

// Runs the Folder Name dialog; true on OK with `folder` taking the text.
bool EditFolderName(QWidget* parent, std::string& folder);

class TFoldersOptionsDlg : public TKVTPropertyPage {
public:
  static constexpr int32_t kPageId = 583;
  static constexpr int32_t kListId = 101;
  static constexpr int32_t kModifyId = 110;
  static constexpr int32_t kExploreId = 120;

  using TFolderStore = std::function<void(int kind, const std::string& folder)>;
  // folders: one per kind, in kind order.
  TFoldersOptionsDlg(TKVPropertyDialog* dialog, std::vector<std::string>& folders,
                     TFolderStore store);
  void TransferData(TTransferDirection direction) override;
  void ModifySelected();
  void ExploreSelected();

protected:
  void CreateControls(QWidget& window) override;

private:
  void ShowRows();

  std::vector<std::string>& folders;
  TFolderStore store;
  QPointer<QTreeWidget> list;
};

}  // namespace kvt
