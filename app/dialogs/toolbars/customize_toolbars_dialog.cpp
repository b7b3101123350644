/*
 * Runs the Customize Toolbars dialog over the toolbars of a TToolbarSet. The combo box lists the
 * toolbars in the order of List().Toolbars(), so its index picks the toolbar that every action
 * edits. FillLists rebuilds the active list from that toolbar's gadgets, one row per gadget, and
 * the available list from the catalogue entries the toolbar lacks. Each edit changes the live
 * toolbar with TakeGadget and InsertGadget, then goes through Changed, which relays it out,
 * refills the lists and sets the changed flag that done uses to write the toolbar file once.
 */
#include "app/dialogs/toolbars/customize_toolbars_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/dialogs/toolbars/toolbar_catalog.h"
#include "app/dialogs/toolbars/toolbar_name_dialog.h"
#include "app/dialogs/toolbars/toolbar_set.h"
#include "tools/format_message_box.h"
#include "tools/message_box_service.h"
#include "tools/toolbar.h"
#include "tools/toolbar_gadgets.h"
#include "tools/toolbar_list.h"

namespace kvt {

namespace {

// A toolbar made by New starts aligned to the top and floating.
constexpr uint16_t kNewToolbarStyle = TBRS_ALIGN_TOP | TBRS_FLOATING;

// Negative ids are separators; an id the catalogue lacks shows as the unknown text, so every
// gadget still gets exactly one row.
QString RowText(int32_t id) {
  if (id < 0) return QString::fromLatin1(kSeparatorRowText);
  const char* text = ToolbarCatalogText(id);
  return QString::fromLatin1(text != nullptr ? text : kUnknownRowText);
}

const std::vector<QWidget*>& GadgetsOf(const TToolbar& toolbar) {
  return toolbar.Gadgets().Gadgets();
}

}  // namespace

TCustomizeTBarDlg::TCustomizeTBarDlg(QWidget* parent, TToolbarSet& toolbars)
    : TKVTAppDialog(parent, kDialogId), toolbars(toolbars) {
  setWindowTitle(QStringLiteral("Customize Toolbars"));
  toolbarBox = new QComboBox(this);
  SetControlId(toolbarBox, kToolbarId);
  available = new QListWidget(this);
  SetControlId(available, kAvailableId);
  active = new QListWidget(this);
  SetControlId(active, kActiveId);
  // Helper for the plain buttons: without auto-default, Enter does not press them, and each click
  // calls the given member function on this dialog.
  const auto button = [this](const char* text, int32_t id, void (TCustomizeTBarDlg::*action)()) {
    auto* pushButton = new QPushButton(QString::fromLatin1(text), this);
    pushButton->setAutoDefault(false);
    SetControlId(pushButton, id);
    connect(pushButton, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
    return pushButton;
  };
  auto* toolbarLabel = new QLabel(QStringLiteral("Toolbar:"), this);
  toolbarLabel->setBuddy(toolbarBox);
  auto* availableLabel = new QLabel(QStringLiteral("&Available tools:"), this);
  availableLabel->setBuddy(available);
  auto* activeLabel = new QLabel(QStringLiteral("A&ctive tools:"), this);
  activeLabel->setBuddy(active);
  auto* up = new QPushButton(QStringLiteral("&Up"), this);
  SetControlId(up, kUpId);
  connect(up, &QPushButton::clicked, this, [this] { MoveTool(-1); });
  auto* down = new QPushButton(QStringLiteral("D&own"), this);
  SetControlId(down, kDownId);
  connect(down, &QPushButton::clicked, this, [this] { MoveTool(1); });
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
  SetControlId(close->button(QDialogButtonBox::Close), IDCANCEL);
  connect(close, &QDialogButtonBox::rejected, this, [this] { reject(); });

  auto* grid = new QGridLayout(this);
  grid->addWidget(toolbarLabel, 0, 0);
  grid->addWidget(toolbarBox, 0, 1, 1, 2);
  auto* toolbarButtons = new QHBoxLayout;
  toolbarButtons->addWidget(button("&New", kNewId, &TCustomizeTBarDlg::NewToolbar));
  toolbarButtons->addWidget(button("&Delete", kDeleteId, &TCustomizeTBarDlg::DeleteToolbar));
  toolbarButtons->addWidget(button("&Rename..", kRenameId, &TCustomizeTBarDlg::RenameToolbar));
  grid->addLayout(toolbarButtons, 0, 3);
  grid->addWidget(availableLabel, 1, 0);
  grid->addWidget(activeLabel, 1, 2);
  grid->addWidget(available, 2, 0, 6, 1);
  grid->addWidget(button("--&>", kAddId, &TCustomizeTBarDlg::AddTool), 2, 1);
  grid->addWidget(button("&<--", kRemoveId, &TCustomizeTBarDlg::RemoveTool), 3, 1);
  grid->addWidget(active, 2, 2, 6, 1);
  grid->addWidget(button("&Separator", kSeparatorButtonId, &TCustomizeTBarDlg::InsertSeparator), 2,
                  3);
  grid->addWidget(up, 3, 3);
  grid->addWidget(down, 4, 3);
  grid->addWidget(button("Restore Defaults", kRestoreId, &TCustomizeTBarDlg::RestoreDefaults), 5,
                  3);
  auto* exportButton = new QPushButton(QStringLiteral("E&xpert Export"), this);
  exportButton->setAutoDefault(false);
  SetControlId(exportButton, kExportId);
  // this-> names the member, because the constructor parameter of the same name is not captured by
  // the lambda.
  connect(exportButton, &QPushButton::clicked, this, [this] { this->toolbars.ExpertExport(this); });
  grid->addWidget(exportButton, 6, 3);
  grid->addWidget(close, 8, 3);

  toolbars.List().DeleteSavedLayout();
  FillToolbars(0);
  // Connected only after the first fill; FillToolbars blocks the box's signals anyway and fills
  // the lists itself.
  connect(toolbarBox, &QComboBox::currentIndexChanged, this, [this] { FillLists(); });
}

// The box has index -1 when it is empty, which gives null here, as does any index past the end of
// the list.
TToolbar* TCustomizeTBarDlg::Chosen() const {
  const std::vector<TToolbar*>& all = toolbars.List().Toolbars();
  const int index = toolbarBox->currentIndex();
  return index >= 0 && index < static_cast<int>(all.size()) ? all[static_cast<size_t>(index)]
                                                            : nullptr;
}

// The blocker stops clear and addItem from calling FillLists once per change; it runs once at the
// end instead. A choice past the end is clamped to the last toolbar: choose 5 with 3 toolbars
// picks index 2. With no toolbars it sets -1, which clears the box.
void TCustomizeTBarDlg::FillToolbars(int choose) {
  const QSignalBlocker blocker(toolbarBox);
  toolbarBox->clear();
  for (TToolbar* toolbar : toolbars.List().Toolbars()) toolbarBox->addItem(toolbar->Title());
  toolbarBox->setCurrentIndex(std::min(choose, toolbarBox->count() - 1));
  FillLists();
}

// The available list is rebuilt from scratch, so its current row is saved first and set back
// afterwards.
void TCustomizeTBarDlg::FillLists() {
  const int availableRow = available->currentRow();
  available->clear();
  active->clear();
  const TToolbar* toolbar = Chosen();
  if (toolbar == nullptr) return;
  std::vector<int32_t> ids;
  for (const QWidget* gadget : GadgetsOf(*toolbar)) {
    ids.push_back(GadgetCommandId(gadget));
    active->addItem(RowText(ids.back()));
  }
  // Only one piano is offered: once any toolbar holds it, it is left out of every toolbar's
  // available list.
  const bool piano = toolbars.HasPiano();
  for (const TToolbarCatalogEntry& entry : ToolbarCatalog()) {
    if (entry.id == kPianoControlCommand && piano) continue;
    // Separators have id -1, which no catalogue entry uses, so they never hide an entry.
    if (std::find(ids.begin(), ids.end(), entry.id) != ids.end()) continue;
    available->addItem(QString::fromLatin1(entry.text));
  }
  // The saved row is clamped to the new list: row 10 with 8 entries becomes 7, and -1 becomes 0.
  if (available->count() > 0)
    available->setCurrentRow(std::clamp(availableRow, 0, available->count() - 1));
}

// Shared tail of every gadget edit: mark changed, show the new layout, refill, then select the
// given active row if it exists.
void TCustomizeTBarDlg::Changed(TToolbar* toolbar, int activeRow) {
  changed = true;
  toolbar->Relayout();
  FillLists();
  if (activeRow >= 0 && activeRow < active->count()) active->setCurrentRow(activeRow);
}

// The new title is the lowest free "Custom n". The toolbar gets one separator as a placeholder,
// which AddTool removes when the first tool arrives. The box then selects its last entry.
void TCustomizeTBarDlg::NewToolbar() {
  std::vector<std::string> titles;
  for (const TToolbar* toolbar : toolbars.List().Toolbars())
    titles.push_back(toolbar->Title().toStdString());
  TToolbar* toolbar = toolbars.List().AddNew(QString::fromStdString(NextCustomToolbarTitle(titles)),
                                             kNewToolbarStyle, false);
  if (toolbar == nullptr) return;
  toolbar->AddGadget(toolbars.CreateGadget(kSeparatorId));
  changed = true;
  FillToolbars(static_cast<int>(toolbars.List().Toolbars().size()) - 1);
}

void TCustomizeTBarDlg::DeleteToolbar() {
  TToolbar* toolbar = Chosen();
  // The last remaining toolbar cannot be deleted.
  if (toolbar == nullptr || toolbars.List().Toolbars().size() < 2) return;
  const QByteArray caption = toolbar->Title().toUtf8();
  if (FormatMessageBox(this, MB_YESNO | MB_ICONQUESTION, caption.constData(),
                       "Do you want to permanently remove this toolbar (once deleted, it cannot "
                       "be restored)?") != IDYES)
    return;
  // The toolbar is hidden before it is destroyed.
  toolbar->SetStyle(toolbar->Style() | TBRS_HIDDEN, false);
  delete toolbar;
  // Destroying a toolbar saves its place again, so the saved layout is dropped once more to forget
  // the deleted toolbar's place.
  toolbars.List().DeleteSavedLayout();
  changed = true;
  FillToolbars(0);
}

// The name dialog reopens with the rejected text until TakeName accepts it or the user cancels the
// name dialog.
void TCustomizeTBarDlg::RenameToolbar() {
  TToolbar* toolbar = Chosen();
  if (toolbar == nullptr) return;
  QString name = toolbar->Title();
  while (EditToolbarName(this, name)) {
    if (TakeName(name)) return;
  }
}

bool TCustomizeTBarDlg::TakeName(const QString& text) {
  TToolbar* toolbar = Chosen();
  const QString name = text.trimmed();
  // An empty title would end the toolbar file before this toolbar: no change.
  if (toolbar == nullptr || name.isEmpty() || name == toolbar->Title()) return true;
  // Any match here is another toolbar, since the toolbar's own title already returned above. OK on
  // the error box answers false and reopens the name dialog; Cancel answers true and ends the
  // rename.
  if (toolbars.List().FindByTitle(name) >= 0) {
    return FormatMessageBox(this, MB_OKCANCEL, "Error", "The new toolbar name must be unique.") !=
           IDOK;
  }
  toolbar->SetTitle(name);
  changed = true;
  // Refills the box so it shows the new title, keeping the same toolbar chosen.
  FillToolbars(toolbarBox->currentIndex());
  return true;
}

// The gadget is owned here until the toolbar takes it, so a refused gadget is deleted. The new
// gadget is selected afterwards: with row 2 chosen it goes in at 3 and row 3 is selected; with no
// row and 5 gadgets it goes in at 5 and row 5 is selected.
bool TCustomizeTBarDlg::InsertGadget(QWidget* gadget) {
  TToolbar* toolbar = Chosen();
  if (toolbar == nullptr || GadgetsOf(*toolbar).size() >= kMaxToolbarGadgets) {
    delete gadget;
    return false;
  }
  const int row = active->currentRow();
  const size_t at = row >= 0 ? static_cast<size_t>(row) + 1 : GadgetsOf(*toolbar).size();
  toolbar->InsertGadget(at, gadget);
  Changed(toolbar, static_cast<int>(std::min(at, GadgetsOf(*toolbar).size() - 1)));
  return true;
}

void TCustomizeTBarDlg::AddTool() {
  TToolbar* toolbar = Chosen();
  QListWidgetItem* item = available->currentItem();
  if (toolbar == nullptr || item == nullptr) return;
  // The row text is mapped back to its command; 0 means the text is not in the catalogue. The size
  // limit is checked before any gadget is made.
  const int32_t id = ToolbarCatalogCommand(item->text().toStdString());
  if (id == 0 || GadgetsOf(*toolbar).size() >= kMaxToolbarGadgets) return;
  // A new toolbar's placeholder separator makes way for its first tool.
  if (GadgetsOf(*toolbar).size() == 1 && GadgetCommandId(GadgetsOf(*toolbar).front()) < 0) {
    // Clearing the active list sets its current row to -1, so InsertGadget adds at index 0 of the
    // now empty toolbar rather than after a row that no longer exists.
    delete toolbar->TakeGadget(0);
    active->clear();
  }
  if (!InsertGadget(toolbars.CreateGadget(id))) return;
  // A docked, visible toolbar that receives the piano is made floating, and the toolbar's allowed
  // positions are narrowed to the piano's.
  if (id == kPianoControlCommand) {
    if (!toolbar->IsFloating() && !toolbar->IsHidden())
      toolbar->SetStyle(toolbar->Style() | TBRS_FLOATING, true);
    toolbar->SetAllowedPositions(kPianoAllowedPositions);
  }
}

void TCustomizeTBarDlg::RemoveTool() {
  TToolbar* toolbar = Chosen();
  const int row = active->currentRow();
  // The last gadget is never removed, so a toolbar cannot be emptied from here.
  if (toolbar == nullptr || row < 0 || GadgetsOf(*toolbar).size() < 2) return;
  QWidget* gadget = toolbar->TakeGadget(static_cast<size_t>(row));
  if (gadget == nullptr) return;
  // Taking the piano off gives the toolbar back every position.
  if (GadgetCommandId(gadget) == kPianoControlCommand)
    toolbar->SetAllowedPositions(kAnyAllowedPositions);
  delete gadget;
  // The same row stays selected, or the new last row: removing row 4 of 5 selects row 3.
  Changed(toolbar, std::min(row, static_cast<int>(GadgetsOf(*toolbar).size()) - 1));
}

void TCustomizeTBarDlg::InsertSeparator() { InsertGadget(toolbars.CreateGadget(kSeparatorId)); }

// step is -1 for Up and 1 for Down; a move past either end does nothing. For example, row 0 moved
// up gives -1 and returns. The gadget is taken out and put back in at the target index.
void TCustomizeTBarDlg::MoveTool(int step) {
  TToolbar* toolbar = Chosen();
  const int row = active->currentRow();
  if (toolbar == nullptr || row < 0) return;
  const int to = row + step;
  if (to < 0 || to >= static_cast<int>(GadgetsOf(*toolbar).size())) return;
  QWidget* gadget = toolbar->TakeGadget(static_cast<size_t>(row));
  toolbar->InsertGadget(static_cast<size_t>(to), gadget);
  Changed(toolbar, to);
}

void TCustomizeTBarDlg::RestoreDefaults() {
  // Only an explicit No cancels; any other answer goes on to the restore.
  if (FormatMessageBox(this, MB_YESNO | MB_ICONQUESTION, "Please Confirm",
                       "This command will restore all toolbars to the original factory "
                       "settings.\n\nDo you want to continue?") == IDNO)
    return;
  toolbars.RestoreDefaults();
  FillToolbars(0);
  // The restore deletes the toolbar file, so the flag is cleared and closing does not write it
  // again.
  changed = false;
}

// Close, Escape and the Close button all end here, so the file is written once per dialog, and
// only after a change.
void TCustomizeTBarDlg::done(int result) {
  if (changed) {
    toolbars.Save();
    changed = false;
  }
  TKVTAppDialog::done(result);
}

// Runs the dialog modally on the stack; it is destroyed when exec returns.
void RunCustomizeToolbarsDialog(QWidget* parent, TToolbarSet& toolbars) {
  TCustomizeTBarDlg dialog(parent, toolbars);
  dialog.exec();
}

}  // namespace kvt
