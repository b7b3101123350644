#pragma once
// The template dialog of File > New (572): one tab (573) per template folder as
// file_templates.h lists them, each a list box (101) of its templates. The tab shown last is
// shown again (the tab history); a tab lists its folder when it is first shown, the first tab
// with "<Blank Score>" selected, the others with their first entry.
//
// OK (or a double click on an entry) takes the shown tab's selection: the template's path, or
// an empty path for "<Blank Score>"; without a selection it beeps and the dialog stays open.
// Browse (1001) ends the dialog with 1001, so the caller can ask for a file instead.

#include <QListWidget>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/base/app_property_dialog.h"
#include "app/dialogs/base/app_property_page.h"
#include "app/dialogs/files/file_templates.h"

class QListWidget;

namespace kvt {

class TFileTemplateDlg;

class TFileTemplateTab : public TKVTPropertyPage {
public:
  static constexpr int32_t kPageId = 573;
  static constexpr int32_t kListId = 101;

  TFileTemplateTab(TFileTemplateDlg& dialog, TTemplateTab tab, bool first);

  const TTemplateTab& Tab() const { return tab; }
  // The entries, once the tab was shown (empty before).
  const std::vector<TTemplateEntry>& Entries() const { return entries; }
  // The selected entry, or null (also while the tab has no window).
  const TTemplateEntry* SelectedEntry() const;
  QListWidget* List() const { return list; }

protected:
  void CreateControls(QWidget& window) override;

private:
  TTemplateTab tab;
  bool first;
  bool listed = false;
  std::vector<TTemplateEntry> entries;
  QPointer<QListWidget> list;
};

class TFileTemplateDlg : public TKVTPropertyDlg {
public:
  static constexpr int32_t kDialogId = 572;
  static constexpr int32_t kBrowseId = 1001;

  TFileTemplateDlg(QWidget* parent, const std::string& templatesFolder);
  ~TFileTemplateDlg() override;

  // The chosen template after OK ("" for the blank score).
  const std::string& Path() const { return path; }
  TFileTemplateTab& TabPage(int index) const { return *tabs[static_cast<size_t>(index)]; }
  int TabCount() const { return static_cast<int>(tabs.size()); }

  void PressOk() override;
  bool EvCommand(int id) override;

private:
  std::vector<std::unique_ptr<TFileTemplateTab>> tabs;
  std::string path;
};

// Runs the dialog over the Templates folder: IDOK with the template's path in `path` ("" for
// the blank score), IDCANCEL, or TFileTemplateDlg::kBrowseId; `path` changes only on IDOK.
int RunFileTemplateDialog(QWidget* parent, const std::string& templatesFolder, std::string& path);

}  // namespace kvt
