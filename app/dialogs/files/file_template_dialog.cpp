/*
 * Builds File > New as a property dialog with pages made on demand: one TFileTemplateTab per
 * ListTemplateTabs entry, only the first with the blank score. A tab scans its folder once and
 * refills its list from those entries whenever its window is made. PressOk turns the current tab's
 * selection into path before closing, and Browse ends the dialog with its own id.
 */
#include "app/dialogs/files/file_template_dialog.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "tools/message_box_service.h"
#include "tools/property_styles.h"

namespace kvt {

namespace {

// The dialog's fixed size; the buttons are placed from its right and bottom edges.
constexpr int kTemplateDlgWidth = 460;
constexpr int kTemplateDlgHeight = 360;

}  // namespace

TFileTemplateTab::TFileTemplateTab(TFileTemplateDlg& dialog, TTemplateTab tab, bool first)
    : TKVTPropertyPage(&dialog, kPageId), tab(std::move(tab)), first(first) {}

void TFileTemplateTab::CreateControls(QWidget& window) {
  // listed stops the folder from being scanned again when the page's window is created anew.
  if (!listed) {
    entries = ListTemplates(tab.folder, first);
    listed = true;
  }
  auto* layout = new QVBoxLayout(&window);
  list = new QListWidget(&window);
  for (const TTemplateEntry& entry : entries) list->addItem(QString::fromStdString(entry.shown));
  // An empty list has no current row, so SelectedEntry then answers null.
  if (!entries.empty()) list->setCurrentRow(0);
  SetControlId(list, kListId);
  layout->addWidget(list);
  // From the event loop: OK destroys the page's window, this list with it.
  TKVPropertyDialog* owner = Dialog();
  QObject::connect(list, &QListWidget::itemDoubleClicked, owner, [owner](QListWidgetItem*) {
    QMetaObject::invokeMethod(
        owner, [owner] { owner->PressOk(); }, Qt::QueuedConnection);
  });
}

const TTemplateEntry* TFileTemplateTab::SelectedEntry() const {
  // list is a QPointer, so it reads null once the page's window and its list are gone.
  if (list.isNull() || list->selectedItems().isEmpty()) return nullptr;
  const int row = list->row(list->selectedItems().front());
  if (row < 0 || row >= static_cast<int>(entries.size())) return nullptr;
  return &entries[static_cast<size_t>(row)];
}

TFileTemplateDlg::TFileTemplateDlg(QWidget* parent, const std::string& templatesFolder)
    : TKVTPropertyDlg(parent, kDialogId, kAppTabStyle | ptsPagesOnDemand | ptsFocusPageFirst) {
  setWindowTitle(QStringLiteral("New"));
  resize(kTemplateDlgWidth, kTemplateDlgHeight);
  struct TButton {
    const char* text;
    int id;
  };
  constexpr TButton kButtons[] = {{"OK", IDOK}, {"Cancel", IDCANCEL}, {"&Browse...", kBrowseId}};
  // x starts at 460 - 3 * 88 - 4 = 192, so OK, Cancel and Browse sit at 192, 280 and 368, each 80
  // wide with 8 between, 36 above the bottom.
  int x = kTemplateDlgWidth - 3 * 88 - 4;
  for (const TButton& b : kButtons) {
    auto* button = new QPushButton(QString::fromLatin1(b.text), this);
    button->setGeometry(x, kTemplateDlgHeight - 36, 80, 28);
    if (b.id == IDOK) button->setDefault(true);
    // BindCommand ties the button to its id; Browse's id is handled in EvCommand.
    BindCommand(button, b.id);
    x += 88;
  }
  const std::vector<TTemplateTab> found = ListTemplateTabs(templatesFolder);
  for (size_t i = 0; i < found.size(); ++i) {
    // Only index 0, the General tab, gets first = true and with it "<Blank Score>".
    tabs.push_back(std::make_unique<TFileTemplateTab>(*this, found[i], i == 0));
    AddPage(TemplateTabLabel(found[i].name).c_str(), tabs.back().get());
  }
}

TFileTemplateDlg::~TFileTemplateDlg() = default;

void TFileTemplateDlg::PressOk() {
  // The current page may be absent or not a template tab; either way entry stays null.
  const auto* page = dynamic_cast<const TFileTemplateTab*>(GetCurrentPage());
  const TTemplateEntry* entry = page != nullptr ? page->SelectedEntry() : nullptr;
  if (entry == nullptr) {
    // Returning before the base PressOk keeps the dialog open and path unchanged.
    QApplication::beep();
    return;
  }
  // path is set before the base PressOk closes the dialog, so Path holds it when Execute returns.
  path = TemplatePath(page->Tab().folder, *entry);
  TKVTPropertyDlg::PressOk();
}

bool TFileTemplateDlg::EvCommand(int id) {
  if (id == kBrowseId) {
    // Browse closes with kBrowseId instead of IDOK or IDCANCEL, and no path is taken.
    CloseDialog(kBrowseId);
    return true;
  }
  return TKVTPropertyDlg::EvCommand(id);
}

int RunFileTemplateDialog(QWidget* parent, const std::string& templatesFolder, std::string& path) {
  TFileTemplateDlg dialog(parent, templatesFolder);
  const int result = dialog.Execute();
  if (result == IDOK) path = dialog.Path();
  return result;
}

}  // namespace kvt
