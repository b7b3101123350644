// The options dialog offscreen: what OK hands back, what Cancel leaves, the pages that changed,
// the Midi page's refusal and its ports.

#include "app/dialogs/options/options_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "draw/staff_color_handles.h"
#include "tests/tools/recording_message_box.h"
#include "tests/tools/when_modal.h"
#include "tools/combo_box.h"
#include "tools/edit_number.h"
#include "tools/message_box_service.h"

namespace kvt {
namespace {

// The options as a settings read would hand them over. Tests also compare against a fresh call to
// prove that Cancel changed nothing.
TOptionValues DefaultOptionValues() {
  return {{"RtMouseSetsInsPt", 1},  {"SmartInsertionPt", 1},   {"SmartPropertiesInsert", 0},
          {"MidiInIgnoreTrans", 1}, {"AutoUpgradeCheck", 1},   {"ChasePlayingNotes", 1},
          {"UndoLevels", 16},       {"XAnchorSize", 0},        {"UserObjAnchorSize", 10},
          {"EditorTopMargin", 5},   {"EditorBtmMargin", 12},   {"SaveBackups", 1},
          {"AutoSaveMinutes", 15},  {"ExitWarnThreshold", 2},  {"SMFExportTrkSigs", 0},
          {"SMFExportHdrInfo", 1},  {"ExportToMidiFolder", 0}, {"UseImportWizOnOpen", 1},
          {"PlayDelay", 1},         {"PlayFromCaret", 1},      {"PlayLeadInMeasures", 1},
          {"MidiPortUsage", 2},     {"PlayAddedNotes", 1}};
}

// Two devices, the synthesizer in use; records closes and reopens.
class TFakeMidiPorts final : public TMidiPortChoices {
public:
  // "Synth" starts in use, so "Port A" is the only device the Midi page can offer as available.
  std::vector<std::string> OutputDevices() const override { return {"Synth", "Port A"}; }
  std::vector<std::string> UsedOutputs() const override { return used; }
  // Calls are appended in order, so one string comparison checks both which calls ran and their
  // order.
  void ClosePorts() override { calls += "close;"; }
  void ReopenPorts(const std::vector<std::string>& now) override {
    calls += "reopen;";
    // The new list replaces the used list, so tests can read back what the page handed over.
    used = now;
  }
  std::vector<std::string> InputDevices() const override { return {"In 1", "In 2"}; }
  TMidiInputChoice Input() const override { return input; }
  void SetInput(const TMidiInputChoice& choice) override {
    calls += "input;";
    input = choice;
  }
  std::string SoundFont() const override { return soundFont; }
  void SetSoundFont(const std::string& path) override {
    calls += "soundfont;";
    soundFont = path;
  }
  std::vector<std::string> used{"Synth"};
  std::string soundFont = "/old/piano.sf2";
  // The Record page's input combo is later expected at index 1, which is the position of "In 2" in
  // InputDevices.
  TMidiInputChoice input{"In 2", false, "", -1};
  std::string calls;
};

// Selects the page before fetching the control, so the control belongs to the page on show when
// the test drives it.
QWidget* PageControl(TOptionsDialog& dialog, int page, int32_t id) {
  dialog.SelectPage(page);
  return dialog.GetPage(page)->Control(id);
}

constexpr int kColorPage = 0;
constexpr int kEditorPage = 1;
constexpr int kFilePage = 2;
// Page indices follow the dialog's order; without a settings store the Import page is absent, so
// Midi and Record sit at 3 and 4.
constexpr int kMidiPage = 3;  // without a settings store there is no Import page
constexpr int kRecordPage = 4;

TEST(OptionsDialogTest, OkHandsBackTheChangedOptionsAndPages) {
  TOptionsRequest request;
  request.values = DefaultOptionValues();
  test::WhenModal<TOptionsDialog>([](TOptionsDialog& dialog) {
    // Control 108 on the Editor page shows UndoLevels; the hand-edit test reads 100 from it after
    // a stored 5000.
    static_cast<TEditNumber*>(PageControl(dialog, kEditorPage, 108))->SetValue(40);
    // Unchecking auto save stores 0.
    static_cast<QCheckBox*>(PageControl(dialog, kFilePage, 102))->setChecked(false);
    dialog.PressOk();
  });
  ASSERT_TRUE(RunOptionsDialog(nullptr, request));
  EXPECT_EQ(request.values["UndoLevels"], 40);
  EXPECT_EQ(request.values["AutoSaveMinutes"], 0);
  // Only pages whose values differ are flagged: Editor for undo levels and File for auto save.
  EXPECT_EQ(request.changedPages, kOptionsEditorPage | kOptionsFilePage);

  // Reopened: 15 minutes shown, disabled by the box.
  test::WhenModal<TOptionsDialog>([](TOptionsDialog& dialog) {
    // Control 103 is the minutes field. It shows 15 although 0 is stored, and is disabled while
    // the box is unchecked.
    auto* minutes = static_cast<TEditNumber*>(PageControl(dialog, kFilePage, 103));
    EXPECT_FALSE(static_cast<QCheckBox*>(dialog.GetPage(kFilePage)->Control(102))->isChecked());
    EXPECT_EQ(minutes->GetValue(), 15);
    EXPECT_FALSE(minutes->isEnabled());
    dialog.PressOk();
  });
  ASSERT_TRUE(RunOptionsDialog(nullptr, request));
  EXPECT_EQ(request.values["AutoSaveMinutes"], 0);
  // OK with nothing touched flags no page, even though the 15 shown differs from the stored 0.
  EXPECT_EQ(request.changedPages, 0u);
}

TEST(OptionsDialogTest, CancelLeavesTheOptions) {
  TOptionsRequest request;
  request.values = DefaultOptionValues();
  test::WhenModal<TOptionsDialog>([](TOptionsDialog& dialog) {
    static_cast<TEditNumber*>(PageControl(dialog, kEditorPage, 108))->SetValue(40);
    dialog.PressCancel();
  });
  // Cancel makes RunOptionsDialog return false and leaves `values` exactly as it was given.
  EXPECT_FALSE(RunOptionsDialog(nullptr, request));
  EXPECT_EQ(request.values, DefaultOptionValues());
}

TEST(OptionsDialogTest, HandEditedValuesNeitherBlockOkNorCountAsChanges) {
  TOptionsRequest request;
  request.values = DefaultOptionValues();
  request.values["UndoLevels"] = 5000;
  request.values["EditorTopMargin"] = -7;
  test::TRecordingMessageBoxService boxes;
  test::WhenModal<TOptionsDialog>([](TOptionsDialog& dialog) {
    // The stored 5000 is shown clamped to 100.
    EXPECT_EQ(static_cast<TEditNumber*>(PageControl(dialog, kEditorPage, 108))->GetValue(), 100);
    dialog.PressOk();
    // Still open would leave the run waiting; end it either way.
    if (dialog.isVisible()) dialog.PressCancel();
  });
  ASSERT_TRUE(RunOptionsDialog(nullptr, request));
  // No error box appears, and the clamped values do not count as changes.
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(request.changedPages, 0u);
}

// Soundfont files made here: a minimal one (a RIFF file of form "sfbk" holding an empty list)
// and three that are none.
class SoundFontChoiceTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so the pattern must be a writable array rather than a
    // string literal.
    char pattern[] = "/tmp/kvt_soundfont_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
  }
  // Removes the directory and every file written into it, so each test starts empty.
  void TearDown() override { std::filesystem::remove_all(root); }
  std::string Write(const char* name, const std::string& bytes) {
    const std::string path = root + "/" + name;
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // "RIFF", the size of what follows, "sfbk", then an empty "LIST" chunk.
  static std::string MinimalSoundFont() {
    // The length 24 is given explicitly because the bytes contain NULs, which would end a plain
    // C-string constructor. The 16 in the RIFF size counts what follows the size field: "sfbk",
    // "LIST", its size of 4, and "INFO".
    return std::string("RIFF\x10\0\0\0sfbkLIST\x04\0\0\0INFO", 24);
  }
  // Runs the dialog choosing `chosen` on the Midi page, then OK; the name the page showed.
  QString ChooseAndOk(TOptionsRequest& request, const std::string& chosen) {
    request.values = DefaultOptionValues();
    request.ports = &ports;
    // The chooser ignores its arguments and returns `chosen`, so no file dialog opens.
    request.chooseSoundFont = [chosen](QWidget*, const std::string&) { return chosen; };
    QString shown;
    test::WhenModal<TOptionsDialog>([&shown](TOptionsDialog& dialog) {
      auto* browse = static_cast<QPushButton*>(
          PageControl(dialog, kMidiPage, TMidiOptionsDlg::kSoundFontBrowseId));
      // Browse calls the chooser. The name is read before OK, because a refused file must leave
      // the earlier name on show.
      browse->click();
      shown = static_cast<QLineEdit*>(
                  dialog.GetPage(kMidiPage)->Control(TMidiOptionsDlg::kSoundFontNameId))
                  ->text();
      dialog.PressOk();
    });
    // OK succeeds even when the chosen file was refused; the refusal comes at Browse.
    EXPECT_TRUE(RunOptionsDialog(nullptr, request));
    return shown;
  }

  std::string root;
  TFakeMidiPorts ports;
  test::TRecordingMessageBoxService boxes;
};

TEST_F(SoundFontChoiceTest, AGoodFileIsShownAndStoredOnOk) {
  const std::string good = Write("Strings.sf2", MinimalSoundFont());
  TOptionsRequest request;
  EXPECT_EQ(ChooseAndOk(request, good), QStringLiteral("Strings.sf2"));
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(ports.soundFont, good);
  // The Midi bit is set because the soundfont changed; other bits are not checked here.
  EXPECT_NE(request.changedPages & kOptionsMidiPage, 0u);
}

TEST_F(SoundFontChoiceTest, AFileThatIsNoSoundFontIsRefusedWithItsReason) {
  const struct {
    const char* name;
    std::string bytes;  // empty: no file at all
    const char* reason;
  } cases[] = {
      {"notes.sf2", "these are words, not sounds", "is not a soundfont"},
      {"cut.sf2", MinimalSoundFont().substr(0, 20), "cut short"},
      {"tiny.sf3", "RIFF", "too short"},
      {"missing.sf2", "", "does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty byte string writes no file, so the path names a file that does not exist.
    const std::string path = std::string(c.bytes).empty() ? root + "/" + c.name
                                                          : Write(c.name, c.bytes);
    boxes.boxes.clear();
    TOptionsRequest request;
    // The page keeps showing the file name of the earlier soundfont.
    EXPECT_EQ(ChooseAndOk(request, path), QStringLiteral("piano.sf2")) << "the old one stays";
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("SoundFont"));
    EXPECT_TRUE(boxes.boxes[0].text.contains(QString::fromLatin1(c.reason)))
        << boxes.boxes[0].text.toStdString();
    EXPECT_EQ(ports.soundFont, "/old/piano.sf2");
    // SetSoundFont is never reached for a refused file.
    EXPECT_EQ(ports.calls.find("soundfont;"), std::string::npos);
  }
}

TEST(OptionsDialogTest, PlayingOnEntryWhilePlayingIsRefused) {
  TOptionsRequest request;
  request.values = DefaultOptionValues();
  test::TRecordingMessageBoxService boxes;
  bool stayedOpen = false;
  test::WhenModal<TOptionsDialog>([&stayedOpen](TOptionsDialog& dialog) {
    // Control 103 on the Midi page is the port-usage combo, indexed by usage value.
    static_cast<TKRVComboBox*>(PageControl(dialog, kMidiPage, 103))
        ->setCurrentIndex(kPortUsageWhilePlaying);
    // Control 104 is the box for playing notes as they are added; together with while-playing
    // usage it is the refused pair.
    static_cast<QCheckBox*>(dialog.GetPage(kMidiPage)->Control(104))->setChecked(true);
    // The first OK is refused with one box, and the dialog stays open.
    dialog.PressOk();
    stayedOpen = dialog.isVisible();
    // With the box cleared, the second OK closes the dialog and stores the while-playing usage
    // with PlayAddedNotes 0.
    static_cast<QCheckBox*>(dialog.GetPage(kMidiPage)->Control(104))->setChecked(false);
    dialog.PressOk();
  });
  ASSERT_TRUE(RunOptionsDialog(nullptr, request));
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Port Usage Conflict"));
  EXPECT_EQ(request.values["MidiPortUsage"], kPortUsageWhilePlaying);
  EXPECT_EQ(request.values["PlayAddedNotes"], 0);
}

TEST(OptionsDialogTest, MidiPageStoresThePlayChoiceAndReopensThePortsWithTheDevices) {
  TOptionsRequest request;
  request.values = DefaultOptionValues();
  TFakeMidiPorts ports;
  request.ports = &ports;
  test::WhenModal<TOptionsDialog>([](TOptionsDialog& dialog) {
    auto* available =
        static_cast<QListWidget*>(PageControl(dialog, kMidiPage, TMidiOptionsDlg::kAvailableId));
    auto* use =
        static_cast<QPushButton*>(dialog.GetPage(kMidiPage)->Control(TMidiOptionsDlg::kUseId));
    // Only "Port A" is listed, since "Synth" is already in use.
    ASSERT_EQ(available->count(), 1);
    // Use stays disabled until a row is selected.
    EXPECT_FALSE(use->isEnabled());
    available->setCurrentRow(0);
    EXPECT_TRUE(use->isEnabled());
    QTest::mouseClick(use, Qt::LeftButton);
    static_cast<TKRVComboBox*>(dialog.GetPage(kMidiPage)->Control(TMidiOptionsDlg::kPlayChoiceId))
        ->setCurrentIndex(4);  // from 2 measures back
    dialog.PressOk();
  });
  ASSERT_TRUE(RunOptionsDialog(nullptr, request));
  // The ports are closed before they are reopened, each once.
  EXPECT_EQ(ports.calls, "close;reopen;");
  // The added device is appended after the one already in use.
  EXPECT_EQ(ports.used, (std::vector<std::string>{"Synth", "Port A"}));
  EXPECT_EQ(request.values["PlayFromCaret"], 1);
  EXPECT_EQ(request.values["PlayLeadInMeasures"], 3);
  EXPECT_EQ(request.changedPages, kOptionsMidiPage);
}

TEST(OptionsDialogTest, NoDeviceAndNoChangeLeaveThePortsAlone) {
  TOptionsRequest request;
  request.values = DefaultOptionValues();
  TFakeMidiPorts ports;
  request.ports = &ports;
  test::WhenModal<TOptionsDialog>([](TOptionsDialog& dialog) {
    // The Midi page is only shown. With no device moved, OK must leave the ports alone.
    PageControl(dialog, kMidiPage, TMidiOptionsDlg::kAvailableId);
    dialog.PressOk();
  });
  ASSERT_TRUE(RunOptionsDialog(nullptr, request));
  EXPECT_EQ(ports.calls, "");

  // The null ports: empty lists, OK works.
  TOptionsRequest none;
  none.values = DefaultOptionValues();
  test::WhenModal<TOptionsDialog>([](TOptionsDialog& dialog) {
    auto* used =
        static_cast<QListWidget*>(PageControl(dialog, kMidiPage, TMidiOptionsDlg::kUsedId));
    EXPECT_EQ(used->count(), 0);
    dialog.PressOk();
  });
  EXPECT_TRUE(RunOptionsDialog(nullptr, none));
}

TEST(OptionsDialogTest, PageMaskDisablesPages) {
  TOptionsRequest request;
  request.values = DefaultOptionValues();
  // Every bit is set except Color and Editor, so only those two pages are disabled.
  request.pageMask = ~uint32_t{kOptionsColorPage | kOptionsEditorPage};
  test::WhenModal<TOptionsDialog>([](TOptionsDialog& dialog) {
    EXPECT_FALSE(dialog.GetPage(kColorPage)->IsPageEnabled(kColorPage));
    EXPECT_FALSE(dialog.GetPage(kEditorPage)->IsPageEnabled(kEditorPage));
    EXPECT_TRUE(dialog.GetPage(kFilePage)->IsPageEnabled(kFilePage));
    dialog.PressCancel();
  });
  RunOptionsDialog(nullptr, request);
}

TEST(OptionsDialogTest, ColorPageChangesTheTableAndRestoresDefaults) {
  TOptionsRequest request;
  request.values = DefaultOptionValues();
  // The table starts from the defaults, except row 5.
  for (int i = 0; i < kColorTableSize; ++i)
    request.colors[i] = TStaffColorHandles::GetDefaultColor(i);
  request.colors[5] = 0x123456;
  int asked = 0;
  // The chooser counts its calls and always answers green with true, as if the user had picked it.
  request.chooseColor = [&asked](QWidget*, uint32_t& color) {
    ++asked;
    color = 0x00FF00;
    return true;
  };
  test::WhenModal<TOptionsDialog>([](TOptionsDialog& dialog) {
    auto* list =
        static_cast<QListWidget*>(PageControl(dialog, kColorPage, TColorOptionsDlg::kListId));
    ASSERT_EQ(list->count(), kColorTableSize);
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("Editor Background"));
    // Defaults restores every row, including row 5, without calling the chooser.
    QTest::mouseClick(dialog.GetPage(kColorPage)->Control(TColorOptionsDlg::kDefaultsId),
                      Qt::LeftButton);
    list->setCurrentRow(2);
    // Change asks once, for the selected row 2.
    QTest::mouseClick(dialog.GetPage(kColorPage)->Control(TColorOptionsDlg::kChangeId),
                      Qt::LeftButton);
    dialog.PressOk();
  });
  ASSERT_TRUE(RunOptionsDialog(nullptr, request));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(request.colors[2], 0x00FF00u);
  EXPECT_EQ(request.colors[5], TStaffColorHandles::GetDefaultColor(5));
  // Only the Color page is flagged.
  EXPECT_EQ(request.changedPages, kOptionsColorPage);
}

TEST(OptionsDialogTest, RecordPageSetsTheInputEchoAndImport) {
  TOptionsRequest request;
  request.values = DefaultOptionValues();
  // The import action starts at 0, so a stored 2 shows the combo's choice was taken.
  request.values["RecImportAction"] = 0;
  TFakeMidiPorts ports;
  request.ports = &ports;
  test::WhenModal<TOptionsDialog>([](TOptionsDialog& dialog) {
    auto* input = static_cast<TKRVComboBox*>(
        PageControl(dialog, kRecordPage, TRecordOptionsDlg::kInputId));
    // Index 1 is "In 2", the fake's current input.
    EXPECT_EQ(input->currentIndex(), 1);
    TKVPropertyPage* page = dialog.GetPage(kRecordPage);
    static_cast<QCheckBox*>(page->Control(TRecordOptionsDlg::kEchoId))->setChecked(true);
    // Index 1 of the echo devices is "Port A", so the list follows OutputDevices.
    static_cast<TKRVComboBox*>(page->Control(TRecordOptionsDlg::kEchoDeviceId))->setCurrentIndex(1);
    static_cast<TKRVComboBox*>(page->Control(TRecordOptionsDlg::kEchoChannelId))
        ->setCurrentIndex(16);  // Channel 16
    // Control 109 is the import-action combo; index 2 is stored as RecImportAction 2.
    static_cast<TKRVComboBox*>(page->Control(109))->setCurrentIndex(2);  // Buffer only
    dialog.PressOk();
  });
  ASSERT_TRUE(RunOptionsDialog(nullptr, request));
  // Only SetInput runs; the output ports are neither closed nor reopened.
  EXPECT_EQ(ports.calls, "input;");
  EXPECT_EQ(ports.input, (TMidiInputChoice{"In 2", true, "Port A", 15}));
  EXPECT_EQ(request.values["RecImportAction"], 2);
  EXPECT_EQ(request.changedPages, kOptionsRecordPage);
}

}  // namespace
}  // namespace kvt
