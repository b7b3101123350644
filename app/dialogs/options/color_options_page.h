#pragma once
// TColorOptionsDlg: the "Color" page (600) of the options dialog: the 16 colours of the
// program's colour table, each shown as a swatch and its name. "&Change..." or a double click
// asks the colour chooser for the selected entry; "&Restore Defaults" puts back the default
// colours. The page edits the table handed to it and records whether OK changed it.
//
// The table and the chooser outlive the page.

#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>

#include "app/dialogs/base/app_property_page.h"

class QListWidget;

namespace kvt {

inline constexpr int kColorTableSize = 16;
using TColorTable = std::array<uint32_t, kColorTableSize>;  // colour references 0x00BBGGRR
// Asks for a colour, starting from `color`; true with the choice in `color`.
using TColorChooser = std::function<bool(QWidget* owner, uint32_t& color)>;

class TColorOptionsDlg : public TKVTPropertyPage {
public:
  static constexpr int32_t kPageId = 600;
  static constexpr int32_t kListId = 102;
  static constexpr int32_t kChangeId = 190;
  static constexpr int32_t kDefaultsId = 105;

  TColorOptionsDlg(TKVPropertyDialog* dialog, TColorTable& colors, TColorChooser chooser);

  bool IsChanged() const { return colors != original; }
  void TransferData(TTransferDirection direction) override;
  // Asks the chooser for the selected entry's colour.
  void ChangeSelected();
  void RestoreDefaults();

protected:
  void CreateControls(QWidget& window) override;

private:
  void ShowColors();

  TColorTable& colors;
  TColorTable original;
  TColorTable shown;
  TColorChooser chooser;
  QPointer<QListWidget> list;
};

// The system colour chooser (full, with the custom colours as greys).
bool ChooseSystemColor(QWidget* owner, uint32_t& color);

}  // namespace kvt
