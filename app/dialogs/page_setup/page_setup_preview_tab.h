#pragma once
// "Preview" (593) of the page setup dialog: the printer report as a two-column list ("Label",
// "Information") and the count of printed pages (static 111) with the settings the other tabs
// show now, counted again each time the tab is selected. The count runs under a cancellable
// "Counting..." progress window; cancelled or without a printer, the static keeps "--".

#include <cstdint>
#include <functional>

#include "app/dialogs/base/app_property_page.h"
#include "app/editor/page_setup_form.h"

namespace kvt {

class TPageSetupPrinting;

class TPageSetupPreviewTab : public TKVTPropertyPage {
public:
  static constexpr int32_t kPageId = 593;
  static constexpr int32_t kListId = 101;
  static constexpr int32_t kCountId = 111;
  static constexpr int32_t kCountCommand = 110;
  static constexpr int32_t kCountingDialogId = 571;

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

protected:
  void CreateControls(QWidget& window) override;

private:
  void Count();

  TPageSetupForm& form;
  TPageSetupPrinting& printing;
  std::function<void()> collect;
};

}  // namespace kvt
