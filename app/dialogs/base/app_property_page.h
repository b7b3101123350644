#pragma once
// TKVTPropertyPage: the base of the application's property pages. A page carries its own
// dialog resource id, which names its help topic and lets the dialog select it by id
// (TKVTPropertyDlg::SelectPageById). F1 on the page asks for help with the page's help map and
// id; its Help button (command 9, when the page has one) asks for the page's topic.

#include <cstdint>

#include "tools/property_page.h"

namespace kvt {

class TKVTPropertyPage : public TKVPropertyPage {
public:
  TKVTPropertyPage(TKVPropertyDialog* dialog, int32_t resourceId)
      : TKVPropertyPage(dialog), resourceId(resourceId) {}

  int32_t ResourceId() const { return resourceId; }

  // Help for the page's control with the focus, by the page's help map and id (a page may
  // show help of its own instead).
  virtual void RequestContextHelp();
  // Command 9 asks for the page's help topic; others as the base.
  bool EvCommand(int id) override;

private:
  int32_t resourceId;
};

}  // namespace kvt
