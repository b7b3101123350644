/*
 * Adds tab memory, the Cancel-to-Close switch and selection by page resource id to the property
 * dialog. The constructor reads the remembered tab index from the settings store, SetupWindow
 * selects it if it is still usable, and every PageChanged writes the new index back under the
 * dialog's resource id. PageChanged also records the shown page's resource id and, when asked,
 * calls CancelToClose. F1 is sent to the current page, and command 9 stops here.
 */
#include "app/dialogs/base/app_property_dialog.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <string>

#include "app/dialogs/base/app_property_page.h"
#include "tools/message_box_service.h"
#include "tools/property_tab.h"
#include "utils/sys_info.h"

namespace kvt {

namespace {

constexpr char kTabHistorySection[] = "TabHistory";

TSysInfo* SettingsOrNull() {
  TKVAppBase* app = GetKVAppBase();
  return app != nullptr ? app->SettingsStore() : nullptr;
}

}  // namespace

TKVTPropertyDlg::TKVTPropertyDlg(QWidget* parent, int32_t resourceId, uint32_t options)
    : TKVPropertyDialog(parent, resourceId, options | kAppTabStyle) {
  // Without a history, or without a settings store, rememberedTab stays 0 and the dialog opens on
  // its first page.
  if (!KeepsTabHistory()) return;
  if (TSysInfo* settings = SettingsOrNull())
    rememberedTab =
        settings->GetProfileInt(kTabHistorySection, std::to_string(resourceId).c_str(), 0);
}

bool TKVTPropertyDlg::KeepsTabHistory() const {
  return ResourceId() != 601 && ResourceId() != 621;
}

void TKVTPropertyDlg::SetupWindow() {
  // A hand-edited or stale setting may name a tab this dialog no longer has.
  if (rememberedTab > 0 && rememberedTab < GetPageCount() && Tab()->IsTabEnabled(rememberedTab))
    SelectPage(rememberedTab);
  TKVPropertyDialog::SetupWindow();
}

void TKVTPropertyDlg::CancelToClose() {
  changed = true;
  if (auto* cancel = qobject_cast<QAbstractButton*>(Control(IDCANCEL)))
    cancel->setText(QStringLiteral("Close"));
}

bool TKVTPropertyDlg::SelectPageById(int32_t pageId) {
  for (int i = 0; i < GetPageCount(); ++i) {
    auto* page = dynamic_cast<TKVTPropertyPage*>(GetPage(i));
    if (page == nullptr || page->ResourceId() != pageId) continue;
    // A refused selection leaves currentPageId as it was; when two pages share an id, the first
    // one wins.
    if (!SelectPage(i)) return false;
    currentPageId = pageId;
    return true;
  }
  return false;
}

void TKVTPropertyDlg::PageChanged(int index) {
  // The index is written even when it is 0, so returning to the first tab also resets the history.
  changed = true;
  if (cancelToCloseOnChange) CancelToClose();
  if (KeepsTabHistory())
    if (TSysInfo* settings = SettingsOrNull())
      settings->WriteProfileInt(kTabHistorySection, std::to_string(ResourceId()).c_str(), index);
  if (auto* page = dynamic_cast<TKVTPropertyPage*>(GetPage(index)))
    currentPageId = page->ResourceId();
}

bool TKVTPropertyDlg::EvCommand(int id) {
  // The dialog base answers its registered Help button itself; the page must not answer too.
  if (id == kHelpButtonId) return true;
  return TKVPropertyDialog::EvCommand(id);
}

void TKVTPropertyDlg::keyPressEvent(QKeyEvent* event) {
  // F1 with a modifier, or on a page that is not a TKVTPropertyPage, goes on to the base handling.
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier && GetPageCount() > 0)
    if (auto* page = dynamic_cast<TKVTPropertyPage*>(GetCurrentPage())) {
      page->RequestContextHelp();
      event->accept();
      return;
    }
  TKVPropertyDialog::keyPressEvent(event);
}

}  // namespace kvt
