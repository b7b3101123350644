/*
 * Manages user-object plug-in files in a three-column list whose rows come from the score's types
 * and counts, or from all loaded types. rows holds the data, and order maps each shown position to
 * an index in rows. Sorting rearranges only order; Fill rebuilds the list from it and keeps the
 * selected type. Row actions go through RowMenuState, which offers nothing while a sync runs. The
 * sync worker's notices arrive as queued calls, so TakeNotice applies row states and status text
 * on the dialog's thread.
 */
#include "app/dialogs/user_objects/manage_objects_dialog.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/dialogs/user_objects/edit_code_dialog.h"
#include "app/dialogs/user_objects/user_type_name_dialog.h"
#include "notation/items/user_object.h"
#include "scripting/user_object_plugins.h"
#include "tools/column_header.h"
#include "tools/column_list_box.h"
#include "tools/format_message_box.h"
#include "tools/message_box_service.h"
#include "tools/shell_utilities.h"
#include "utils/atomic_file_write.h"
#include "utils/stream.h"
#include "utils/text_case.h"

namespace kvt {

namespace {

constexpr int kTypeColumnWidth = 160;
constexpr int kUsedColumnWidth = 50;
constexpr int kInstalledColumnWidth = 180;
// The name initially offered when asking for a new type.
constexpr char kNewTypeStart[] = "newObject.test";
constexpr char kConfirmText[] = "Are you sure that you want to '%s' this?";
// Chosen when IsOwnType says the type belongs to the configured developer id.
constexpr char kConfirmOwnText[] =
    "You probably created this file.\n\nAre you sure that you want to '%s' this?";
constexpr char kSynchText[] =
    "This operation will scan the online repository for new object plugin downloads.\n\n"
    "You might need to disable firewall or antivirus programs that interfere with this "
    "operation.";

bool ObjectFileExists(const std::string& path) {
  std::error_code error;
  // The error_code overload does not throw; an error simply counts as no file.
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

bool ReadObjectFile(const std::string& path, std::string& text) {
  std::ifstream stream(path, std::ios::binary);
  // An empty path or a failed open gives false; afterwards only a hard read error (bad) fails, not
  // reaching end of file.
  if (path.empty() || !stream) return false;
  text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  return !stream.bad();
}

std::string Formatted(const char* format, const std::string& value) {
  std::string text = format;
  const size_t at = text.find("%s");
  // Only the first "%s" is replaced: Formatted("Deleted '%s'", "Foo") gives "Deleted 'Foo'".
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace

TKVUserObjInfoDlg::TKVUserObjInfoDlg(QWidget* parent, TUserObjectPlugins& plugins,
                                     const TManageObjectsSources& sources)
    : TKVTAppDialog(parent, kDialogId),
      plugins(plugins),
      sources(sources),
      sync(queue, [this](int code) {
        // From the worker thread: the window takes the queue on its own thread.
        QMetaObject::invokeMethod(this, [this, code] { TakeNotice(code); }, Qt::QueuedConnection);
      }) {
  setWindowTitle(QStringLiteral("Manage Objects"));
  setSizeGripEnabled(true);
  resize(520, 360);
  // Only the score mode passes counts, which fill the Used column.
  rows = sources.fromScore ? MakeRepoRows(sources.scoreTypes, &sources.scoreCounts)
                           : MakeRepoRows(plugins.GetTypeNames(), nullptr);

  header = new TKVColumnHeader(this);
  header->AddColumn(std::make_unique<TKVHdrItem>("Object Type", nullptr, kTypeColumnWidth));
  header->AddColumn(std::make_unique<TKVHdrItem>("Used", nullptr, kUsedColumnWidth));
  header->AddColumn(std::make_unique<TKVHdrItem>("Installed", nullptr, kInstalledColumnWidth));
  SetControlId(header, kHeaderId);
  list = new TKVColumnListBox(*header, this, false);
  // Each list row carries the rows index given to AddItemData, so cells follow the data whatever
  // the sort; an index out of range gives empty text.
  list->SetCellProvider([this](int32_t row, int, int column) {
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) return std::u16string();
    return QString::fromStdString(RepoCellText(rows[static_cast<size_t>(row)], column,
                                               IsLoaded(row)))
        .toStdU16String();
  });
  SetControlId(list, kListId);
  header->SetNotifyHandler([this](const TKVHeaderNotify& notify) {
    // Only a header item click with button 0 sorts; every notification returns 0.
    if (notify.code == HDN_ITEMCLICKA && notify.button == 0) SortByColumn(notify.item);
    return 0;
  });
  connect(list, &QAbstractItemView::doubleClicked, this, [this] { ActivateSelected(); });

  auto* buttons = new QDialogButtonBox(this);
  auto* newType = buttons->addButton(QStringLiteral("&New Type..."), QDialogButtonBox::ActionRole);
  auto* browse =
      buttons->addButton(QStringLiteral("&Browse online..."), QDialogButtonBox::ActionRole);
  auto* folder = buttons->addButton(QStringLiteral("Source &Folder..."),
                                    QDialogButtonBox::ActionRole);
  synch = buttons->addButton(QStringLiteral("Online &Synch..."), QDialogButtonBox::ActionRole);
  auto* close = buttons->addButton(QDialogButtonBox::Close);
  SetControlId(newType, kNewTypeId);
  SetControlId(browse, kBrowseId);
  SetControlId(folder, kFolderId);
  SetControlId(synch, kSynchId);
  SetControlId(close, IDCANCEL);
  newType->setVisible(!sources.templateText.empty());
  browse->setVisible(!sources.webSite.empty());
  // Each of these buttons is hidden when the source it needs (template, web site, repository
  // server) is empty.
  synch->setVisible(!sources.repositoryServer.empty());
  connect(newType, &QPushButton::clicked, this, [this] { NewType(); });
  connect(browse, &QPushButton::clicked, this, [this] { BrowseOnline(); });
  connect(folder, &QPushButton::clicked, this, [this] { OpenSourceFolder(); });
  connect(synch, &QPushButton::clicked, this, [this] { OnlineSynch(); });
  connect(close, &QPushButton::clicked, this, [this] { reject(); });

  status = new QStatusBar(this);
  status->setSizeGripEnabled(false);
  SetControlId(status, kStatusId);
  ShowStatus(kStartText);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list);
  layout->addWidget(buttons);
  layout->addWidget(status);
  Fill();
}

TKVUserObjInfoDlg::~TKVUserObjInfoDlg() {
  // The worker goes before the window its notices are queued to.
  sync.Abort();
  // The list gives the header back to the dialog; both go with it.
  delete list;
}

std::string TKVUserObjInfoDlg::Folder() const { return plugins.GetPluginFolder(); }

bool TKVUserObjInfoDlg::IsLoaded(int row) const {
  return row >= 0 && static_cast<size_t>(row) < rows.size() &&
         plugins.IsTypeLoaded(rows[static_cast<size_t>(row)].type);
}

void TKVUserObjInfoDlg::Fill() {
  // order is reset to the identity only when its size no longer matches rows; with 3 rows it
  // becomes 0,1,2. AddType appends to both, so a sorted order survives.
  if (order.size() != rows.size()) {
    order.resize(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  }
  // The selected type is read before ClearRows drops the selection, and reselected by name
  // afterwards.
  const std::string selected = SelectedType();
  list->ClearRows();
  for (const int row : order) list->AddItemData(row);
  if (!selected.empty()) SelectType(selected);
}

std::vector<std::vector<std::string>> TKVUserObjInfoDlg::ShownRows() const {
  std::vector<std::vector<std::string>> shown;
  for (const int row : order) {
    std::vector<std::string> cells;
    for (int column = 0; column < kRepoColumnCount; ++column)
      cells.push_back(RepoCellText(rows[static_cast<size_t>(row)], column, IsLoaded(row)));
    shown.push_back(std::move(cells));
  }
  return shown;
}

int TKVUserObjInfoDlg::SelectedRow() const {
  const QModelIndexList selected = list->selectionModel()->selectedRows();
  if (selected.isEmpty()) return -1;
  // The selected display position is turned into a rows index through order; -1 means nothing is
  // selected.
  const int shown = selected.front().row();
  return shown >= 0 && static_cast<size_t>(shown) < order.size()
             ? order[static_cast<size_t>(shown)]
             : -1;
}

std::string TKVUserObjInfoDlg::SelectedType() const {
  const int row = SelectedRow();
  return row < 0 ? std::string() : rows[static_cast<size_t>(row)].type;
}

bool TKVUserObjInfoDlg::SelectType(const std::string& type) {
  for (size_t shown = 0; shown < order.size(); ++shown) {
    // Matching ignores case and takes the first match in display order.
    if (CompareTextIgnoreCase(rows[static_cast<size_t>(order[shown])].type.c_str(),
                              type.c_str()) == 0) {
      list->setCurrentIndex(list->model()->index(static_cast<int>(shown), 0));
      return true;
    }
  }
  return false;
}

void TKVUserObjInfoDlg::ShowStatus(const std::string& text) {
  status->showMessage(QString::fromStdString(text));
}

bool TKVUserObjInfoDlg::OpenAddress(const std::string& address) {
  if (address.empty()) return false;
  return sources.openUrl ? sources.openUrl(address) : ShellOpenUrl(address);
}

bool TKVUserObjInfoDlg::AddType(const std::string& name) {
  if (!TKVTUserObject::IsValidUserTypeName(name)) return false;
  const std::string path = PluginFilePath(Folder(), name);
  if (path.empty()) return false;
  // An existing file is only reloaded; the template is written only when no file exists and a
  // template is set.
  if (!ObjectFileExists(path)) {
    const std::string& text = sources.templateText;
    if (text.empty() || !WriteFileAtomically(path, TSaveBackups{}, [&text](TKRVStream& file) {
          file.Write(text.data(), static_cast<int>(text.size()));
          return true;
        }))
      return false;
  }
  plugins.ReloadPluginFolder();
  // FindLoadedType returns the spelling as loaded, which is then used for selection and the new
  // row.
  const std::string loaded = plugins.FindLoadedType(name);
  if (loaded.empty()) return false;
  if (!SelectType(loaded)) {
    // A new row is refused once rows reaches kMaxRepoRows.
    if (rows.size() >= static_cast<size_t>(kMaxRepoRows)) return false;
    TRepoRow row;
    row.type = loaded;
    // In score mode the new type gets a Used count of 0.
    if (sources.fromScore) row.used = 0;
    rows.push_back(row);
    // Appending to order as well keeps the current sort and places the new row last.
    order.push_back(static_cast<int>(rows.size() - 1));
    Fill();
    SelectType(loaded);
  }
  // The Installed column depends on IsLoaded, so the list is repainted after the reload.
  list->viewport()->update();
  return true;
}

void TKVUserObjInfoDlg::NewType() {
  std::string name = kNewTypeStart;
  // AskUserTypeName edits name in place; false means the user cancelled.
  if (!AskUserTypeName(this, name)) return;
  if (AddType(name))
    ShowStatus(Formatted("Added new type '%s'", plugins.FindLoadedType(name)));
  else
    QApplication::beep();
}

void TKVUserObjInfoDlg::BrowseOnline() {
  // An empty type asks the site for its general lookup page.
  OpenAddress(ObjectLookupUrl(sources.webSite, "", sources.version));
}

void TKVUserObjInfoDlg::OpenSourceFolder() {
  std::error_code error;
  if (!std::filesystem::is_directory(Folder(), error)) {
    QApplication::beep();
    return;
  }
  // The folder path itself is handed to OpenAddress, so the desktop opens the folder.
  OpenAddress(Folder());
}

bool TKVUserObjInfoDlg::IsSynchRunning() const { return sync.IsRunning(); }

void TKVUserObjInfoDlg::OnlineSynch() {
  // While a sync runs, the same button offers to abort it instead.
  if (sync.IsRunning()) {
    if (FormatMessageBox(this, MB_YESNO | MB_ICONQUESTION, "Synch Abort",
                         "Abort the current task?") == IDYES)
      sync.Abort();
    return;
  }
  TRepoSyncRequest request;
  // An unparsable server address is reported in the status bar, and no sync starts.
  if (!ParseServerAddress(sources.repositoryServer, request.server)) {
    ShowStatus("Unable to connect");
    return;
  }
  if (FormatMessageBox(this, MB_OKCANCEL | MB_ICONINFORMATION, "Online Synch", kSynchText) !=
      IDOK)
    return;
  request.version = sources.version;
  const std::string folder = Folder();
  // One item per row in rows order, since TakeNotice applies each reported state to rows by that
  // index.
  for (const TRepoRow& row : rows)
    request.items.push_back({row.type, PluginFilePath(folder, row.type),
                             DownloadFilePath(folder, row.type),
                             RepositoryPath(row.type, sources.version),
                             IsOwnType(row.type, sources.developerId)});
  ShowStatus("Connecting...");
  sync.Start(std::move(request));
}

void TKVUserObjInfoDlg::TakeNotice(int code) {
  // Drain takes every queued state and text at once; a notice that finds the queue already empty
  // changes nothing.
  TRepoStatusQueue::TDrained drained = queue.Drain();
  for (const auto& [row, state] : drained.states) {
    // States for indices outside rows are ignored.
    if (row >= 0 && static_cast<size_t>(row) < rows.size())
      rows[static_cast<size_t>(row)].state = state;
  }
  const std::string text = JoinStatusTexts(drained.texts);
  if (!text.empty()) ShowStatus(text);
  // A worker that queued its last text is at its end, so the wait is short; a notice of an
  // earlier run that arrives after a new one started leaves the new one alone.
  if (code == kRepoFinished && !sync.IsRunning()) sync.Join();
  list->viewport()->update();
}

TKVUserObjInfoDlg::TRowMenu TKVUserObjInfoDlg::RowMenuState() const {
  TRowMenu menu;
  const int row = SelectedRow();
  // While a sync runs, or with nothing selected, every flag stays false.
  if (row < 0 || sync.IsRunning()) return menu;
  const std::string& type = rows[static_cast<size_t>(row)].type;
  menu.available = true;
  menu.findOnline = !sources.webSite.empty();
  // Install is offered when a downloaded file exists; view and delete are offered when the plug-in
  // file exists.
  menu.install = ObjectFileExists(DownloadFilePath(Folder(), type));
  menu.viewSource = menu.deleteSource = ObjectFileExists(PluginFilePath(Folder(), type));
  return menu;
}

bool TKVUserObjInfoDlg::ShowFile(const std::string& path, const std::string& caption,
                                 const char* buttonText, const char* question) {
  std::string text;
  if (!ReadObjectFile(path, text)) {
    QApplication::beep();
    return false;
  }
  TEditCodeRequest request;
  request.caption = caption;
  request.readOnly = true;
  // Empty strings give a plain read-only view, and ShowFile then returns true only if that view is
  // confirmed.
  request.buttonText = buttonText;
  request.question = question;
  return EditCode(this, request, text);
}

void TKVUserObjInfoDlg::FindOnline() {
  if (!RowMenuState().findOnline) return;
  OpenAddress(ObjectLookupUrl(sources.webSite, SelectedType(), sources.version));
}

void TKVUserObjInfoDlg::InstallSelected() {
  if (!RowMenuState().install) return;
  const int row = SelectedRow();
  const std::string type = rows[static_cast<size_t>(row)].type;
  // The button reads Update when a plug-in file already exists, otherwise Install; its label also
  // fills the confirmation question.
  const char* button = ObjectFileExists(PluginFilePath(Folder(), type)) ? "Update" : "Install";
  if (!ShowFile(DownloadFilePath(Folder(), type), type + kDownloadSuffix, button,
                IsOwnType(type, sources.developerId) ? kConfirmOwnText : kConfirmText))
    return;
  if (!InstallDownload(Folder(), type)) {
    ShowStatus(Formatted("File move failed for '%s'", type));
    return;
  }
  // The folder is reloaded so the installed file becomes the loaded type.
  plugins.ReloadPluginFolder();
  rows[static_cast<size_t>(row)].state = kRepoRowPlain;
  ShowStatus(Formatted("Installed '%s'", type));
  list->viewport()->update();
}

void TKVUserObjInfoDlg::ViewSelected() {
  if (!RowMenuState().viewSource) return;
  const std::string type = SelectedType();
  ShowFile(PluginFilePath(Folder(), type), type + kPluginSuffix, "", "");
}

void TKVUserObjInfoDlg::DeleteSelected() {
  if (!RowMenuState().deleteSource) return;
  const int row = SelectedRow();
  const std::string type = rows[static_cast<size_t>(row)].type;
  if (!ShowFile(PluginFilePath(Folder(), type), type + kPluginSuffix, "Delete", kConfirmText))
    return;
  // The status text is shown before the files are deleted.
  ShowStatus(Formatted("Deleted '%s'", type));
  DeletePluginFiles(Folder(), type);
  // The row stays in the list; with the type removed, IsLoaded becomes false for it at the next
  // repaint.
  plugins.RemoveType(type);
  rows[static_cast<size_t>(row)].state = kRepoRowPlain;
  list->viewport()->update();
}

void TKVUserObjInfoDlg::ActivateSelected() {
  const TRowMenu menu = RowMenuState();
  // A double-click prefers installing a download over viewing the source.
  if (menu.install)
    InstallSelected();
  else if (menu.viewSource)
    ViewSelected();
}

void TKVUserObjInfoDlg::SortByColumn(int column) {
  // Loaded flags are computed once per rows index, so the sort does not query the plug-ins
  // repeatedly.
  std::vector<bool> loaded(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) loaded[i] = IsLoaded(static_cast<int>(i));
  SortRepoOrder(order, rows, column, loaded);
  Fill();
}

void TKVUserObjInfoDlg::reject() {
  // Closing aborts any running sync before the base reject.
  sync.Abort();
  TKVTAppDialog::reject();
}

void TKVUserObjInfoDlg::contextMenuEvent(QContextMenuEvent* event) {
  QWidget* viewport = list->viewport();
  const QPoint inList = viewport->mapFromGlobal(event->globalPos());
  // For the mouse, the menu appears only over a row, and that row becomes current first so the
  // actions apply to it.
  if (event->reason() == QContextMenuEvent::Mouse) {
    const QModelIndex under = list->indexAt(inList);
    if (!viewport->rect().contains(inList) || !under.isValid()) return;
    list->setCurrentIndex(under);
    ShowRowMenu(event->globalPos());
    return;
  }
  const QModelIndex current = list->currentIndex();
  if (!current.isValid()) return;
  const QRect rect = list->visualRect(current);
  // From the keyboard, the menu opens 5 pixels inside the current row, at its vertical centre.
  ShowRowMenu(viewport->mapToGlobal(QPoint(rect.left() + 5, rect.center().y())));
}

void TKVUserObjInfoDlg::ShowRowMenu(const QPoint& global) {
  const TRowMenu state = RowMenuState();
  if (!state.available) return;
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("KVTUSEROBJMANAGEMENT"));
  QAction* find = menu.addAction(QStringLiteral("&Find this online..."));
  QAction* install = menu.addAction(QStringLiteral("&Install Download..."));
  QAction* view = menu.addAction(QStringLiteral("&View source..."));
  QAction* remove = menu.addAction(QStringLiteral("De&lete source..."));
  find->setEnabled(state.findOnline);
  install->setEnabled(state.install);
  view->setEnabled(state.viewSource);
  remove->setEnabled(state.deleteSource);
  // exec blocks until the menu closes; a dismissed menu returns null, which matches no action.
  QAction* picked = menu.exec(global);
  if (picked == find) FindOnline();
  if (picked == install) InstallSelected();
  if (picked == view) ViewSelected();
  if (picked == remove) DeleteSelected();
}

void ManageUserObjects(QWidget* parent, TUserObjectPlugins& plugins,
                       const TManageObjectsSources& sources) {
  // exec blocks until the dialog is closed, and the dialog is destroyed on return.
  TKVUserObjInfoDlg dialog(parent, plugins, sources);
  dialog.exec();
}

}  // namespace kvt
