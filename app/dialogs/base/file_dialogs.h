#pragma once
// The program's file dialogs: TKVFileOpenDialog and TKVFileSaveDialog over Qt's file dialog
// (always Qt's own widgets, so the rules below hold on every desktop). Both are set up from
// the open/save data a command fills, centre themselves on the screen when first shown and,
// after OK, write the chosen path and file type back into that data, so the caller can
// remember the type. In the open dialog, choosing another file type makes its first pattern's
// extension the default one and puts it on the name typed so far ("Midi Files" turns
// "song.kvt" into "song.mid"; a type "*.*" changes neither). An open dialog can offer the box
// "Open as read-only", whose state comes back in the data after OK.

#include <QCheckBox>
#include <QFileDialog>
#include <QPointer>

#include <string>
#include <vector>

#include "app/dialogs/base/file_filter.h"

namespace kvt {

struct TOpenSaveData {
  std::string title;             // the window's title; empty: the dialog's own
  std::string filter;            // the file types, as file_filter.h writes them
  int filterIndex = 1;           // 1-based; after OK the type chosen
  std::string initialFolder;     // where the dialog starts
  std::string fileName;          // in: the name shown first; after OK: the chosen path
  std::string defaultExtension;  // without the dot; added to a name typed without one
  bool showReadOnly = false;     // the open dialog shows the box "Open as read-only"
  bool readOnly = false;         // in: the box ticked at first; after OK: ticked or not

  bool operator==(const TOpenSaveData&) const = default;
};

class TKVFileDialog : public QFileDialog {
public:
  // The text of the name box.
  QString NameBoxText() const;
  void SetNameBoxText(const QString& text);

  // Runs the dialog; true on OK, with the data's path and type set.
  bool Execute();

protected:
  TKVFileDialog(QWidget* parent, TOpenSaveData& data);
  void showEvent(QShowEvent* event) override;

  TOpenSaveData& data;
  std::vector<TFileFilterType> types;
  QPointer<QCheckBox> readOnlyBox;  // the open dialog's, when shown

private:
  bool placed = false;
};

class TKVFileOpenDialog : public TKVFileDialog {
public:
  TKVFileOpenDialog(QWidget* parent, TOpenSaveData& data);
  // The box "Open as read-only"; null unless the data asked for it.
  QCheckBox* ReadOnlyBox() const { return readOnlyBox; }

private:
  void TypeChosen(const QString& nameFilter);
};

// Asks before replacing an existing file.
class TKVFileSaveDialog : public TKVFileDialog {
public:
  TKVFileSaveDialog(QWidget* parent, TOpenSaveData& data);
};

// Each runs its dialog on data: true on OK, with data.fileName the chosen path and
// data.filterIndex the type chosen; nothing changes on Cancel.
bool RunFileOpenDialog(QWidget* parent, TOpenSaveData& data);
bool RunFileSaveDialog(QWidget* parent, TOpenSaveData& data);

}  // namespace kvt
