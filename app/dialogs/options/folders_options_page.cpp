/*
 * Edits the program's folders, one per folder kind, in a page and a small "Folder Name" dialog.
 * The page works on the caller's vector, forced to one entry per kind, and rebuilds its rows from
 * it after each change. The dialog normalises its text with NormalFolder and accepts only an empty
 * text or an existing folder. A changed folder is written to the vector, passed to the store
 * callback at once, and the property dialog's Cancel is turned into Close; "E&xplore..." beeps on
 * any failure.
 */
#include "app/dialogs/options/folders_options_page.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/dialogs/base/app_property_dialog.h"
#include "tools/format_message_box.h"
#include "tools/message_box_service.h"
#include "tools/shell_utilities.h"
#include "tools/text_utilities.h"

namespace kvt {

namespace {

constexpr const char* kFolderKindNames[kFolderKinds] = {
    "Song Files",   "Midi Files",         "Templates",        "Backup Files",
    "Config Files", "Auto Save/Recovery", "Instrument Trees", "Object Plugins"};

// The longest text the folder field accepts, in characters.
constexpr int kFolderTextLimit = 259;

// The text as a folder path: blanks cut, no trailing separator but the root's.
std::string NormalFolder(const QString& text) {
  QString path = text.trimmed();
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path.toStdString();
}

// The room the folder field offers even to a short path.
constexpr int kFolderFieldChars = 50;

}  // namespace

TFolderEditDlg::TFolderEditDlg(QWidget* parent, const std::string& folder)
    : TKVTAppDialog(parent, kDialogId) {
  setWindowTitle(QStringLiteral("Folder Name"));
  field = new QLineEdit(QString::fromStdString(folder), this);
  field->setMaxLength(kFolderTextLimit);
  // Widens the field to show the text, with room for at least kFolderFieldChars characters.
  FitLineEditToText(*field, kFolderFieldChars);
  SetControlId(field, kFolderId);
  auto* label = new QLabel(QStringLiteral("Folder:"), this);
  label->setBuddy(field);
  auto* browse = new QPushButton(QStringLiteral("&Browse..."), this);
  SetControlId(browse, kBrowseId);
  connect(browse, &QPushButton::clicked, this, [this] {
    std::string path = Folder();
    // The browser starts from the normalised text; cancelling leaves the field as it was.
    if (!BrowseForFolder(this, path)) return;
    field->setText(QString::fromStdString(path));
    // Refitted because the new path can differ in length.
    FitLineEditToText(*field, kFolderFieldChars);
  });
  QDialogButtonBox* buttons = MakeOkCancelButtons();
  auto* row = new QHBoxLayout;
  row->addWidget(field);
  row->addWidget(browse);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addLayout(row);
  layout->addWidget(buttons);
}

std::string TFolderEditDlg::Folder() const { return NormalFolder(field->text()); }

void TFolderEditDlg::accept() {
  const std::string folder = Folder();
  // An empty text is accepted as no folder; any other text must name an existing directory.
  if (!folder.empty() && !QFileInfo(QString::fromStdString(folder)).isDir()) {
    FormatMessageBox(this, MB_OK | MB_ICONEXCLAMATION, "Error", "%s",
                     "The specified folder does not exist.");
    field->setFocus();
    // Returning keeps the dialog open so the text can be corrected.
    return;
  }
  TKVTAppDialog::accept();
}

bool EditFolderName(QWidget* parent, std::string& folder) {
  TFolderEditDlg dialog(parent, folder);
  if (dialog.exec() != IDOK) return false;
  // Read after exec while the dialog still exists, so the normalised text is returned.
  folder = dialog.Folder();
  return true;
}

TFoldersOptionsDlg::TFoldersOptionsDlg(TKVPropertyDialog* dialog,
                                       std::vector<std::string>& folders, TFolderStore store)
    : TKVTPropertyPage(dialog, kPageId), folders(folders), store(std::move(store)) {
  // Padded with empty strings or cut to one entry per kind, so indexing by kind in ShowRows stays
  // in range.
  this->folders.resize(kFolderKinds);
}

void TFoldersOptionsDlg::CreateControls(QWidget& window) {
  auto* layout = new QVBoxLayout(&window);
  list = new QTreeWidget(&window);
  list->setRootIsDecorated(false);
  list->setHeaderLabels({QStringLiteral("File Types"), QStringLiteral("Location")});
  SetControlId(list, kListId);
  auto* modify = new QPushButton(QStringLiteral("&Modify..."), &window);
  auto* explore = new QPushButton(QStringLiteral("E&xplore..."), &window);
  SetControlId(modify, kModifyId);
  SetControlId(explore, kExploreId);
  QObject::connect(modify, &QPushButton::clicked, &window, [this] { ModifySelected(); });
  QObject::connect(explore, &QPushButton::clicked, &window, [this] { ExploreSelected(); });
  QObject::connect(list, &QTreeWidget::itemDoubleClicked, &window, [this] { ModifySelected(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(modify);
  buttons->addWidget(explore);
  buttons->addStretch();
  layout->addWidget(list);
  layout->addLayout(buttons);
}

void TFoldersOptionsDlg::ShowRows() {
  if (!list) return;
  // Remembers the selected row across the rebuild; with none, the first row is selected.
  const int row = std::max(0, list->indexOfTopLevelItem(list->currentItem()));
  list->clear();
  for (int kind = 0; kind < kFolderKinds; ++kind)
    list->addTopLevelItem(new QTreeWidgetItem(
        {QString::fromLatin1(kFolderKindNames[kind]), QString::fromStdString(folders[kind])}));
  list->header()->resizeSections(QHeaderView::ResizeToContents);
  list->setCurrentItem(list->topLevelItem(row));
}

void TFoldersOptionsDlg::TransferData(TTransferDirection direction) {
  if (HasWindow() && direction == TTransferDirection::SetData) ShowRows();
}

void TFoldersOptionsDlg::ModifySelected() {
  if (!list || !list->currentItem()) return;
  const int kind = list->indexOfTopLevelItem(list->currentItem());
  // Guards the index before it is used on the vector.
  if (kind < 0 || kind >= kFolderKinds) return;
  std::string folder = folders[kind];
  // A cancelled dialog or an unchanged folder, compared after normalisation, stores nothing and
  // keeps Cancel.
  if (!EditFolderName(GetOwnerWindow(), folder) || folder == folders[kind]) return;
  folders[kind] = folder;
  if (store) store(kind, folder);
  ShowRows();
  // A folder is stored at once; Cancel can no longer take it back.
  if (auto* dialog = dynamic_cast<TKVTPropertyDlg*>(Dialog())) dialog->CancelToClose();
}

void TFoldersOptionsDlg::ExploreSelected() {
  // With no list or no current row, kind is -1 and the call only beeps.
  const int kind = list && list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
  // An empty folder or a failed open also beeps.
  if (kind < 0 || kind >= kFolderKinds || folders[kind].empty() ||
      !ShellOpenUrl(folders[kind]))
    QApplication::beep();
}

}  // namespace kvt
