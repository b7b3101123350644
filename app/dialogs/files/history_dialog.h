#pragma once
// The History dialog (532): the recent files in a column list box (101) under its column
// header (110), "Filename", "Type" and "Location", the first row selected.
//
// OK (or a double click, or "&Open this" in the row's context menu) chooses the selected row
// when its file exists; for a missing file it asks whether to remove the row from the list
// (OK removes it, Cancel keeps it; the dialog stays open either way). Without a selection OK
// only puts the focus on the list. Remove (201) drops the selected row at once and selects the
// row now at its place, or the last; Clear (200) asks first, then drops every row.
//
// Removals are what the user sees happen, so they stay whether the dialog ends with OK or
// Cancel: the run function always writes the entries back.

#include <cstdint>
#include <string>
#include <vector>

#include "app/dialogs/base/app_dialog.h"

class QContextMenuEvent;

namespace kvt {

class TKVColumnHeader;
class TKVColumnListBox;

struct THistoryList {
  std::vector<std::string> entries;  // newest first
  int chosen = -1;                   // the entry chosen with OK, -1 for none
  bool operator==(const THistoryList&) const = default;
};

// A row of the list: the file name without its extension, a tab, the extension without its
// dot, a tab, the folder.
std::string HistoryRowText(const std::string& path);

class THistoryListDlg : public TKVTAppDialog {
public:
  static constexpr int32_t kDialogId = 532;
  static constexpr int32_t kListId = 101;
  static constexpr int32_t kHeaderId = 110;
  static constexpr int32_t kClearId = 200;
  static constexpr int32_t kRemoveId = 201;
  // The items of the rows' context menu.
  static constexpr int32_t kMenuOpenId = 1;
  static constexpr int32_t kMenuRemoveId = 2;

  THistoryListDlg(QWidget* parent, const std::vector<std::string>& entries);
  ~THistoryListDlg() override;

  // The entries and the chosen one as the dialog leaves them.
  THistoryList List() const;
  TKVColumnListBox& ListBox() const { return *list; }
  // The selected row, -1 for none.
  int SelectedRow() const;

  void accept() override;

protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void Fill();
  // The name column takes half the list's width (at least its starting width); the list has
  // its width only once the dialog is laid out.
  void SizeNameColumn();
  void SelectRow(int row);
  void RemoveSelected();
  void ClearAll();
  void ShowRowMenu(const QPoint& global);

  std::vector<std::string> entries;
  int chosen = -1;
  TKVColumnHeader* header;
  TKVColumnListBox* list;
};

// Runs the dialog; true when an entry was chosen (list.chosen). list.entries is written back
// either way.
bool RunHistoryDialog(QWidget* parent, THistoryList& list);

}  // namespace kvt
