/*
 * Builds the Page Setup property dialog: Contents (groups and visible parts), Fonts, Options,
 * Margins and Preview tabs, all editing one shared TPageSetupForm. EditPageSetup hands the dialog
 * a copy of the caller's form. Each tab's TransferData fills its controls from that copy on
 * SetData and, except Fonts, writes them back on GetData. Font changes and previews take effect at
 * once and switch the dialog to Cancel-to-close. EditPageSetup therefore copies the whole form
 * back on OK or after a preview, but only fonts and zoom after a font change. The preview tab and
 * the Preview button first collect the Contents, Options and Margins tabs, so unapplied edits are
 * seen.
 */
#include "app/dialogs/page_setup/page_setup_dialog.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "app/dialogs/base/page_row.h"
#include "app/dialogs/page_setup/notation_font_dialog.h"
#include "app/dialogs/staff/staff_rules.h"
#include "app/editor/editor_zoom.h"
#include "tools/combo_box.h"
#include "tools/edit_number.h"
#include "tools/edit_real_number.h"
#include "tools/message_box_service.h"

namespace kvt {

namespace {

// Fixed dialog size. The constructor places the OK, Cancel and Preview buttons with absolute
// geometry measured from it.
constexpr int kPageSetupWidth = 440;
constexpr int kPageSetupHeight = 400;

// Adds a check box row and registers its id, so TransferData can find it again through Control.
QCheckBox* AddPageCheck(TKVPropertyPage& page, QWidget& window, QFormLayout& form, int32_t id,
                        const char* text) {
  auto* box = new QCheckBox(QString::fromUtf8(text), &window);
  page.SetControlId(box, id);
  form.addRow(box);
  return box;
}

TKRVComboBox* MakeChoiceList(QWidget& window, std::vector<std::string> items) {
  auto* list = new TKRVComboBox(&window, false, 0);
  list->FillItems(items);
  return list;
}

// Ties a control id and label to a bool member of TPageSetupForm. One loop can then create the
// boxes, and the two TransferData loops copy each box through the member pointer.
struct TPageCheck {
  int32_t id;
  const char* text;
  bool TPageSetupForm::*field;
};

constexpr TPageCheck kPageChecks[] = {
    {TPageSetupOptsTab::kTitlePageId, "&Title Page Info", &TPageSetupForm::titlePage},
    {TPageSetupOptsTab::kExtendLastId, "E&xtend last system", &TPageSetupForm::extendLastSystem},
    {TPageSetupOptsTab::kPaddingId, "&Increase spacing for longer notes",
     &TPageSetupForm::durationPadding},
    {TPageSetupOptsTab::kJustifyId, "&Justify printed systems vertically",
     &TPageSetupForm::justifyVertically},
    {TPageSetupOptsTab::kSeparatorId, "Print multi-staff system &separator marks",
     &TPageSetupForm::printSystemSepMark},
};

// Entry i labels margin i, whose field gets control id kTopId + i.
constexpr const char* kMarginTexts[kMarginCount] = {
    "&Top of Page:", "&Inside Edge:", "&Outside Edge:", "&Bottom of Page:"};

}  // namespace

TPageSetupContentsTab::TPageSetupContentsTab(TKVPropertyDialog* dialog, TPageSetupForm& form)
    : TKVTPropertyPage(dialog, kPageId), form(form), groups(MuteGroupNames(form.staffGroups)) {}

void TPageSetupContentsTab::CreateControls(QWidget& window) {
  auto* layout = new QVBoxLayout(&window);
  const struct {
    int32_t id;
    const char* text;
  } lists[] = {{kGroupsId, "&Groups:"}, {kPartsId, "&Visible Parts:"}};
  for (const auto& l : lists) {
    auto* label = new QLabel(QString::fromUtf8(l.text), &window);
    auto* list = new QListWidget(&window);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    label->setBuddy(list);
    SetControlId(list, l.id);
    layout->addWidget(label);
    layout->addWidget(list);
  }
  auto* layering = new QCheckBox(QStringLiteral("&Allow Layering"), &window);
  SetControlId(layering, kLayeringId);
  layout->addWidget(layering);
  // Both lists were created and given their ids in the loop above, which Control needs to find
  // them.
  auto* groupList = static_cast<QListWidget*>(Control(kGroupsId));
  auto* parts = static_cast<QListWidget*>(Control(kPartsId));
  for (const std::u16string& group : groups) groupList->addItem(QString::fromStdU16String(group));
  for (const std::u16string& name : form.staffNames)
    parts->addItem(QString::fromStdU16String(name));
  // Selecting groups drives the parts through GroupsChanged. Selecting parts re-derives the group
  // rows, unless `updating` marks the change as coming from code.
  QObject::connect(groupList, &QListWidget::itemSelectionChanged, &window,
                   [this] { GroupsChanged(); });
  QObject::connect(parts, &QListWidget::itemSelectionChanged, &window, [this] {
    if (!updating) ShowGroups();
  });
}

// One entry per part row, in row order; empty when the list does not exist.
std::vector<bool> TPageSetupContentsTab::SelectedParts() const {
  std::vector<bool> selected;
  auto* parts = static_cast<QListWidget*>(Control(kPartsId));
  for (int i = 0; parts && i < parts->count(); ++i)
    selected.push_back(parts->item(i)->isSelected());
  return selected;
}

// groupStates records what the group list shows, so GroupsChanged can tell which rows the user
// toggled. While `updating` is set, each setSelected call's itemSelectionChanged returns early in
// GroupsChanged.
void TPageSetupContentsTab::ShowGroups() {
  groupStates = MuteGroupStates(groups, form.staffGroups, SelectedParts());
  auto* groupList = static_cast<QListWidget*>(Control(kGroupsId));
  updating = true;
  for (int g = 0; g < groupList->count(); ++g) groupList->item(g)->setSelected(groupStates[g]);
  updating = false;
}

// Only groups whose selection differs from groupStates are passed to MuteGroup, which edits the
// part selection vector. The parts list is then set from that vector with `updating` on, so its
// handler does not re-derive groups after each item. ShowGroups runs once at the end.
void TPageSetupContentsTab::GroupsChanged() {
  if (updating) return;
  auto* groupList = static_cast<QListWidget*>(Control(kGroupsId));
  auto* parts = static_cast<QListWidget*>(Control(kPartsId));
  std::vector<bool> selected = SelectedParts();
  for (int g = 0; g < groupList->count(); ++g) {
    const bool on = groupList->item(g)->isSelected();
    if (on == groupStates[g]) continue;
    MuteGroup(groups[g], form.staffGroups, selected, on);
  }
  updating = true;
  for (int i = 0; i < parts->count(); ++i) parts->item(i)->setSelected(selected[i]);
  updating = false;
  ShowGroups();
}

void TPageSetupContentsTab::TransferData(TTransferDirection direction) {
  // Without a window the tab has no controls; the form keeps its values in both directions.
  if (!HasWindow()) return;
  auto* layering = qobject_cast<QCheckBox*>(Control(kLayeringId));
  auto* parts = static_cast<QListWidget*>(Control(kPartsId));
  if (direction == TTransferDirection::SetData) {
    layering->setChecked(form.allowLayering);
    updating = true;
    // Only rows covered by both the list and form.visible are set; any further part rows keep the
    // list's default, unselected.
    for (int i = 0; i < parts->count() && i < static_cast<int>(form.visible.size()); ++i)
      parts->item(i)->setSelected(form.visible[i]);
    updating = false;
    // Group rows are derived only after the part selection is complete.
    ShowGroups();
    return;
  }
  form.allowLayering = layering->isChecked();
  // `visible` is replaced by one entry per part row.
  form.visible = SelectedParts();
}

void TPageSetupOptsTab::CreateControls(QWidget& window) {
  auto* layout = new QVBoxLayout(&window);
  auto* form = new QFormLayout;
  QCheckBox* numbering = AddPageCheck(*this, window, *form, kNumberingId, "&Page Numbering");
  // First page ranges from 1 to kPageNumbersMax and is enabled only while Page Numbering is
  // checked.
  auto* first = new TEditNumber(&window, 1, kPageNumbersMax, 1);
  AddPageRow(*this, window, *form, kFirstPageId, "&From:", first);
  QObject::connect(numbering, &QCheckBox::toggled, first, &QWidget::setEnabled);
  for (const TPageCheck& check : kPageChecks)
    AddPageCheck(*this, window, *form, check.id, check.text);
  AddPageRow(*this, window, *form, kStaffLabelsId, "Staff &Labels:",
               MakeChoiceList(window, {"None", "First System", "Top Systems", "All Systems"}));
  AddPageRow(*this, window, *form, kBarNumbersId,
               "&Measure Numbers:", MakeChoiceList(window, {"None", "Plain", "Circled", "Boxed"}));
  AddPageRow(*this, window, *form, kStartingBarId,
               "M&easure Start:", new TEditNumber(&window, 0, kStartingBarMax, 1));
  layout->addLayout(form);
  layout->addStretch();
}

void TPageSetupOptsTab::TransferData(TTransferDirection direction) {
  if (!HasWindow()) return;
  auto* numbering = qobject_cast<QCheckBox*>(Control(kNumberingId));
  auto* first = dynamic_cast<TEditNumber*>(Control(kFirstPageId));
  auto* labels = dynamic_cast<TKRVComboBox*>(Control(kStaffLabelsId));
  auto* bars = dynamic_cast<TKRVComboBox*>(Control(kBarNumbersId));
  auto* start = dynamic_cast<TEditNumber*>(Control(kStartingBarId));
  if (direction == TTransferDirection::SetData) {
    numbering->setChecked(form.pageNumbering);
    first->SetValue(form.firstPage);
    // setChecked emits toggled only when the state changes, so the enabled state is set explicitly
    // here as well.
    first->setEnabled(form.pageNumbering);
    for (const TPageCheck& check : kPageChecks)
      qobject_cast<QCheckBox*>(Control(check.id))->setChecked(form.*check.field);
    labels->setCurrentIndex(form.staffLabels);
    bars->setCurrentIndex(form.barNumbers);
    start->SetValue(form.startingBar);
    return;
  }
  form.pageNumbering = numbering->isChecked();
  // Unchecked, the field keeps what the form had, so an untouched box changes nothing.
  if (form.pageNumbering) form.firstPage = first->GetValue();
  // Same table and same order as in CreateControls.
  for (const TPageCheck& check : kPageChecks)
    form.*check.field = qobject_cast<QCheckBox*>(Control(check.id))->isChecked();
  form.staffLabels = labels->currentIndex();
  form.barNumbers = bars->currentIndex();
  form.startingBar = start->GetValue();
}

void TPageSetupMarginsTab::CreateControls(QWidget& window) {
  auto* layout = new QVBoxLayout(&window);
  auto* grid = new QFormLayout;
  for (int i = 0; i < kMarginCount; ++i) {
    // Fields start with the inch range. ShowMargins sets the range for the form's unit on SetData.
    fields[i] = new TEditRealNumber(&window, 0.0f, static_cast<float>(kMaxMarginInches), 0.1f);
    AddPageRow(*this, window, *grid, kTopId + i, kMarginTexts[i], fields[i]);
  }
  AddPageCheck(*this, window, *grid, kMirrorId, "&Mirror Margins (Double-Sided Print)");
  auto* unit = MakeChoiceList(window, {"Inches", "Centimeters"});
  AddPageRow(*this, window, *grid, kUnitId, "Measure &Units:", unit);
  // activated fires only on a user choice, not on the setCurrentIndex in TransferData, so a unit
  // set from code converts nothing.
  QObject::connect(unit, &QComboBox::activated, &window, [this](int index) { UnitChosen(index); });
  layout->addLayout(grid);
  layout->addStretch();
}

void TPageSetupMarginsTab::ShowMargins() {
  for (int i = 0; i < kMarginCount; ++i) {
    if (!fields[i]) continue;
    // The range is set before the value, so a value in the new unit is not clipped to the old
    // unit's range.
    fields[i]->SetRange(0.0f, static_cast<float>(MaxShownMargin(form.margins.unit)));
    fields[i]->SetValue(static_cast<float>(form.margins.Shown(i)));
  }
}

void TPageSetupMarginsTab::UnitChosen(int unit) {
  // What was typed in the old unit counts before the fields change unit.
  for (int i = 0; i < kMarginCount; ++i)
    if (fields[i]) form.margins.TakeShown(i, fields[i]->GetValue());
  form.margins.SetUnit(unit);
  // The fields are refilled in the new unit.
  ShowMargins();
}

void TPageSetupMarginsTab::TransferData(TTransferDirection direction) {
  if (!HasWindow()) return;
  auto* mirror = qobject_cast<QCheckBox*>(Control(kMirrorId));
  auto* unit = dynamic_cast<TKRVComboBox*>(Control(kUnitId));
  if (direction == TTransferDirection::SetData) {
    // The combo is set from the stored unit before ShowMargins fills the fields in that unit.
    unit->setCurrentIndex(form.margins.unit);
    mirror->setChecked(form.margins.mirror);
    ShowMargins();
    return;
  }
  // Fields are read in the current unit. The unit itself changes only through UnitChosen.
  for (int i = 0; i < kMarginCount; ++i)
    if (fields[i]) form.margins.TakeShown(i, fields[i]->GetValue());
  form.margins.mirror = mirror->isChecked();
}

// Row i of the fonts list is text font i, so the count and order must match the indices
// GetTextFont takes.
constexpr const char* kTextFontNames[kScoreTextFontCount] = {
    "Staff Italic", "Staff Bold", "Staff Lyric", "Page Title Text", "Page Text", "Page Small Text",
    "User 1",       "User 2",     "User 3",      "User 4",          "User 5",    "User 6"};

void TPageSetupFontsTab::CreateControls(QWidget& window) {
  auto* layout = new QVBoxLayout(&window);
  auto* row = new QHBoxLayout;
  auto* staff = new QLabel(&window);
  SetControlId(staff, kStaffFontId);
  auto* change = new QPushButton(QStringLiteral("&Change.."), &window);
  SetControlId(change, kChangeId);
  QObject::connect(change, &QPushButton::clicked, &window, [this] { Change(); });
  row->addWidget(staff, 1);
  row->addWidget(change);
  auto* list = new QTreeWidget(&window);
  list->setRootIsDecorated(false);
  // The unnamed fifth column holds the "***" mark for a typeface this system lacks.
  list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Typeface"),
                         QStringLiteral("Style"), QString()});
  SetControlId(list, kListId);
  auto* modify = new QPushButton(QStringLiteral("&Modify..."), &window);
  SetControlId(modify, kModifyId);
  QObject::connect(modify, &QPushButton::clicked, &window, [this] { Modify(); });
  QObject::connect(list, &QTreeWidget::itemDoubleClicked, &window, [this] { Modify(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(modify);
  buttons->addStretch();
  buttons->addWidget(
      new QLabel(QStringLiteral("*** Denotes a typeface not found in this system"), &window));
  layout->addLayout(row);
  layout->addWidget(list);
  layout->addLayout(buttons);
}

// The label and list are rebuilt from form.fonts on every call, after any font edit.
void TPageSetupFontsTab::Show() {
  if (!HasWindow()) return;
  static_cast<QLabel*>(Control(kStaffFontId))
      ->setText(QStringLiteral("%1 pt, \"%2\"")
                    .arg(static_cast<double>(form.fonts.GetBaseSize()))
                    .arg(QString::fromUtf8(form.fonts.GetMusicFontName())));
  auto* list = static_cast<QTreeWidget*>(Control(kListId));
  list->clear();
  for (int i = 0; i < kScoreTextFontCount; ++i) {
    const TFontSpec& font = *form.fonts.GetTextFont(i);
    QString style;
    // Gives "Bold Italic", "Bold" (after trimming), "Italic" or "Regular".
    if (font.IsBold()) style += QStringLiteral("Bold ");
    if (font.IsItalic()) style += QStringLiteral("Italic");
    if (style.isEmpty()) style = QStringLiteral("Regular");
    list->addTopLevelItem(new QTreeWidgetItem(
        {QString::fromLatin1(kTextFontNames[i]), QString::number(static_cast<double>(font.Size())),
         QString::fromUtf8(font.Face()), style.trimmed(),
         QFontDatabase::hasFamily(QString::fromUtf8(font.Face())) ? QString()
                                                                  : QStringLiteral("***")}));
  }
  // Every name and typeface shows whole.
  for (int column = 0; column < list->columnCount(); ++column) list->resizeColumnToContents(column);
}

void TPageSetupFontsTab::Change() {
  // The ratio stays 1 unless the staff size changed. For example, zoom 100 with staff size 20
  // changed to 25 gives lround(125.0) = 125, which is then brought into range again.
  float ratio = 1.0f;
  if (!EditNotationFont(GetOwnerWindow(), form.fonts, ratio)) return;
  // The zoom read from the file is brought into range first, so the product stays small.
  form.zoom = SanitizeZoom(
      static_cast<int>(std::lround(SanitizeZoom(form.zoom) * static_cast<double>(ratio))));
  Applied();
}

void TPageSetupFontsTab::Modify() {
  auto* list = static_cast<QTreeWidget*>(Control(kListId));
  // With no current item, row is -1; the method stops when GetTextFont returns no font for that
  // row.
  const int row = list && list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
  TFontSpec* spec = form.fonts.GetTextFont(row);
  if (!spec) return;
  QFont font(QString::fromUtf8(spec->Face()));
  font.setPointSizeF(spec->Size());
  font.setBold(spec->IsBold());
  font.setItalic(spec->IsItalic());
  QFontDialog chooser(font, GetOwnerWindow());
  // Offers scalable fonts only.
  chooser.setOption(QFontDialog::ScalableFonts);
  if (chooser.exec() != QDialog::Accepted) return;
  const QFont chosen = chooser.selectedFont();
  spec->SetFace(chosen.family().toUtf8().constData());
  spec->SetBold(chosen.bold());
  spec->SetItalic(chosen.italic());
  // The size is rounded to one decimal, so 11.96 becomes 12.0.
  spec->SetSize(static_cast<float>(std::round(chosen.pointSizeF() * 10) / 10));
  Applied();
  // Show cleared and refilled the list, so the edited row is made current again.
  list->setCurrentItem(list->topLevelItem(row));
}

void TPageSetupFontsTab::Applied() {
  // Reported through FontsApplied, so EditPageSetup keeps fonts and zoom even if the dialog is
  // cancelled.
  applied = true;
  Show();
  // The change is taken at once: Cancel can no longer take it back.
  if (auto* dialog = dynamic_cast<TKVTPropertyDlg*>(Dialog())) dialog->CancelToClose();
}

void TPageSetupFontsTab::TransferData(TTransferDirection direction) {
  // GetData does nothing, because font edits are written straight into the form.
  if (direction == TTransferDirection::SetData) Show();
}

TKVTPageSetupDlg::TKVTPageSetupDlg(QWidget* parent, TPageSetupForm& form,
                                   TPageSetupPrinting* printing)
    : TKVTPropertyDlg(parent, kDialogId, kAppTabStyle),
      form(form),
      printing(printing ? *printing : NoPageSetupPrinter()) {
  setWindowTitle(QStringLiteral("Page Setup"));
  resize(kPageSetupWidth, kPageSetupHeight);
  struct TButton {
    const char* text;
    int id;
  };
  constexpr TButton kButtons[] = {{"OK", IDOK}, {"Cancel", IDCANCEL}, {"Preview...", kPreviewId}};
  // Three 80-pixel buttons on 88-pixel steps, right-aligned with a 4-pixel margin. x starts at 440
  // - 264 - 4 = 172, giving buttons at 172, 260 and 348; the last ends at 428.
  int x = kPageSetupWidth - 3 * 88 - 4;
  for (const TButton& b : kButtons) {
    auto* button = new QPushButton(QString::fromLatin1(b.text), this);
    button->setGeometry(x, kPageSetupHeight - 36, 80, 28);
    if (b.id == IDOK) button->setDefault(true);
    BindCommand(button, b.id);
    x += 88;
  }
  contents = std::make_unique<TPageSetupContentsTab>(this, form);
  fonts = std::make_unique<TPageSetupFontsTab>(this, form);
  options = std::make_unique<TPageSetupOptsTab>(this, form);
  // Tabs appear in AddPage order: Contents, Fonts, Options, Margins, Preview.
  AddPage("Contents", contents.get());
  AddPage("Fonts", fonts.get());
  margins = std::make_unique<TPageSetupMarginsTab>(this, form);
  AddPage("Options", options.get());
  AddPage("Margins", margins.get());
  // The count uses what the other tabs show now, not yet applied.
  preview = std::make_unique<TPageSetupPreviewTab>(this, form, this->printing,
                                                    [this] { CollectTabs(); });
  AddPage("Preview", preview.get());
}

void TKVTPageSetupDlg::CollectTabs() {
  // Fonts is left out: its GetData does nothing and its changes are already in the form.
  for (TKVPropertyPage* page :
       std::initializer_list<TKVPropertyPage*>{contents.get(), options.get(), margins.get()})
    page->TransferData(TTransferDirection::GetData);
}

bool TKVTPageSetupDlg::EvCommand(int id) {
  // Every other command goes to the base dialog.
  if (id != kPreviewId) return TKVTPropertyDlg::EvCommand(id);
  Preview();
  return true;
}

void TKVTPageSetupDlg::Preview() {
  CollectTabs();
  // The preview runs modal over the dialog: hiding a dialog would end its run.
  if (!printing.Preview(this, form)) return;
  // `previewed` makes EditPageSetup keep the edited copy even if Cancel then ends the run.
  previewed = true;
  CancelToClose();
}

TKVTPageSetupDlg::~TKVTPageSetupDlg() = default;

bool EditPageSetup(QWidget* parent, TPageSetupForm& form, TPageSetupPrinting* printing) {
  // The dialog edits a copy, so a plain Cancel leaves the caller's form untouched.
  TPageSetupForm copy = form;
  TKVTPageSetupDlg dialog(parent, copy, printing);
  // After a preview, the whole copy is taken back however the dialog closed.
  if (dialog.Execute() == IDOK || dialog.Previewed()) {
    form = copy;
    return true;
  }
  if (!dialog.FontsApplied()) return false;
  // Only fonts and zoom come back from a cancelled run; edits on the other tabs are dropped.
  form.fonts = copy.fonts;
  form.zoom = copy.zoom;
  return true;
}

}  // namespace kvt
