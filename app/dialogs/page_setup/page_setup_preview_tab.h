#pragma once
// "Preview" (593) of the page setup dialog: the printer report as a two-column list ("Label",
// "Information") and the count of printed pages (static 111) with the settings the other tabs
// show now, both made again each time the tab is selected. The count runs under a cancellable
// "Counting..." progress window; cancelled or without a printer, the static keeps "--". A right
// click on the list offers "&Copy", which puts the report on the clipboard as text.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/dialogs/base/app_property_page.h"
#include "app/editor/page_setup_form.h"

class QMenu;

namespace kvt {

class TPageSetupPrinting;

class TPageSetupPreviewTab : public TKVTPropertyPage {
public:
  static constexpr int32_t kPageId = 593;
  static constexpr int32_t kListId = 101;
  static constexpr int32_t kCountId = 111;
  static constexpr int32_t kCountCommand = 110;
  static constexpr int32_t kCountingDialogId = 571;
  static constexpr int32_t kCopyCommand = 1;

  // collect: moves the other tabs' controls into form before a count.
  TPageSetupPreviewTab(TKVPropertyDialog* dialog, TPageSetupForm& form,
                       TPageSetupPrinting& printing, std::function<void()> collect)
      : TKVTPropertyPage(dialog, kPageId),
        form(form),
        printing(printing),
        collect(std::move(collect)) {}
  void TransferData(TTransferDirection direction) override;
  void PageActivated() override;
  bool EvCommand(int id) override;
  // The list's right-click menu; null before the page has its window.
  std::unique_ptr<QMenu> ListMenu();

protected:
  void CreateControls(QWidget& window) override;

private:
  void FillReport();
  void CopyReport();
  void Count();

  TPageSetupForm& form;
  TPageSetupPrinting& printing;
  std::function<void()> collect;
};

}  // namespace kvt
