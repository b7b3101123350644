#pragma once
// TCustomizeTBarDlg: the "Customize Toolbars" dialog. The user picks a toolbar, moves
// catalogue commands between the available and the active tools, adds separators, orders the
// gadgets, makes, deletes and renames toolbars, restores the default toolbars or exports the
// buttons' pictures. Every change shows on the toolbar at once; when a dialog that changed
// something closes, the toolbar file is written.
//
// Opening it forgets the saved places of all toolbars (each toolbar saves its place again
// when it is destroyed), so renamed and deleted toolbars leave no stale places behind.
//
// UI thread only.

#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QString>

#include <cstdint>

#include "app/dialogs/base/app_dialog.h"

namespace kvt {

class TToolbar;
class TToolbarSet;

inline constexpr char kSeparatorRowText[] = "--------Separator--------";
inline constexpr char kUnknownRowText[] = "##Unknown##";

class TCustomizeTBarDlg final : public TKVTAppDialog {
public:
  static constexpr int32_t kDialogId = 596;
  static constexpr int32_t kToolbarId = 101;
  static constexpr int32_t kNewId = 102;
  static constexpr int32_t kDeleteId = 103;
  static constexpr int32_t kRenameId = 104;
  static constexpr int32_t kAvailableId = 105;
  static constexpr int32_t kAddId = 106;
  static constexpr int32_t kRemoveId = 107;
  static constexpr int32_t kActiveId = 108;
  static constexpr int32_t kSeparatorButtonId = 109;
  static constexpr int32_t kUpId = 110;
  static constexpr int32_t kDownId = 111;
  static constexpr int32_t kRestoreId = 112;
  static constexpr int32_t kExportId = 113;

  TCustomizeTBarDlg(QWidget* parent, TToolbarSet& toolbars);

  QComboBox& ToolbarBox() const { return *toolbarBox; }
  QListWidget& Available() const { return *available; }
  QListWidget& Active() const { return *active; }
  bool IsChanged() const { return changed; }
  // The chosen toolbar; null when none exists.
  TToolbar* Chosen() const;

  // What the buttons do.
  void NewToolbar();
  void DeleteToolbar();
  void RenameToolbar();
  // Takes text as the chosen toolbar's new title (trimmed) when it is not empty and no other
  // toolbar has it; otherwise says so and answers false. An unchanged or empty text is no
  // change and answers true.
  bool TakeName(const QString& text);
  void AddTool();
  void RemoveTool();
  void InsertSeparator();
  void MoveTool(int step);
  void RestoreDefaults();

  // Closing writes the toolbar file when something changed.
  void done(int result) override;

private:
  void FillToolbars(int choose);
  void FillLists();
  // Puts the gadget after the chosen active row (at the end without one); a full toolbar
  // destroys it. True when it was taken.
  bool InsertGadget(QWidget* gadget);
  void Changed(TToolbar* toolbar, int activeRow);

  TToolbarSet& toolbars;
  QPointer<QComboBox> toolbarBox;
  QPointer<QListWidget> available;
  QPointer<QListWidget> active;
  bool changed = false;
};

void RunCustomizeToolbarsDialog(QWidget* parent, TToolbarSet& toolbars);

}  // namespace kvt
