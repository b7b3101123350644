#pragma once
// TOptionTablePage: an options page made from a table of option rows (option_fields.h): each row
// gets its check box, number field or list, registered under the row's ids, and the page moves
// the values between the controls and the options by the table alone. A checked row's number
// field is enabled only while its box is checked. The page records whether OK changed any of
// its options, so an untouched page stores nothing.
//
// The options outlive the page.

#include <QPointer>
#include <cstdint>
#include <span>

#include "app/dialogs/base/app_property_page.h"
#include "app/dialogs/options/option_fields.h"

class QVBoxLayout;

namespace kvt {

class TOptionTablePage : public TKVTPropertyPage {
public:
  TOptionTablePage(TKVPropertyDialog* dialog, int32_t resourceId,
                   std::span<const TOptionField> rows, TOptionValues& values);

  // Whether an OK of this page changed any of its options.
  bool IsChanged() const { return changed; }
  void TransferData(TTransferDirection direction) override;

protected:
  void CreateControls(QWidget& window) override;
  // Rows of the page's own below the table's; the default adds none.
  virtual void AddMoreControls(QWidget& window, QVBoxLayout& layout) {}
  TOptionValues& values;
  bool changed = false;

private:
  void ShowRow(const TOptionField& row);
  int32_t ReadRow(const TOptionField& row);

  std::span<const TOptionField> rows;
};

}  // namespace kvt
