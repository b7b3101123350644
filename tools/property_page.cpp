/*
 * One page of a property dialog, whose page object outlives its window. Create makes the window a
 * hidden child of the dialog's tab control, builds it with CreateControls, sizes it to the tab's
 * page rectangle and loads it through SetupWindow. The page-navigation calls go through the
 * dialog's tab control, turning an index of -1 into the page's own index. They do nothing, or
 * answer false or empty text, while there is no dialog or tab.
 */
#include "tools/property_page.h"

#include <cstdarg>

#include "tools/format_message_box.h"
#include "tools/message_box_service.h"
#include "tools/property_dialog.h"
#include "tools/property_styles.h"
#include "tools/property_tab.h"
#include "tools/text_utilities.h"
#include "utils/precondition.h"

namespace kvt {

namespace {

// A map holding only the terminating id 0: the default help map, and what a null SetHelpMap
// restores.
constexpr TCtrlHelpEntry kNoHelp[] = {{0, 0}};

}  // namespace

TKVPropertyPage::TKVPropertyPage(TKVPropertyDialog* dialog) : dialog(dialog), helpMap(kNoHelp) {}

void TKVPropertyPage::SetHelpMap(const TCtrlHelpEntry* map) { helpMap = map ? map : kNoHelp; }

TKVPropertyPage::~TKVPropertyPage() {
  // The entries go first, so the tab keeps no pointer to a page being deleted; the window pointer
  // is null when the window was already destroyed, and deleting null does nothing.
  if (TKVPropertyTab* tab = Tab()) tab->RemovePage(this);
  delete window.data();
}

TKVPropertyTab* TKVPropertyPage::Tab() const { return dialog ? dialog->Tab() : nullptr; }

bool TKVPropertyPage::Create() {
  if (HasWindow()) return true;
  TKVPropertyTab* tab = Tab();
  if (!tab) return false;
  window = new QWidget(tab);
  // Stays hidden until the tab shows the selected page.
  window->hide();
  CreateControls(*window);
  // Runs after CreateControls, so the font reaches every control just made.
  if (dialog->Options() & ptsAnsiVarFont) SetChildrenVarFont(*window);
  window->setGeometry(tab->PageRect());
  SetupWindow();
  return true;
}

void TKVPropertyPage::Destroy(int) { delete window.data(); }

void TKVPropertyPage::SetupWindow() { TransferData(TTransferDirection::SetData); }

bool TKVPropertyPage::SelectPage(int index) {
  TKVPropertyTab* tab = Tab();
  return tab && tab->SelectTab(Resolve(index));
}

bool TKVPropertyPage::NextPage() {
  TKVPropertyTab* tab = Tab();
  return tab && tab->StepTab(1);
}

bool TKVPropertyPage::PrevPage() {
  TKVPropertyTab* tab = Tab();
  return tab && tab->StepTab(-1);
}

void TKVPropertyPage::EnablePage(int index, bool enable) {
  if (TKVPropertyTab* tab = Tab()) tab->EnableTab(Resolve(index), enable);
}

bool TKVPropertyPage::IsPageEnabled(int index) const {
  TKVPropertyTab* tab = Tab();
  return tab && tab->IsTabEnabled(Resolve(index));
}

std::string TKVPropertyPage::GetPageTitle(int index) const {
  TKVPropertyTab* tab = Tab();
  return tab ? tab->GetTabText(Resolve(index)) : std::string();
}

void TKVPropertyPage::SetPageTitle(int index, const char* text) {
  if (TKVPropertyTab* tab = Tab()) tab->SetTabText(Resolve(index), text);
}

void TKVPropertyPage::ShowSelf() {
  TKVPropertyTab* tab = Tab();
  if (tab && tab->PageAt(tab->Selected()) != this) tab->SelectTab(pageIndex);
}

bool TKVPropertyPage::ApplyPage() {
  TransferData(TTransferDirection::GetData);
  return true;
}

bool TKVPropertyPage::EvCommand(int id) {
  // Only IDOK and IDCANCEL reach the dialog; every other id answers false.
  if ((id == IDOK || id == IDCANCEL) && dialog) return dialog->EvCommand(id);
  return false;
}

bool TKVPropertyPage::CanClose() { return window ? ControlsCanClose(*window) : true; }

QWidget* TKVPropertyPage::GetOwnerWindow() const {
  if (dialog) return dialog;
  // Without a dialog, the page window's top-level window owns the boxes, or nothing when the page
  // has no window.
  return window ? window->window() : nullptr;
}

int TKVPropertyPage::MessageBox(const char* text, const char* caption, uint32_t type) {
  return FormatMessageBox(GetOwnerWindow(), type, caption, "%s", text ? text : "");
}

void TKVPropertyPage::ProgramMessage(const char* format, ...) {
  if (!format) ThrowPrecondition("format", __FILE__, __LINE__);
  va_list args;
  va_start(args, format);
  FormatMessageBoxV(GetOwnerWindow(), MB_OK | MB_ICONINFORMATION, "Program Message", format, args);
  va_end(args);
}

// A second control registered under the same id replaces the first.
void TKVPropertyPage::SetControlId(QWidget* control, int32_t id) { controls[id] = control; }

QWidget* TKVPropertyPage::Control(int32_t id) const {
  auto it = controls.find(id);
  return it != controls.end() ? it->second.data() : nullptr;
}

int32_t TKVPropertyPage::ControlId(const QWidget* control) const {
  // Walks up from control to the page window (exclusive) and scans the whole map at each level, so
  // the nearest registered ancestor wins; the page window itself answers 0, and entries whose
  // control is gone are null and never match.
  const QWidget* top = Window();
  for (const QWidget* w = control; w != nullptr && w != top; w = w->parentWidget())
    for (const auto& [id, registered] : controls)
      if (registered == w) return id;
  return 0;
}

}  // namespace kvt
