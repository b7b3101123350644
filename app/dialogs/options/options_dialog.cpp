/*
 * Assembles the Options dialog from its pages and implements the Midi page's extra controls. The
 * dialog builds each page over the request's copy of the options, enables it by its page-mask bit,
 * and after OK collects which pages changed. The Midi page keeps its device list and soundfont in
 * its own members: TransferData fills the lists from used and reads them back into used. ApplyPage
 * compares used with applied, and the page's soundfont with the ports' one, to decide whether to
 * reopen the ports or set the soundfont.
 */
#include "app/dialogs/options/options_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/dialogs/base/file_dialogs.h"
#include "app/dialogs/midi_import/import_options_page.h"
#include "midi/devices/sound_font_file.h"
#include "tools/combo_box.h"
#include "tools/format_message_box.h"
#include "tools/message_box_service.h"
#include "utils/path_utils.h"

namespace kvt {

namespace {

constexpr int kOptionsDlgWidth = 460;
constexpr int kOptionsDlgHeight = 440;

// Indexed by ShowPlayChoice's result, so the order and count must match kPlayChoiceCount.
constexpr const char* kPlayChoices[kPlayChoiceCount] = {
    "from beginning",      "from insertion point", "from current measure",
    "from 1 measure back", "from 2 measures back", "from 3 measures back"};

// The experimental-features flag, shown inverted and never editable.
class TFileOptionsDlg final : public TOptionTablePage {
public:
  // The id of the read-only box added below the File table; nothing reads it back, so the flag is
  // never stored.
  static constexpr int32_t kRestrictId = 104;
  TFileOptionsDlg(TKVPropertyDialog* dialog, TOptionValues& values, bool experimental)
      : TOptionTablePage(dialog, TOptionsDialog::kFilePageId, FileOptionFields(), values),
        experimental(experimental) {}

protected:
  void AddMoreControls(QWidget& window, QVBoxLayout& layout) override {
    auto* box = new QCheckBox(QStringLiteral("Restrict E&xperimental Features"), &window);
    box->setChecked(!experimental);
    box->setEnabled(false);
    SetControlId(box, kRestrictId);
    layout.addWidget(box);
  }

private:
  bool experimental;
};

}  // namespace

// Starts in the folder of the current file, or of the installed system soundfont when none is set.
// The folder is the path with its file-name part cut off. A cancelled dialog gives an empty
// string, which BrowseSoundFont takes as no choice.
std::string ChooseSoundFontFile(QWidget* parent, const std::string& current) {
  TOpenSaveData data;
  data.title = "SoundFont";
  data.filter = "SoundFont Files|*.sf2;*.sf3|";
  data.defaultExtension = "sf2";
  const std::string start = current.empty() ? InstalledSystemSoundFont() : current;
  if (!start.empty()) {
    data.initialFolder = start.substr(0, start.size() - GetFileNamePart(start).size());
    data.fileName = start;
  }
  if (!RunFileOpenDialog(parent, data)) return {};
  return data.fileName;
}

// applied starts equal to used, and this relies on used being declared before applied. soundFont
// starts as the ports' current one, so ApplyPage acts only on real changes.
TMidiOptionsDlg::TMidiOptionsDlg(TKVPropertyDialog* dialog, TOptionValues& values,
                                 TMidiPortChoices& ports, TSoundFontChooser chooseSoundFont)
    : TOptionTablePage(dialog, kPageId, MidiOptionFields(), values),
      ports(ports),
      used(ports.UsedOutputs()),
      applied(used),
      chooseSoundFont(std::move(chooseSoundFont)),
      soundFont(ports.SoundFont()) {}

void TMidiOptionsDlg::AddMoreControls(QWidget& window, QVBoxLayout& layout) {
  auto* play = new TKRVComboBox(&window, false, 0);
  play->FillItems({std::begin(kPlayChoices), std::end(kPlayChoices)});
  SetControlId(play, kPlayChoiceId);
  auto* form = new QFormLayout;
  auto* playLabel = new QLabel(QStringLiteral("&Play:"), &window);
  playLabel->setBuddy(play);
  play->raise();
  form->addRow(playLabel, play);
  layout.addLayout(form);

  // The lists and buttons are held in QPointer members, so Move and UpdateButtons can test them
  // for null after the widgets are destroyed.
  available = new QListWidget(&window);
  chosen = new QListWidget(&window);
  useButton = new QPushButton(QStringLiteral("--->&>"), &window);
  unuseButton = new QPushButton(QStringLiteral("&<<---"), &window);
  SetControlId(available, kAvailableId);
  SetControlId(chosen, kUsedId);
  SetControlId(useButton, kUseId);
  SetControlId(unuseButton, kUnuseId);
  auto* grid = new QGridLayout;
  auto* availableLabel = new QLabel(QStringLiteral("&Available play devices:"), &window);
  availableLabel->setBuddy(available);
  auto* usedLabel = new QLabel(QStringLiteral("&Devices used by play back:"), &window);
  usedLabel->setBuddy(chosen);
  // Tab visits the buttons, then each list in the order of the labels.
  for (QWidget* w : {static_cast<QWidget*>(availableLabel), static_cast<QWidget*>(available.data()),
                     static_cast<QWidget*>(usedLabel), static_cast<QWidget*>(chosen.data())})
    w->raise();
  auto* buttons = new QVBoxLayout;
  buttons->addStretch();
  buttons->addWidget(useButton);
  buttons->addWidget(unuseButton);
  buttons->addStretch();
  grid->addWidget(availableLabel, 0, 0);
  grid->addWidget(usedLabel, 0, 2);
  grid->addWidget(available, 1, 0);
  grid->addLayout(buttons, 1, 1);
  grid->addWidget(chosen, 1, 2);
  layout.addLayout(grid);

  auto* soundFontRow = new QHBoxLayout;
  soundFontName = new QLineEdit(&window);
  soundFontName->setReadOnly(true);
  SetControlId(soundFontName, kSoundFontNameId);
  auto* soundFontLabel = new QLabel(QStringLiteral("Synthesizer &SoundFont:"), &window);
  soundFontLabel->setBuddy(soundFontName);
  auto* browse = new QPushButton(QStringLiteral("&Browse..."), &window);
  SetControlId(browse, kSoundFontBrowseId);
  soundFontRow->addWidget(soundFontLabel);
  soundFontRow->addWidget(soundFontName, 1);
  soundFontRow->addWidget(browse);
  layout.addLayout(soundFontRow);
  // Each lambda captures this and uses the window as its context object, so the connection ends
  // when the window is destroyed.
  QObject::connect(browse, &QPushButton::clicked, &window, [this] { BrowseSoundFont(); });

  QObject::connect(useButton, &QPushButton::clicked, &window, [this] { Move(available, chosen); });
  QObject::connect(unuseButton, &QPushButton::clicked, &window,
                   [this] { Move(chosen, available); });
  QObject::connect(available, &QListWidget::itemDoubleClicked, &window,
                   [this] { Move(available, chosen); });
  QObject::connect(chosen, &QListWidget::itemDoubleClicked, &window,
                   [this] { Move(chosen, available); });
  QObject::connect(available, &QListWidget::itemSelectionChanged, &window,
                   [this] { UpdateButtons(); });
  QObject::connect(chosen, &QListWidget::itemSelectionChanged, &window,
                   [this] { UpdateButtons(); });
}

// Acts only when the list has both a current row and a selection. The item is appended to the end
// of the target list, and clearing the selection then disables the matching button.
void TMidiOptionsDlg::Move(QListWidget* from, QListWidget* to) {
  if (!from || !to || from->currentRow() < 0 || from->selectedItems().isEmpty()) return;
  QListWidgetItem* item = from->takeItem(from->currentRow());
  to->addItem(item);
  from->clearSelection();
  UpdateButtons();
}

void TMidiOptionsDlg::UpdateButtons() {
  if (useButton) useButton->setEnabled(available && !available->selectedItems().isEmpty());
  if (unuseButton) unuseButton->setEnabled(chosen && !chosen->selectedItems().isEmpty());
}

// A chosen file shows its name, with the full path as tooltip. With no choice on the page, the
// field names the system default, or "None installed" with an empty tooltip when there is none.
void TMidiOptionsDlg::ShowSoundFont() {
  if (!soundFontName) return;
  if (!soundFont.empty()) {
    soundFontName->setText(QString::fromStdString(std::string(GetFileNamePart(soundFont))));
    soundFontName->setToolTip(QString::fromStdString(soundFont));
    return;
  }
  const std::string system = InstalledSystemSoundFont();
  soundFontName->setText(system.empty() ? QStringLiteral("None installed")
                                        : QStringLiteral("Default (%1)").arg(QString::fromStdString(
                                              std::string(GetFileNamePart(system)))));
  soundFontName->setToolTip(QString::fromStdString(system));
}

void TMidiOptionsDlg::BrowseSoundFont() {
  // A null chooser counts as a cancel.
  const std::string path = chooseSoundFont ? chooseSoundFont(GetOwnerWindow(), soundFont) : "";
  if (path.empty()) return;
  std::string reason;
  // A failing check leaves soundFont as it was, so ApplyPage sees no change.
  if (!CheckSoundFontFile(path, reason)) {
    FormatMessageBox(GetOwnerWindow(), MB_OK | MB_ICONEXCLAMATION, "SoundFont",
                     "File: %s\n\n%s\n\nThe synthesizer keeps the soundfont it has.",
                     path.c_str(), reason.c_str());
    return;
  }
  soundFont = path;
  ShowSoundFont();
}

void TMidiOptionsDlg::TransferData(TTransferDirection direction) {
  // The base moves the table rows first, including Port Usage and Play notes on entry.
  TOptionTablePage::TransferData(direction);
  if (!HasWindow()) return;
  auto* play = dynamic_cast<TKRVComboBox*>(Control(kPlayChoiceId));
  if (direction == TTransferDirection::SetData) {
    ShowSoundFont();
    if (play)
      play->setCurrentIndex(ShowPlayChoice(OptionValue(values, "PlayFromCaret"),
                                           OptionValue(values, "PlayLeadInMeasures")));
    // Each SetData rebuilds both lists from used: chosen in used's order, and available with every
    // output device not already in used.
    available->clear();
    chosen->clear();
    for (const std::string& name : used) chosen->addItem(QString::fromStdString(name));
    for (const std::string& name : ports.OutputDevices())
      if (std::find(used.begin(), used.end(), name) == used.end())
        available->addItem(QString::fromStdString(name));
    UpdateButtons();
    return;
  }
  if (play) {
    const int before = ShowPlayChoice(OptionValue(values, "PlayFromCaret"),
                                      OptionValue(values, "PlayLeadInMeasures"));
    // Compared with what the stored keys show, so an untouched list stores nothing even when
    // PlayLeadInMeasures was out of range.
    if (play->currentIndex() != before) {
      StorePlayChoice(play->currentIndex(), values);
      changed = true;
    }
  }
  // Only used is updated here; the ports change in ApplyPage.
  std::vector<std::string> now;
  for (int i = 0; i < chosen->count(); ++i) now.push_back(chosen->item(i)->text().toStdString());
  used = std::move(now);
}

// Reads the live controls rather than the options, and depends on Port Usage and Play notes on
// entry being the second and third Midi rows.
bool TMidiOptionsDlg::Conflicts() const {
  if (!HasWindow()) return false;
  auto* usage = dynamic_cast<TKRVComboBox*>(Control(MidiOptionFields()[1].controlId));
  auto* onEntry = qobject_cast<QCheckBox*>(Control(MidiOptionFields()[2].controlId));
  return usage && onEntry && PortUsageConflicts(usage->currentIndex(), onEntry->isChecked());
}

bool TMidiOptionsDlg::IsPageValid() {
  if (!Conflicts()) return true;
  FormatMessageBox(GetOwnerWindow(), MB_OK | MB_ICONEXCLAMATION, "Port Usage Conflict",
                   "Play notes on entry cannot be enabled when port usage is set to While "
                   "Playing");
  return false;
}

bool TMidiOptionsDlg::ApplyPage() {
  TOptionTablePage::ApplyPage();
  // OK applies every page before it asks whether they are valid: a refused page opens nothing.
  if (Conflicts()) return true;
  // The soundfont is set only when the page's choice differs from the ports' current one, and
  // soundFontChanged then makes PortsChanged report true.
  if (soundFont != ports.SoundFont()) {
    ports.SetSoundFont(soundFont);
    soundFontChanged = true;
  }
  if (used == applied) return true;
  // The ports are closed before they reopen with the new list. applied then records that list, so
  // a further apply with the same lists returns early.
  ports.ClosePorts();
  ports.ReopenPorts(used);
  applied = used;
  portsChanged = true;
  return true;
}

TOptionsDialog::TOptionsDialog(QWidget* parent, TOptionsRequest& request)
    : TKVTPropertyDlg(parent, kOptionsDialogId, kAppTabStyle), request(request) {
  setWindowTitle(QStringLiteral("Options"));
  resize(kOptionsDlgWidth, kOptionsDlgHeight);
  struct TButton {
    const char* text;
    int id;
  };
  constexpr TButton kButtons[] = {{"OK", IDOK}, {"Cancel", IDCANCEL}};
  // The two 80-wide buttons sit at a pitch of 88: x starts at 460 - 176 - 4 = 280, which puts OK
  // at 280 and Cancel at 368, ending at 448.
  int x = kOptionsDlgWidth - 2 * 88 - 4;
  for (const TButton& b : kButtons) {
    auto* button = new QPushButton(QString::fromLatin1(b.text), this);
    button->setGeometry(x, kOptionsDlgHeight - 36, 80, 28);
    if (b.id == IDOK) button->setDefault(true);
    BindCommand(button, b.id);
    x += 88;
  }
  TOptionValues& values = request.values;
  const uint32_t mask = request.pageMask;
  // Pages are added in tab order. Import is added only when the request has a settings store.
  color = std::make_unique<TColorOptionsDlg>(this, request.colors, request.chooseColor);
  AddPage("Color", color.get(), (mask & kOptionsColorPage) != 0);
  editor = std::make_unique<TOptionTablePage>(this, kEditorPageId, EditorOptionFields(), values);
  AddPage("Editor", editor.get(), (mask & kOptionsEditorPage) != 0);
  file = std::make_unique<TFileOptionsDlg>(this, values, request.experimental);
  AddPage("File", file.get(), (mask & kOptionsFilePage) != 0);
  if (request.settings) {
    import = CreateImportOptionsPage(this, *request.settings);
    AddPage("Import", import.get(), (mask & kOptionsImportPage) != 0);
  }
  // With no ports in the request, Midi and Record use noPorts, a member declared before the pages,
  // so it is destroyed after them.
  midi = std::make_unique<TMidiOptionsDlg>(this, values, request.ports ? *request.ports : noPorts,
                                           request.chooseSoundFont);
  AddPage("Midi", midi.get(), (mask & kOptionsMidiPage) != 0);
  record = std::make_unique<TRecordOptionsDlg>(this, values,
                                               request.ports ? *request.ports : noPorts);
  AddPage("Record", record.get(), (mask & kOptionsRecordPage) != 0);
  folders = std::make_unique<TFoldersOptionsDlg>(this, request.folders, request.storeFolder);
  AddPage("Folders", folders.get(), (mask & kOptionsFoldersPage) != 0);
}

TOptionsDialog::~TOptionsDialog() = default;

void TOptionsDialog::SetupWindow() {
  TKVTPropertyDlg::SetupWindow();
  // A start id of 0 leaves the page choice to the base dialog.
  if (request.startPageId != 0) SelectPageById(request.startPageId);
}

// Midi also counts when only its ports or soundfont changed, and Record when only its input
// changed. Import and Folders never add a bit here.
uint32_t TOptionsDialog::ChangedPages() const {
  uint32_t pages = 0;
  if (color->IsChanged()) pages |= kOptionsColorPage;
  if (editor->IsChanged()) pages |= kOptionsEditorPage;
  if (file->IsChanged()) pages |= kOptionsFilePage;
  if (midi->IsChanged() || midi->PortsChanged()) pages |= kOptionsMidiPage;
  if (record->IsChanged() || record->InputChanged()) pages |= kOptionsRecordPage;
  return pages;
}

bool RunOptionsDialog(QWidget* parent, TOptionsRequest& request) {
  // The dialog edits a copy, and the request, changedPages included, is overwritten only on OK, so
  // a cancel leaves the caller's values untouched.
  TOptionsRequest copy = request;
  TOptionsDialog dialog(parent, copy);
  if (dialog.Execute() != IDOK) return false;
  copy.changedPages = dialog.ChangedPages();
  request = copy;
  return true;
}

}  // namespace kvt
