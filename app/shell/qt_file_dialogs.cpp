/*
 * Implements the file commands' dialog service on Qt. Each TQtFileDialogs method passes its
 * request to a single dialog function and returns that function's answer, while TNullFileDialogs
 * answers every template choice with a cancel. Browsing for a template goes through the generic
 * open dialog, and editing a score's text reuses the code dialog.
 */
#include "app/dialogs/base/file_dialogs.h"
#include "app/dialogs/files/experimental_file_dialog.h"
#include "app/dialogs/files/file_info_dialog.h"
#include "app/dialogs/files/file_template_dialog.h"
#include "app/dialogs/files/history_dialog.h"
#include "app/dialogs/user_objects/edit_code_dialog.h"
#include "app/shell/file_dialogs.h"
#include "tools/message_box_service.h"

namespace kvt {

// Checked at compile time, so the Browse button's id that the template dialog returns through
// ChooseTemplate equals kTemplateBrowse.
static_assert(kTemplateBrowse == TFileTemplateDlg::kBrowseId);

int TNullFileDialogs::ChooseTemplate(QWidget*, const std::string&, std::string&) {
  // With no dialogs to show, every template choice ends as if the user had cancelled.
  return IDCANCEL;
}

int TQtFileDialogs::ChooseTemplate(QWidget* parent, const std::string& templatesFolder,
                                   std::string& path) {
  return RunFileTemplateDialog(parent, templatesFolder, path);
}

bool TQtFileDialogs::BrowseTemplate(QWidget* parent, const std::string& folder, std::string& path) {
  TOpenSaveData data;
  data.initialFolder = folder;
  data.filter = "KVT Files|*.kvt;*.kvttxt|";
  data.defaultExtension = "kvt";
  // False both when the open dialog is cancelled and when it closes without a file name; `path` is
  // left untouched then.
  if (!RunFileOpenDialog(parent, data) || data.fileName.empty()) return false;
  path = data.fileName;
  return true;
}

bool TQtFileDialogs::EditFileInfo(QWidget* parent, TScoreSongInfo& info) {
  return kvt::EditFileInfo(parent, info);
}

bool TQtFileDialogs::ChooseRecentFile(QWidget* parent, THistoryList& list) {
  return RunHistoryDialog(parent, list);
}

void TQtFileDialogs::ShowExperimentalNotice(QWidget* parent, const std::string& path) {
  ShowExperimentalFileNotice(parent, path);
}

bool TQtFileDialogs::EditScoreText(QWidget* parent, const std::string& caption,
                                   std::string& text) {
  TEditCodeRequest request;
  request.caption = caption;
  // The code dialog's button reads "Open", since accepting the edited text opens it.
  request.buttonText = "Open";
  return EditCode(parent, request, text);
}

}  // namespace kvt
