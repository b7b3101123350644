#pragma once
// TToolbarDlg: the "Toolbars" dialog. Its list shows every toolbar title in list order, the
// visible ones selected; the piano-style box shows the piano styles and the chosen one. OK and
// Apply show or hide each toolbar whose selection differs from its visibility and store a
// changed piano style; "&Customize..." ends the dialog with kCustomizeResult.
//
// UI thread only.

#include <QComboBox>
#include <QListWidget>
#include <QPointer>

#include <cstdint>

#include "app/dialogs/base/app_dialog.h"

namespace kvt {

class TToolbarSet;

class TToolbarDlg final : public TKVTAppDialog {
public:
  static constexpr int32_t kDialogId = 546;
  static constexpr int32_t kListId = 101;
  static constexpr int32_t kPianoStyleId = 102;
  static constexpr int32_t kApplyId = 103;
  static constexpr int32_t kCustomizeResult = 200;
  static constexpr int kMaxPianoStyle = 80;

  TToolbarDlg(QWidget* parent, TToolbarSet& toolbars);

  QListWidget& List() const { return *list; }
  QComboBox& PianoStyle() const { return *pianoStyle; }
  // What OK and Apply do.
  void Apply();

  void accept() override;

private:
  TToolbarSet& toolbars;
  QPointer<QListWidget> list;
  QPointer<QComboBox> pianoStyle;
};

// Runs the dialog, then the customise dialog when the user asked for it.
void RunToolbarsDialog(QWidget* parent, TToolbarSet& toolbars);

}  // namespace kvt
