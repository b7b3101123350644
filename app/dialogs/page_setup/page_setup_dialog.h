#pragma once
// The page setup dialog ("Page Setup", 566): the tabs "Contents" (598: visible staves and
// layering), "Fonts" (595: staff size, music face, text fonts), "Options" (567: page
// numbering, title page, spacing, justification, separator marks, staff labels, measure
// numbers and start), "Margins" (568: four margins, mirror margins and the unit they are
// shown in) and "Preview" (593: the printer report and the page count). The dialog edits a copy of the form; EditPageSetup hands it back on OK (a font
// change also after Close).

#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/base/app_property_dialog.h"
#include "app/dialogs/base/app_property_page.h"
#include "app/dialogs/page_setup/page_setup_preview_tab.h"
#include "app/dialogs/page_setup/page_setup_printing.h"
#include "app/editor/page_setup_form.h"

namespace kvt {

inline TNullPageSetupPrinting& NoPageSetupPrinter() {
  static TNullPageSetupPrinting none;
  return none;
}

class TEditRealNumber;
class TKRVComboBox;

// "Contents" (598): the staff groups and the visible parts, each a multiple selection kept in
// step (a group is selected exactly when all its staves are), and "Allow Layering".
class TPageSetupContentsTab : public TKVTPropertyPage {
public:
  static constexpr int32_t kPageId = 598;
  static constexpr int32_t kGroupsId = 101;
  static constexpr int32_t kPartsId = 102;
  static constexpr int32_t kLayeringId = 103;

  TPageSetupContentsTab(TKVPropertyDialog* dialog, TPageSetupForm& form);
  void TransferData(TTransferDirection direction) override;

protected:
  void CreateControls(QWidget& window) override;

private:
  std::vector<bool> SelectedParts() const;
  void ShowGroups();
  void GroupsChanged();

  TPageSetupForm& form;
  std::vector<std::u16string> groups;
  std::vector<bool> groupStates;
  bool updating = false;
};

// "Fonts" (595): the staff size and music face with "Change.." (the staff size and notation
// typeface dialog), and the twelve text fonts, each changed through the system's font chooser
// ("Modify..." or a double click; scalable faces, tenths of a point). A change there is taken
// at once: Cancel becomes Close and the dialog's end keeps it (FontsApplied).
class TPageSetupFontsTab : public TKVTPropertyPage {
public:
  static constexpr int32_t kPageId = 595;
  static constexpr int32_t kListId = 101;
  static constexpr int32_t kModifyId = 110;
  static constexpr int32_t kStaffFontId = 150;
  static constexpr int32_t kChangeId = 151;

  TPageSetupFontsTab(TKVPropertyDialog* dialog, TPageSetupForm& form)
      : TKVTPropertyPage(dialog, kPageId), form(form) {}
  void TransferData(TTransferDirection direction) override;
  bool FontsApplied() const { return applied; }

protected:
  void CreateControls(QWidget& window) override;

private:
  void Show();
  void Change();
  void Modify();
  void Applied();

  TPageSetupForm& form;
  bool applied = false;
};

class TPageSetupOptsTab : public TKVTPropertyPage {
public:
  static constexpr int32_t kPageId = 567;
  static constexpr int32_t kNumberingId = 101;
  static constexpr int32_t kFirstPageId = 102;
  static constexpr int32_t kTitlePageId = 103;
  static constexpr int32_t kExtendLastId = 104;
  static constexpr int32_t kStaffLabelsId = 106;
  static constexpr int32_t kPaddingId = 107;
  static constexpr int32_t kBarNumbersId = 108;
  static constexpr int32_t kStartingBarId = 109;
  static constexpr int32_t kJustifyId = 110;
  static constexpr int32_t kSeparatorId = 111;

  TPageSetupOptsTab(TKVPropertyDialog* dialog, TPageSetupForm& form)
      : TKVTPropertyPage(dialog, kPageId), form(form) {}
  void TransferData(TTransferDirection direction) override;

protected:
  void CreateControls(QWidget& window) override;

private:
  TPageSetupForm& form;
};

class TPageSetupMarginsTab : public TKVTPropertyPage {
public:
  static constexpr int32_t kPageId = 568;
  static constexpr int32_t kTopId = 101;  // then inside, outside, bottom
  static constexpr int32_t kMirrorId = 105;
  static constexpr int32_t kUnitId = 106;

  TPageSetupMarginsTab(TKVPropertyDialog* dialog, TPageSetupForm& form)
      : TKVTPropertyPage(dialog, kPageId), form(form) {}
  void TransferData(TTransferDirection direction) override;

protected:
  void CreateControls(QWidget& window) override;

private:
  // Shows the form's margins in its unit, with the fields' range in that unit.
  void ShowMargins();
  void UnitChosen(int unit);

  TPageSetupForm& form;
  QPointer<TEditRealNumber> fields[kMarginCount];
};

// "Preview..." (99) takes what every tab shows, shows the print preview with it and, once shown, keeps it as OK would: Cancel becomes Close (Previewed).
class TKVTPageSetupDlg : public TKVTPropertyDlg {
public:
  static constexpr int32_t kDialogId = 566;
  static constexpr int32_t kPreviewId = 99;
  // printing: null for no printer.
  TKVTPageSetupDlg(QWidget* parent, TPageSetupForm& form, TPageSetupPrinting* printing = nullptr);
  ~TKVTPageSetupDlg() override;
  bool FontsApplied() const { return fonts->FontsApplied(); }
  bool Previewed() const { return previewed; }
  bool EvCommand(int id) override;

private:
  void CollectTabs();
  void Preview();

  TPageSetupForm& form;
  TPageSetupPrinting& printing;
  bool previewed = false;
  std::unique_ptr<TPageSetupContentsTab> contents;
  std::unique_ptr<TPageSetupFontsTab> fonts;
  std::unique_ptr<TPageSetupOptsTab> options;
  std::unique_ptr<TPageSetupMarginsTab> margins;
  std::unique_ptr<TPageSetupPreviewTab> preview;
};

// Runs the dialog on a copy of form; true on OK with form taking the copy, and true after a
// font change that Cancel (then Close) followed, form taking only the fonts and the zoom.
// printing: null for no printer.
bool EditPageSetup(QWidget* parent, TPageSetupForm& form, TPageSetupPrinting* printing = nullptr);

}  // namespace kvt
