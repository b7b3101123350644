/*
 * Runs a dialog whose pages sit in a tab control it owns. Pages are added before the first show;
 * setVisible then runs SetupWindow once. SetupWindow places the tab control, enlists it with the
 * keyboard hook and sets up the pages, or deletes the tab control when no page was added. OK goes
 * through PressOk's validate and apply passes to CloseDialog and then Destroy. Destroy tears down
 * the page windows and clears the set-up flag, so a later show sets the dialog up again.
 */
#include "tools/property_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QResizeEvent>

#include "tools/message_box_service.h"
#include "tools/property_key_hook.h"
#include "tools/property_page.h"
#include "tools/property_styles.h"
#include "tools/property_tab.h"
#include "tools/text_utilities.h"
#include "utils/precondition.h"

namespace kvt {

TKVPropertyDialog::TKVPropertyDialog(QWidget* parent, int32_t resourceId, uint32_t options)
    : TKVDlgBase(parent, resourceId), tab(new TKVPropertyTab(this, options)), options(options) {
  // Without ptsCentered, the base class leaves the dialog wherever it is placed.
  SetKeepPosition(!(options & ptsCentered));
  SetControlId(tab, TKVPropertyTab::kControlId);
}

TKVPropertyDialog::TKVPropertyDialog(QWidget* parent, int32_t resourceId, uint32_t options,
                                     const QPixmap& images, bool maskedImages)
    : TKVPropertyDialog(parent, resourceId, options | ptsTabImages) {
  tab->SetTabImages(images, maskedImages);
}

TKVPropertyDialog::~TKVPropertyDialog() {
  // Once set-up has found no pages, there is no tab control to withdraw or unlink.
  if (!tab) return;
  TPropertyKeyHook::Withdraw(tab);
  // Pages outlive their dialog as plain objects; their windows go with the tab control.
  for (int i = 0; i < tab->Count(); ++i) tab->PageAt(i)->dialog = nullptr;
}

void TKVPropertyDialog::AddPage(const char* name, TKVPropertyPage* page, bool enabled) {
  if (!name) ThrowPrecondition("Invalid property page name supplied", __FILE__, __LINE__);
  if (!page) ThrowPrecondition("Invalid property page dialog supplied", __FILE__, __LINE__);
  if (!tab) return;
  page->dialog = this;
  // The index is the page count before appending, so the first page gets 0 and each later page the
  // next number.
  page->pageIndex = tab->Count();
  tab->Append({name, page, 0, enabled});
}

TKVPropertyPage* TKVPropertyDialog::GetPage(int index) const {
  // -1 becomes the selected index. Any other index outside 0..count-1, or -1 when there is no tab
  // control, throws.
  if (index == -1 && tab) index = tab->Selected();
  if (index < 0 || index >= GetPageCount())
    ThrowPrecondition("GetPage: Invalid index", __FILE__, __LINE__);
  return tab->PageAt(index);
}

int TKVPropertyDialog::GetPageCount() const { return tab ? tab->Count() : 0; }

bool TKVPropertyDialog::SelectPage(int index) { return tab && tab->SelectTab(index); }
bool TKVPropertyDialog::NextPage() { return tab && tab->StepTab(1); }
bool TKVPropertyDialog::PrevPage() { return tab && tab->StepTab(-1); }

void TKVPropertyDialog::PressOk() {
  // An embedded dialog neither checks its pages nor closes here.
  if (options & ptsEmbedded) return;
  if (tab) {
    const QRect area = tab->PageRect();
    for (int i = 0; i < tab->Count(); ++i) {
      TKVPropertyPage* page = tab->PageAt(i);
      const bool hadWindow = page->HasWindow();
      // A page without a window is made just for the check when ptsPagesOnDemand and
      // ptsValidateUncreated are both set and Create succeeds. It is given the page area and, if
      // valid, destroyed again.
      const bool temporary = !hadWindow && (options & ptsPagesOnDemand) &&
                             (options & ptsValidateUncreated) && page->Create();
      if (temporary) page->Window()->setGeometry(area);
      // A page that already had a window applies its controls before it is checked.
      if (hadWindow) page->ApplyPage();
      // The first invalid page is brought forward and the dialog stays open; the pages after it go
      // unchecked.
      if (!page->IsPageValid()) {
        page->ShowSelf();
        return;
      }
      if (temporary) page->Destroy(IDCANCEL);
    }
    // In the second pass, every page with a window applies again, and a failing apply keeps the
    // dialog open.
    for (int i = 0; i < tab->Count(); ++i) {
      TKVPropertyPage* page = tab->PageAt(i);
      if (page->HasWindow() && !page->ApplyPage()) return;
    }
  }
  CloseDialog(IDOK);
}

void TKVPropertyDialog::PressCancel() { CloseDialog(IDCANCEL); }

void TKVPropertyDialog::CloseDialog(int kind) {
  if (options & ptsEmbedded) return;
  // Cancel ends the dialog at once, without CanClose or a data transfer.
  if (kind == IDCANCEL) {
    Destroy(IDCANCEL);
    return;
  }
  if (!CanClose()) return;
  // Only IDOK reads the controls; any other kind closes after the checks alone.
  if (kind == IDOK) TransferData(TTransferDirection::GetData);
  Destroy(kind);
}

void TKVPropertyDialog::Destroy(int result) {
  if (tab) {
    tab->DestroyPages();
    TPropertyKeyHook::Withdraw(tab);
  }
  // Clearing the flag makes the next show run SetupWindow again. QDialog::done ends a running exec
  // with result.
  setUp = false;
  QDialog::done(result);
}

void TKVPropertyDialog::AdjustPageArea(QRect& area) {
  const QWidget* ok = Control(IDOK);
  if (!ok) return;
  const QRect button = ok->geometry();
  // QRect's right and bottom edges are inclusive, hence the extra 1. For example, with buttons at
  // the right, an OK button at left 300 gives a right edge of 291; otherwise an OK button at top
  // 400 gives a bottom edge of 393.
  if (options & ptsButtonsRight)
    area.setRight(button.left() - 8 - 1);
  else
    area.setBottom(button.top() - 6 - 1);
}

TKVPropertyPage* TKVPropertyDialog::FirstPageThat(
    const std::function<bool(TKVPropertyPage&)>& test) const {
  for (int i = 0; i < GetPageCount(); ++i)
    if (test(*tab->PageAt(i))) return tab->PageAt(i);
  return nullptr;
}

void TKVPropertyDialog::ForEachPage(const std::function<void(TKVPropertyPage&)>& action) const {
  for (int i = 0; i < GetPageCount(); ++i) action(*tab->PageAt(i));
}

void TKVPropertyDialog::SetSelectedTabColor(QColor color) {
  if (tab) tab->SetSelectedTabColor(color);
}

void TKVPropertyDialog::SetMinTabWidth(int width) {
  if (tab) tab->SetMinTabWidth(width);
}

void TKVPropertyDialog::SetTabPadding(int padding) {
  if (tab) tab->SetTabPadding(padding);
}

int TKVPropertyDialog::Execute() {
  // The result is preset so that a run ending without a result of its own answers IDCANCEL.
  setResult(IDCANCEL);
  return exec();
}

void TKVPropertyDialog::Create() { show(); }

bool TKVPropertyDialog::EvCommand(int id) {
  // Ids 1 and 2 skip the page. The count check keeps GetCurrentPage from throwing on a dialog
  // without pages.
  if (id > IDCANCEL && tab && tab->Count() > 0 && GetCurrentPage()->EvCommand(id)) return true;
  if (id == IDOK) {
    PressOk();
    return true;
  }
  if (id == IDCANCEL) {
    PressCancel();
    return true;
  }
  return false;
}

int32_t TKVPropertyDialog::ControlId(const QWidget* control) const {
  // A nonzero id from the current page's registry wins over the dialog's registry.
  if (GetPageCount() > 0)
    if (const int32_t id = GetCurrentPage()->ControlId(control); id != 0) return id;
  return TKVDlgBase::ControlId(control);
}

void TKVPropertyDialog::BindCommand(QAbstractButton* button, int id) {
  SetControlId(button, id);
  connect(button, &QAbstractButton::clicked, this, [this, id] { EvCommand(id); });
}

void TKVPropertyDialog::setVisible(bool visible) {
  // Set-up runs before the base class shows the window, so the pages and the strip's focus already
  // exist when the base's first-show handling picks a focus.
  if (visible && !setUp) {
    setUp = true;
    SetupWindow();
  }
  TKVDlgBase::setVisible(visible);
}

void TKVPropertyDialog::SetupWindow() {
  // Direct child widgets other than the tab control, together with their children, get the
  // application font.
  if (options & ptsAnsiVarFont) {
    for (QObject* child : children()) {
      auto* widget = qobject_cast<QWidget*>(child);
      if (!widget || widget == tab) continue;
      widget->setFont(QApplication::font());
      SetChildrenVarFont(*widget);
    }
  }
  if (!tab) return;
  // Without pages, the tab control is deleted and its pointer nulled, so every method that checks
  // tab becomes a no-op.
  if (tab->Count() == 0) {
    TPropertyKeyHook::Withdraw(tab);
    delete tab;
    tab = nullptr;
    return;
  }
  TPropertyKeyHook::Enlist(tab);
  LayoutTab();
  // First among the dialog's children, so that Tab reaches the strip before the buttons.
  tab->lower();
  // The strip starts with the focus; the pages' set-up (a wizard's buttons) may move it on. A
  // hidden strip never takes it.
  if (!(options & ptsNoTabs)) tab->setFocus(Qt::OtherFocusReason);
  // The pages are set up after the strip has taken the focus, so they may move it. With
  // ptsFocusPageFirst, the focus then goes to the first page control.
  tab->SetupPages();
  if (options & ptsFocusPageFirst) tab->FocusFirstPageControl();
}

void TKVPropertyDialog::LayoutTab() {
  if (!tab) return;
  QRect area = rect();
  // With a hidden strip, the rectangle grows by 2 pixels at the sides and bottom and its top moves
  // up by one tab row, so that row lies above the dialog. Otherwise an 8-pixel margin is left on
  // every side.
  if (options & ptsNoTabs)
    area.adjust(-2, -tab->RowHeight(), 2, 2);
  else
    area.adjust(8, 8, -8, -8);
  AdjustPageArea(area);
  tab->setGeometry(area);
  tab->update();
}

void TKVPropertyDialog::keyPressEvent(QKeyEvent* event) {
  // Any F1 on a dialog with pages swaps in the current page's help map, which stays set
  // afterwards. The base class then answers only an F1 pressed without modifiers.
  if (event->key() == Qt::Key_F1 && GetPageCount() > 0) SetHelpMap(GetCurrentPage()->HelpMap());
  TKVDlgBase::keyPressEvent(event);
}

void TKVPropertyDialog::resizeEvent(QResizeEvent* event) {
  TKVDlgBase::resizeEvent(event);
  // Before set-up, or without ptsResizable, the tab control keeps its place.
  if (setUp && (options & ptsResizable)) LayoutTab();
}

}  // namespace kvt
