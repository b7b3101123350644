/*
 * Builds the Staff Properties dialog from the General, Visual and Midi pages plus the instrument
 * page that AddInstrumentPropPage adds. Each page creates its controls under fixed ids in
 * CreateControls. TransferData fills those controls from the staff or writes them back into it,
 * according to the direction. IsPageValid refuses with a message, brings its page forward and
 * focuses the bad control. The pages hold references to the staff passed in and write into it
 * directly. Instrument values are gathered into a member at construction and reach the staff's
 * instrument only through ApplyInstrument, which RunStaffPropertiesDialog calls after Execute
 * returns IDOK.
 */
#include "app/dialogs/staff/staff_properties_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "app/dialogs/base/page_row.h"
#include "app/dialogs/midi_import/instrument_page.h"
#include "app/dialogs/staff/staff_rules.h"
#include "draw/staff_color_handles.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tools/color_combo_box.h"
#include "tools/edit_number.h"
#include "tools/format_message_box.h"
#include "tools/krv_edit.h"
#include "tools/message_box_service.h"

namespace kvt {

namespace {

// The dialog has a fixed size, and the OK and Cancel positions are worked out from these two
// numbers.
constexpr int kStaffPropWidth = 460;
constexpr int kStaffPropHeight = 460;
// The Midi page's device combo always gets exactly this many rows.
constexpr int kStaffPortSlots = 16;
// Highlight i takes default colour kFirstHighlightColor + i - 1, so Highlight 1 uses 9 and
// Highlight 7 uses 15.
constexpr int kFirstHighlightColor = 9;

QString StaffText(const char16_t* text) { return QString::fromStdU16String(text); }

// For example, units of 32 allows 31 characters. This matches CleanStaffName, which cuts names to
// kStaffNameUnits - 1.
QLineEdit* MakeStaffEdit(QWidget& window, int units) {
  auto* edit = new QLineEdit(&window);
  edit->setMaxLength(units - 1);
  return edit;
}

// The order matches connection bits 0 to 3 and the ids kBracketId to kBracketId + 3.
constexpr const char* kConnectionTexts[4] = {"&Orchestral Bracket", "&Grand Staff Brace",
                                             "&Bars Connected", "L&ayer with Next Staff"};

}  // namespace

// --- General ---

void TStaffPropGeneralTab::CreateControls(QWidget& window) {
  auto* layout = new QVBoxLayout(&window);
  auto* form = new QFormLayout;
  AddPageRow(*this, window, *form, kNameId,
              "Staff &Name:", MakeStaffEdit(window, kStaffNameUnits));
  AddPageRow(*this, window, *form, kLabelId, "Staff &Label:", MakeStaffEdit(window, 32));
  AddPageRow(*this, window, *form, kAbbreviationId, "&Abbreviated:", MakeStaffEdit(window, 12));
  auto* group = new TKRVComboBox(&window, true, kStaffGroupUnits - 1);
  AddPageRow(*this, window, *form, kGroupId, "&Group:", group);
  auto* ending = new TKRVComboBox(&window, false, 0);
  // The item order is the ending bar value, because TransferData maps the combo index to the
  // staff's ending bar directly.
  ending->FillItems({"Section Close", "Master Repeat Close", "Single", "Double", "Open (hidden)"});
  AddPageRow(*this, window, *form, kEndingBarId, "&Ending Bar:", ending);
  layout->addLayout(form);
  layout->addStretch();
}

void TStaffPropGeneralTab::TransferData(TTransferDirection direction) {
  // Returns early when the page window has not been created, because there are no controls to
  // transfer.
  if (!HasWindow()) return;
  auto* name = qobject_cast<QLineEdit*>(Control(kNameId));
  auto* label = qobject_cast<QLineEdit*>(Control(kLabelId));
  auto* abbreviation = qobject_cast<QLineEdit*>(Control(kAbbreviationId));
  auto* group = dynamic_cast<TKRVComboBox*>(Control(kGroupId));
  auto* ending = dynamic_cast<TKRVComboBox*>(Control(kEndingBarId));
  if (direction == TTransferDirection::SetData) {
    name->setText(StaffText(staff.GetName()));
    label->setText(StaffText(staff.GetFullLabel()));
    abbreviation->setText(StaffText(staff.GetLabelAbbr()));
    // The combo is filled only while empty, so a second SetData pass adds no duplicates. It holds
    // each group from every staff once, keeping the first spelling when names differ only in case,
    // sorted without regard to case.
    if (group->count() == 0) {
      QStringList groups;
      for (int i = 0; i < score.GetStaffCount(); ++i) {
        const QString g = StaffText(score.GetStaff(i)->GetGroup());
        if (!groups.contains(g, Qt::CaseInsensitive)) groups.append(g);
      }
      groups.sort(Qt::CaseInsensitive);
      group->addItems(groups);
    }
    // The edit text is set after the list is filled, so the staff's own group shows even when no
    // item matches it.
    group->setEditText(StaffText(staff.GetGroup()));
    ending->setCurrentIndex(staff.GetEndingBar());
    return;
  }
  // The name is trimmed and cut before it is stored, the same way IsPageValid checked it. The
  // label and abbreviation are stored as typed.
  staff.SetName(CleanStaffName(name->text().toStdU16String()));
  staff.SetLabel(label->text().toStdU16String());
  staff.SetLabelAbbr(abbreviation->text().toStdU16String());
  staff.SetGroup(group->currentText().toStdU16String());
  staff.SetEndingBar(ending->currentIndex());
}

// The name is cleaned first, so u"  Flute " is checked as u"Flute". The staff's own index is
// skipped, so keeping its current name passes. If another staff is already named Flute, the result
// is kInUse. The comparison is exact, so "flute" would pass.
bool TStaffPropGeneralTab::IsPageValid() {
  if (!TKVTPropertyPage::CanClose()) return false;
  auto* name = qobject_cast<QLineEdit*>(Control(kNameId));
  // With no name control, the page was never opened, so there is nothing to refuse.
  if (!name) return true;
  const TStaffNameProblem problem =
      CheckStaffName(score, index, CleanStaffName(name->text().toStdU16String()));
  if (problem == TStaffNameProblem::kNone) return true;
  FormatMessageBox(GetOwnerWindow(), MB_OK, "Staff Name Problem", "%s", StaffNameMessage(problem));
  ShowSelf();
  name->setFocus();
  return false;
}

// --- Visual ---

bool TStaffPropVisualTab::DotOffered() const {
  // The dot option needs layering allowed in the score and also either an experimental score or
  // the experimentation flag.
  return score.GetAllowLayering() && (score.IsExperimental() || experimentation);
}

void TStaffPropVisualTab::CreateControls(QWidget& window) {
  auto* layout = new QVBoxLayout(&window);
  auto* form = new QFormLayout;
  AddPageRow(*this, window, *form, kUpperId,
              "&Upper Boundary:", new TEditNumber(&window, 1, 100, 1));
  AddPageRow(*this, window, *form, kLowerId,
              "&Lower Boundary:", new TEditNumber(&window, 1, 100, 1));
  AddPageRow(*this, window, *form, kLinesId, "Staff L&ines:", new TEditNumber(&window, 0, 32, 1));
  auto* colors = new TKVColorComboBox(&window);
  // The row index is the staff's colour value: row 0 is Default and rows 1 to 7 are the
  // highlights.
  colors->AddColor("Default", 0);
  for (int i = 1; i <= 7; ++i)
    colors->AddColor("Highlight " + std::to_string(i),
                     TStaffColorHandles::GetDefaultColor(kFirstHighlightColor + i - 1));
  AddPageRow(*this, window, *form, kColorId, "&Color:", colors);
  layout->addLayout(form);
  auto* box = new QGroupBox(QStringLiteral("System Connections to Next Staff"), &window);
  auto* boxLayout = new QVBoxLayout(box);
  for (int i = 0; i < 4; ++i) {
    auto* check = new QCheckBox(QString::fromUtf8(kConnectionTexts[i]), box);
    SetControlId(check, kBracketId + i);
    boxLayout->addWidget(check);
  }
  auto* dots = new QCheckBox(QStringLiteral("Multi-part Augmentation &Dot Placement"), box);
  SetControlId(dots, kDotPlacementId);
  boxLayout->addWidget(dots);
  layout->addWidget(box);
  layout->addStretch();
  // Only the layer checkbox, at index 3, is greyed out when the score disallows layering. Its
  // state is still read back in TransferData.
  if (!score.GetAllowLayering()) Control(kBracketId + 3)->setEnabled(false);
  // The dot checkbox is visible in experimental mode, but it can only be used when layering is
  // also allowed.
  dots->setEnabled(DotOffered());
  dots->setVisible(score.IsExperimental() || experimentation);
}

void TStaffPropVisualTab::TransferData(TTransferDirection direction) {
  if (!HasWindow()) return;
  auto* upper = dynamic_cast<TEditNumber*>(Control(kUpperId));
  auto* lower = dynamic_cast<TEditNumber*>(Control(kLowerId));
  auto* lines = dynamic_cast<TEditNumber*>(Control(kLinesId));
  auto* colors = dynamic_cast<TKRVComboBox*>(Control(kColorId));
  auto* dots = qobject_cast<QCheckBox*>(Control(kDotPlacementId));
  // The stored bits are read before the direction branch so that GetData can keep the stored dot
  // bit when the checkbox is not offered.
  const uint8_t bits = staff.GetConnectionBits();
  if (direction == TTransferDirection::SetData) {
    lines->SetValue(staff.GetLines());
    // The boundaries are shown as magnitudes. The top is stored negated, so a stored -4 shows as
    // 4, and entering 5 stores -5.
    upper->SetValue(std::abs(staff.GetBoundaryTop()));
    lower->SetValue(std::abs(staff.GetBoundaryBottom()));
    for (int i = 0; i < 4; ++i)
      qobject_cast<QCheckBox*>(Control(kBracketId + i))->setChecked((bits >> i) & 1);
    dots->setChecked((bits & 0x10) != 0);
    colors->setCurrentIndex(staff.GetColor());
    return;
  }
  staff.SetLines(lines->GetValue());
  staff.SetBoundaries(-upper->GetValue(), lower->GetValue());
  uint8_t shown = 0;
  for (int i = 0; i < 4; ++i)
    if (qobject_cast<QCheckBox*>(Control(kBracketId + i))->isChecked()) shown |= 1 << i;
  // The fourth argument is the visibility test, not DotOffered. For example, with stored 0x13,
  // boxes 0x04 and no experimental mode, the result is 0x14: the stored dot bit is kept and stored
  // bits above 0x10 are dropped.
  staff.SetConnectionBits(DialogConnectionBits(bits, shown, dots->isChecked(),
                                               score.IsExperimental() || experimentation));
  staff.SetColor(colors->currentIndex());
}

bool TStaffPropVisualTab::IsPageValid() {
  if (!TKVTPropertyPage::CanClose()) return false;
  auto* upper = dynamic_cast<TEditNumber*>(Control(kUpperId));
  auto* lower = dynamic_cast<TEditNumber*>(Control(kLowerId));
  auto* lines = dynamic_cast<TEditNumber*>(Control(kLinesId));
  if (!upper || !lower || !lines) return true;
  if (SizeFitsLines(upper->GetValue(), lower->GetValue(), lines->GetValue())) return true;
  FormatMessageBox(GetOwnerWindow(), MB_OK, "Problem",
                   "The staff vertical size cannot be less than the number of staff lines.");
  ShowSelf();
  upper->setFocus();
  return false;
}

// --- Midi ---

void TStaffPropMidiTab::CreateControls(QWidget& window) {
  auto* layout = new QVBoxLayout(&window);
  auto* form = new QFormLayout;
  auto* device = new TKRVComboBox(&window, false, 0);
  // Every slot keeps its row, so the row is the port even where a slot has no device.
  std::vector<std::string> rows = portSlots;
  // With three slot names, rows 4 to 16 read "4" to "16". The resize drops any names beyond 16.
  for (int i = int(rows.size()); i < kStaffPortSlots; ++i) rows.push_back(std::to_string(i + 1));
  rows.resize(kStaffPortSlots);
  device->FillItems(rows);
  AddPageRow(*this, window, *form, kDeviceId, "Play back &device:", device);
  AddPageRow(*this, window, *form, kChannelId, "&Channel:", new TEditNumber(&window, 1, 16, 1));
  auto* muted = new QCheckBox(QStringLiteral("&Muted"), &window);
  SetControlId(muted, kMutedId);
  form->addRow(muted);
  AddPageRow(*this, window, *form, kVolumeId,
              "Ch&annel Volume:", new TEditNumber(&window, -1, 127, 1));
  AddPageRow(*this, window, *form, kPanId, "St&ereo Pan:", new TEditNumber(&window, -1, 127, 1));
  layout->addLayout(form);
  layout->addStretch();
}

void TStaffPropMidiTab::TransferData(TTransferDirection direction) {
  if (!HasWindow()) return;
  auto* device = dynamic_cast<TKRVComboBox*>(Control(kDeviceId));
  auto* channel = dynamic_cast<TEditNumber*>(Control(kChannelId));
  auto* muted = qobject_cast<QCheckBox*>(Control(kMutedId));
  auto* volume = dynamic_cast<TEditNumber*>(Control(kVolumeId));
  auto* pan = dynamic_cast<TEditNumber*>(Control(kPanId));
  if (direction == TTransferDirection::SetData) {
    device->setCurrentIndex(staff.GetDevice());
    // The channel is stored 0-based and shown 1-based, so a stored 0 shows as 1. GetData subtracts
    // the 1 again.
    channel->SetValue(staff.GetChannel() + 1);
    muted->setChecked(staff.IsMuted());
    volume->SetValue(staff.GetVolume());
    pan->SetValue(staff.GetStereoPan());
    return;
  }
  staff.SetDevice(device->currentIndex());
  staff.SetChannel(channel->GetValue() - 1);
  staff.SetMuted(muted->isChecked());
  staff.SetVolume(volume->GetValue());
  staff.SetStereoPan(pan->GetValue());
}

// --- the dialog ---

TStaffPropertiesDlg::TStaffPropertiesDlg(QWidget* parent, const TMusicScore& score,
                                         TMusicStaff& staff, int index, bool experimentation,
                                         std::vector<std::string> portSlots,
                                         TInstrumentTreeStore* instrumentTrees)
    : TKVTPropertyDlg(parent, kDialogId, kAppTabStyle | ptsFocusPageFirst), staff(staff) {
  setWindowTitle(QStringLiteral("Staff Properties"));
  resize(kStaffPropWidth, kStaffPropHeight);
  struct TButton {
    const char* text;
    int id;
  };
  constexpr TButton kButtons[] = {{"OK", IDOK}, {"Cancel", IDCANCEL}};
  // With 460 as the width, OK sits at x 280 and Cancel at x 368, both 80 wide, with an 8-pixel
  // gap, at y 424.
  int x = kStaffPropWidth - 2 * 88 - 4;
  for (const TButton& b : kButtons) {
    auto* button = new QPushButton(QString::fromLatin1(b.text), this);
    button->setGeometry(x, kStaffPropHeight - 36, 80, 28);
    if (b.id == IDOK) button->setDefault(true);
    BindCommand(button, b.id);
    x += 88;
  }
  // The values are gathered from the staff's instrument before the pages are built, so the
  // instrument page starts from them.
  GatherInstrumentValues(instrument, staff.GetInstrument());
  // The pages are members, so they live as long as the dialog, while AddPage receives only raw
  // pointers. The AddPage order is the tab order.
  general = std::make_unique<TStaffPropGeneralTab>(this, score, staff, index);
  visual = std::make_unique<TStaffPropVisualTab>(this, score, staff, experimentation);
  midi = std::make_unique<TStaffPropMidiTab>(this, staff, std::move(portSlots));
  AddPage("General", general.get());
  AddPage("Visual", visual.get());
  AddPage("Midi", midi.get());
  instrumentPage = AddInstrumentPropPage(*this, instrument, instrumentTrees);
}

// The destructor is defined here because instrumentPage is a unique_ptr to a type that the header
// only declares.
TStaffPropertiesDlg::~TStaffPropertiesDlg() = default;

void TStaffPropertiesDlg::ApplyInstrument() {
  // Starting from the current definition keeps any fields that TInstrumentValues does not cover,
  // before the whole definition is written back.
  TInstrumentDef definition = staff.GetInstrument();
  ApplyInstrumentValues(instrument, definition);
  staff.GetInstrument() = definition;
}

bool RunStaffPropertiesDialog(QWidget* parent, const TMusicScore& score, TMusicStaff& staff,
                              int index, bool experimentation, std::vector<std::string> portSlots,
                              TInstrumentTreeStore* instrumentTrees) {
  TStaffPropertiesDlg dialog(parent, score, staff, index, experimentation, std::move(portSlots),
                             instrumentTrees);
  // Any result other than IDOK leaves the staff's instrument as it was.
  if (dialog.Execute() != IDOK) return false;
  dialog.ApplyInstrument();
  return true;
}

}  // namespace kvt
