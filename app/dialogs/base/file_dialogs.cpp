/*
 * Wraps Qt's non-native file dialog. The constructor turns the open/save data into name filters, a
 * folder, a name and a suffix, and Execute copies the chosen path, the filter index and the
 * read-only state back. The open dialog watches filter changes and edits the typed name through
 * the name box, which it finds by its Qt object name. The save dialog only sets its modes. The
 * data is held by reference, so it must outlive the dialog.
 */
#include "app/dialogs/base/file_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QShowEvent>

#include "tools/message_box_service.h"
#include "tools/window_placement.h"

namespace kvt {

namespace {

QString NameFilterOf(const TFileFilterType& type) {
  QString patterns = QString::fromStdString(type.patterns);
  // Qt separates a filter's patterns with spaces: "Midi Files" with "*.mid;*.rmi" becomes "Midi
  // Files (*.mid *.rmi)".
  patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
  return QString::fromStdString(type.description) + QStringLiteral(" (") + patterns +
         QLatin1Char(')');
}

// Qt's own dialog names its name box so; there is no other way to it.
QLineEdit* NameBoxOf(const QFileDialog& dialog) {
  return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

}  // namespace

TKVFileDialog::TKVFileDialog(QWidget* parent, TOpenSaveData& data)
    : QFileDialog(parent), data(data), types(SplitFileFilter(data.filter)) {
  // The name-box lookup and the added read-only box both rely on Qt's own widgets, which a native
  // dialog would not have.
  setOption(QFileDialog::DontUseNativeDialog, true);
  if (!data.title.empty()) setWindowTitle(QString::fromStdString(data.title));
  QStringList filters;
  for (const TFileFilterType& type : types) filters << NameFilterOf(type);
  setNameFilters(filters);
  // An index outside 1..count leaves Qt's first filter selected.
  if (data.filterIndex >= 1 && data.filterIndex <= filters.size())
    selectNameFilter(filters[data.filterIndex - 1]);
  setDirectory(QString::fromStdString(data.initialFolder));
  if (!data.fileName.empty()) selectFile(QString::fromStdString(data.fileName));
  setDefaultSuffix(QString::fromStdString(data.defaultExtension));
}

QString TKVFileDialog::NameBoxText() const {
  const QLineEdit* box = NameBoxOf(*this);
  return box != nullptr ? box->text() : QString();
}

void TKVFileDialog::SetNameBoxText(const QString& text) {
  if (QLineEdit* box = NameBoxOf(*this)) box->setText(text);
}

bool TKVFileDialog::Execute() {
  // On Cancel, or when no file is selected, data is left exactly as it was given.
  if (exec() != IDOK || selectedFiles().isEmpty()) return false;
  data.fileName = selectedFiles().front().toStdString();
  // Filters are built from types in the same order, so position plus one is the 1-based type; -1
  // keeps the previous index.
  const qsizetype chosen = nameFilters().indexOf(selectedNameFilter());
  if (chosen >= 0) data.filterIndex = static_cast<int>(chosen) + 1;
  // The box is null in the save dialog and in an open dialog without showReadOnly.
  if (readOnlyBox) data.readOnly = readOnlyBox->isChecked();
  return true;
}

void TKVFileDialog::showEvent(QShowEvent* event) {
  QFileDialog::showEvent(event);
  // Only the first show that the program itself causes centres the dialog; spontaneous show events
  // from the window system are ignored.
  if (placed || event->spontaneous()) return;
  placed = true;
  CenterWindowOnScreen(*this);
}

TKVFileOpenDialog::TKVFileOpenDialog(QWidget* parent, TOpenSaveData& data)
    : TKVFileDialog(parent, data) {
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::ExistingFile);
  connect(this, &QFileDialog::filterSelected, this, &TKVFileOpenDialog::TypeChosen);
  if (!data.showReadOnly) return;
  readOnlyBox = new QCheckBox(QStringLiteral("Open as &read-only"), this);
  readOnlyBox->setChecked(data.readOnly);
  // Qt's own dialog lays itself out on a grid: the box goes on a row of its own below.
  if (auto* grid = qobject_cast<QGridLayout*>(layout()))
    grid->addWidget(readOnlyBox, grid->rowCount(), 0, 1, grid->columnCount());
  else if (layout() != nullptr)
    layout()->addWidget(readOnlyBox);
}

void TKVFileOpenDialog::TypeChosen(const QString& nameFilter) {
  const qsizetype index = nameFilters().indexOf(nameFilter);
  // Filters and types share their order, so the filter's position picks its type; an unknown
  // filter changes nothing.
  if (index < 0 || static_cast<size_t>(index) >= types.size()) return;
  const std::optional<std::string> extension =
      DefaultExtensionOfPatterns(types[static_cast<size_t>(index)].patterns);
  if (!extension) return;
  setDefaultSuffix(QString::fromStdString(*extension));
  const QString name = NameBoxText();
  // A name without a dot stays as typed, because the new default suffix already covers it.
  if (name.contains(QLatin1Char('.')))
    SetNameBoxText(QString::fromStdString(ReplaceExtension(name.toStdString(), *extension)));
}

TKVFileSaveDialog::TKVFileSaveDialog(QWidget* parent, TOpenSaveData& data)
    : TKVFileDialog(parent, data) {
  setAcceptMode(QFileDialog::AcceptSave);
  setFileMode(QFileDialog::AnyFile);
  setOption(QFileDialog::DontConfirmOverwrite, false);
}

bool RunFileOpenDialog(QWidget* parent, TOpenSaveData& data) {
  TKVFileOpenDialog dialog(parent, data);
  return dialog.Execute();
}

bool RunFileSaveDialog(QWidget* parent, TOpenSaveData& data) {
  TKVFileSaveDialog dialog(parent, data);
  return dialog.Execute();
}

}  // namespace kvt
