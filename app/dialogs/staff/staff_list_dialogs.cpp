/*
 * Builds the three list dialogs over a score's staves and the Run functions that open them
 * modally. Each Run function builds its dialog from the caller's values, calls exec, and writes
 * back into the caller's reference only when exec returns IDOK. Move Staff reports the chosen row.
 * Layering Tool edits its own copy of the links through the rule functions in staff_rules and
 * retitles the rows whose indent changed. Mute List keeps a groups list and a parts list in step,
 * and an updating flag stops selection changes made by code from re-running the handlers that
 * react to the user.
 */
#include "app/dialogs/staff/staff_list_dialogs.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/staff/staff_rules.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tools/message_box_service.h"

namespace kvt {

namespace {

// The buttons get the ids IDOK and IDCANCEL so the base dialog can look them up. The connections
// use the dialog as context, so they end when the dialog is destroyed, and the captured reference
// never outlives it.
QDialogButtonBox* AddStaffListButtons(TKVDlgBase& dialog, QVBoxLayout& layout) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  dialog.SetControlId(buttons->button(QDialogButtonBox::Ok), IDOK);
  dialog.SetControlId(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog] { dialog.accept(); });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, [&dialog] { dialog.reject(); });
  layout.addWidget(buttons);
  return buttons;
}

// The list is created as a child of parent, so parent owns and deletes it.
QListWidget* MakeStaffList(QWidget& parent, QAbstractItemView::SelectionMode mode) {
  auto* list = new QListWidget(&parent);
  list->setSelectionMode(mode);
  return list;
}

}  // namespace

// --- Move Staff ---

TMoveStaffDlg::TMoveStaffDlg(QWidget* parent, const TMusicScore& score, int index)
    : TKVTAppDialog(parent, kDialogId) {
  setWindowTitle(QStringLiteral("Move Staff"));
  // GetStaff can return null here, and then the label shows "Staff: " with no name.
  const TMusicStaff* staff = score.GetStaff(index);
  auto* name = new QLabel(
      QStringLiteral("Staff: ") + (staff ? QString::fromStdU16String(staff->GetName()) : QString()),
      this);
  SetControlId(name, kStaffId);
  // The rows hold every staff in score order and start on the staff's own row, so OK with no
  // change hands back the same index.
  list = MakeStaffList(*this, QAbstractItemView::SingleSelection);
  for (int i = 0; i < score.GetStaffCount(); ++i)
    list->addItem(QString::fromStdU16String(score.GetStaff(i)->GetName()));
  list->setCurrentRow(index);
  SetControlId(list, kListId);
  auto* label = new QLabel(QStringLiteral("Move to where:"), this);
  label->setBuddy(list);
  // A double-click accepts with the clicked row already current, so Chosen reads that row.
  connect(list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(name);
  layout->addWidget(label);
  layout->addWidget(list);
  AddStaffListButtons(*this, *layout);
}

// currentRow is -1 when no row is current, which RunMoveStaffDialog treats as no choice.
int TMoveStaffDlg::Chosen() const { return list->currentRow(); }

// With fewer than two staves there is nowhere to move, so the dialog is not even shown. index
// changes only on OK with a row chosen: for example, with four staves and index 1, picking the
// last row sets index to 3.
bool RunMoveStaffDialog(QWidget* parent, const TMusicScore& score, int& index) {
  if (score.GetStaffCount() < 2) return false;
  TMoveStaffDlg dialog(parent, score, index);
  if (dialog.exec() != IDOK || dialog.Chosen() < 0) return false;
  index = dialog.Chosen();
  return true;
}

// --- Layering Tool ---

TLayeringToolDlg::TLayeringToolDlg(QWidget* parent, const std::vector<std::u16string>& names,
                                   const std::vector<bool>& links, int active)
    : TKVTAppDialog(parent, kDialogId), names(names), links(links) {
  setWindowTitle(QStringLiteral("Layering Tool"));
  // links[i] says whether row i is layered with row i + 1. Padding with false gives every row an
  // entry, and it also makes Links() hand back names.size() entries on OK.
  this->links.resize(names.size(), false);
  auto* box = new QGroupBox(QStringLiteral("Select parts to layer"), this);
  auto* hint = new QLabel(QStringLiteral("Hold the Shift key while moving through the part list "
                                         "in order to select multiple parts that you want to "
                                         "change."),
                          box);
  hint->setWordWrap(true);
  list = MakeStaffList(*box, QAbstractItemView::ExtendedSelection);
  for (int i = 0; i < static_cast<int>(names.size()); ++i)
    list->addItem(QString::fromStdU16String(LayerEntryText(names[i], this->links, i)));
  SetControlId(list, kListId);
  makeLayer = new QPushButton(QStringLiteral("Make &Layer"), box);
  unlayer = new QPushButton(QStringLiteral("&Unlayer"), box);
  SetControlId(makeLayer, kMakeLayerId);
  SetControlId(unlayer, kUnlayerId);
  auto* reason = new QLabel(box);
  SetControlId(reason, kReasonId);
  // With fewer than two names nothing can be layered, so the reason label is shown and filled only
  // then.
  if (names.size() < 2)
    reason->setText(
        QStringLiteral("Layering joins neighbouring staves: show two or more staves "
                       "to layer them."));
  reason->setVisible(names.size() < 2);
  connect(makeLayer, &QPushButton::clicked, this, [this] { MakeLayer(); });
  connect(unlayer, &QPushButton::clicked, this, [this] { Unlayer(); });
  connect(list, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(makeLayer);
  buttons->addWidget(unlayer);
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->addWidget(hint);
  boxLayout->addWidget(list);
  boxLayout->addWidget(reason);
  boxLayout->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  AddStaffListButtons(*this, *layout);
  // An active index out of range leaves nothing selected, so both buttons start disabled.
  if (active >= 0 && active < list->count()) {
    list->setCurrentRow(active);
    list->item(active)->setSelected(true);
  }
  // Needed when no active row was selected, because then no selection signal has fired to set the
  // buttons.
  UpdateButtons();
}

// There is one entry per row, in row order, which is the shape the rule functions take.
std::vector<bool> TLayeringToolDlg::Selected() const {
  std::vector<bool> selected;
  for (int i = 0; i < list->count(); ++i) selected.push_back(list->item(i)->isSelected());
  return selected;
}

// entries are the row indices the rule functions report. Only those rows get new text, because
// only their indent can have changed. The buttons are re-checked because links now differ.
void TLayeringToolDlg::Rewrite(const std::vector<int>& entries) {
  for (int i : entries)
    list->item(i)->setText(QString::fromStdU16String(LayerEntryText(names[i], links, i)));
  UpdateButtons();
}

// The kvt:: qualification is needed: unqualified, the name would find these member functions
// instead of the free rule functions.
void TLayeringToolDlg::MakeLayer() { Rewrite(kvt::MakeLayer(links, Selected())); }
void TLayeringToolDlg::Unlayer() { Rewrite(kvt::Unlayer(links, Selected())); }

// Runs after every selection change and every edit, so the buttons match the current links and
// selection.
void TLayeringToolDlg::UpdateButtons() {
  const std::vector<bool> selected = Selected();
  makeLayer->setEnabled(CanMakeLayer(links, selected));
  unlayer->setEnabled(CanUnlayer(links, selected));
}

bool RunLayeringTool(QWidget* parent, const std::vector<std::u16string>& names,
                     std::vector<bool>& links, int active) {
  TLayeringToolDlg dialog(parent, names, links, active);
  if (dialog.exec() != IDOK) return false;
  links = dialog.Links();
  return true;
}

// --- Mute List ---

TMuteListDlg::TMuteListDlg(QWidget* parent, const TMusicScore& score,
                           const std::vector<bool>& muted)
    : TKVTAppDialog(parent, kDialogId) {
  // staffGroups holds each staff's group in staff order. groups holds the distinct names, merged
  // without regard to case.
  setWindowTitle(QStringLiteral("Mute List"));
  for (int i = 0; i < score.GetStaffCount(); ++i)
    staffGroups.emplace_back(score.GetStaff(i)->GetGroup());
  groups = MuteGroupNames(staffGroups);
  groupList = MakeStaffList(*this, QAbstractItemView::MultiSelection);
  parts = MakeStaffList(*this, QAbstractItemView::MultiSelection);
  for (const std::u16string& group : groups) groupList->addItem(QString::fromStdU16String(group));
  for (int i = 0; i < score.GetStaffCount(); ++i) {
    parts->addItem(QString::fromStdU16String(score.GetStaff(i)->GetName()));
    // When muted is shorter than the staff count, the extra staves start unmuted.
    parts->item(i)->setSelected(i < static_cast<int>(muted.size()) && muted[i]);
  }
  SetControlId(groupList, kGroupsId);
  SetControlId(parts, kPartsId);
  auto* groupLabel = new QLabel(QStringLiteral("Muted &Groups:"), this);
  groupLabel->setBuddy(groupList);
  auto* partLabel = new QLabel(QStringLiteral("Muted &Parts:"), this);
  partLabel->setBuddy(parts);
  struct TMuteButton {
    int32_t id;
    const char* text;
  };
  // For Play All the expression below is false for every row, which clears all of them. Mute All
  // selects every row. Reverse All flips each row.
  constexpr TMuteButton kMuteButtons[] = {
      {kPlayAllId, "Play &All"}, {kMuteAllId, "&Mute All"}, {kReverseAllId, "&Reverse All"}};
  auto* row = new QHBoxLayout;
  for (const TMuteButton& b : kMuteButtons) {
    auto* button = new QPushButton(QString::fromLatin1(b.text), this);
    SetControlId(button, b.id);
    row->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, id = b.id] {
      // updating stops each row's selection signal from recomputing the group rows.
      // ShowGroupStates then runs once, at the end.
      updating = true;
      for (int i = 0; i < parts->count(); ++i) {
        QListWidgetItem* item = parts->item(i);
        item->setSelected(id == kMuteAllId || (id == kReverseAllId && !item->isSelected()));
      }
      updating = false;
      ShowGroupStates();
    });
  }
  connect(groupList, &QListWidget::itemSelectionChanged, this, [this] { GroupsChanged(); });
  // Changes made by the user refresh the group rows. Changes made by code under updating are
  // skipped.
  connect(parts, &QListWidget::itemSelectionChanged, this, [this] {
    if (!updating) ShowGroupStates();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(groupLabel);
  layout->addWidget(groupList);
  layout->addWidget(partLabel);
  layout->addWidget(parts);
  layout->addLayout(row);
  AddStaffListButtons(*this, *layout);
  // Sets the starting group rows from the mute list that was passed in.
  ShowGroupStates();
}

std::vector<bool> TMuteListDlg::Muted() const {
  std::vector<bool> muted;
  for (int i = 0; i < parts->count(); ++i) muted.push_back(parts->item(i)->isSelected());
  return muted;
}

// A group row is selected when the group has at least one staff and all of its staves are muted.
// updating keeps this selection from reaching GroupsChanged. groupStates is kept so that
// GroupsChanged can tell which rows the user flipped.
void TMuteListDlg::ShowGroupStates() {
  groupStates = MuteGroupStates(groups, staffGroups, Muted());
  updating = true;
  for (int g = 0; g < groupList->count(); ++g) groupList->item(g)->setSelected(groupStates[g]);
  updating = false;
}

// Only rows whose selection now differs from groupStates count as the user's change. Selecting a
// group mutes all of its staves, and deselecting it unmutes all of them, including staves muted
// one by one. For example, with group A on staves 0 and 2, selecting A sets muted[0] and muted[2].
// The parts list is then rewritten under updating, and the group rows are recomputed from the
// result.
void TMuteListDlg::GroupsChanged() {
  if (updating) return;
  std::vector<bool> muted = Muted();
  for (int g = 0; g < groupList->count(); ++g) {
    const bool on = groupList->item(g)->isSelected();
    if (on == groupStates[g]) continue;
    groupStates[g] = on;
    MuteGroup(groups[g], staffGroups, muted, on);
  }
  updating = true;
  for (int i = 0; i < parts->count(); ++i) parts->item(i)->setSelected(muted[i]);
  updating = false;
  ShowGroupStates();
}

// muted is replaced only on OK. It then has one entry per staff, whatever its length was before.
bool RunMuteList(QWidget* parent, const TMusicScore& score, std::vector<bool>& muted) {
  TMuteListDlg dialog(parent, score, muted);
  if (dialog.exec() != IDOK) return false;
  muted = dialog.Muted();
  return true;
}

}  // namespace kvt
