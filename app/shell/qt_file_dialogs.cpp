#include <QFileDialog>

#include "app/dialogs/files/file_info_dialog.h"
#include "app/dialogs/files/file_template_dialog.h"
#include "app/dialogs/files/history_dialog.h"
#include "app/shell/file_dialogs.h"
#include "tools/message_box_service.h"

namespace kvt {

static_assert(kTemplateBrowse == TFileTemplateDlg::kBrowseId);

int TNullFileDialogs::ChooseTemplate(QWidget*, const std::string&, std::string&) {
  return IDCANCEL;
}

int TQtFileDialogs::ChooseTemplate(QWidget* parent, const std::string& templatesFolder,
                                   std::string& path) {
  return RunFileTemplateDialog(parent, templatesFolder, path);
}

bool TQtFileDialogs::BrowseTemplate(QWidget* parent, const std::string& folder, std::string& path) {
  QFileDialog dialog(parent, QString(), QString::fromStdString(folder));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QStringLiteral("KVT Files (*.kvt *.kvttxt)")});
  dialog.setDefaultSuffix(QStringLiteral("kvt"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = dialog.selectedFiles().front().toStdString();
  return true;
}

bool TQtFileDialogs::EditFileInfo(QWidget* parent, TScoreSongInfo& info) {
  return kvt::EditFileInfo(parent, info);
}

bool TQtFileDialogs::ChooseRecentFile(QWidget* parent, THistoryList& list) {
  return RunHistoryDialog(parent, list);
}

}  // namespace kvt
