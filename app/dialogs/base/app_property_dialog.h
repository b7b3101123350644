#pragma once
// TKVTPropertyDlg: the base of the application's tabbed dialogs. It opens on the tab the user
// left it on last time (the setting "TabHistory"/<resource id>, kept in the application's
// settings store; the dialogs 601 and 621 always open on their first tab), can turn its Cancel
// button into "Close" once something was applied, and selects pages by their resource ids.
//
// Help: F1 goes to the shown page (TKVTPropertyPage::RequestContextHelp); the dialog's Help
// button (registered as command 9) asks for the dialog's topic.

#include <cstdint>

#include "tools/property_dialog.h"
#include "tools/property_styles.h"

namespace kvt {

// The tab style every application tabbed dialog has, beside the options it asks for.
inline constexpr uint32_t kAppTabStyle = ptsColoredSelection | ptsMultiRow;

class TKVTPropertyDlg : public TKVPropertyDialog {
public:
  TKVTPropertyDlg(QWidget* parent, int32_t resourceId, uint32_t options);

  bool IsChanged() const { return changed; }
  // Marks the dialog changed and renames its Cancel button (id 2) "Close": what was applied
  // stays, so cancelling would promise what it cannot do.
  void CancelToClose();
  // From now on every page change also calls CancelToClose.
  void SetCancelToCloseOnPageChange(bool on) { cancelToCloseOnChange = on; }

  // Selects the page whose resource id is pageId; false when there is none or it refused.
  bool SelectPageById(int32_t pageId);
  // The resource id of the page shown last, 0 before any.
  int32_t CurrentPageId() const { return currentPageId; }

  // Remembers the page (its index as the tab history, its resource id as current).
  void PageChanged(int index) override;
  bool EvCommand(int id) override;

protected:
  // Opens on the remembered tab when it exists and is enabled.
  void SetupWindow() override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  bool KeepsTabHistory() const;

  bool changed = false;
  bool cancelToCloseOnChange = false;
  int32_t currentPageId = 0;
  int rememberedTab = 0;
};

}  // namespace kvt
