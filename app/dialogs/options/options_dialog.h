#pragma once
// The program options dialog ("Options", 569): the pages Color, Editor, File, Import, Midi, Record and Folders, each
// enabled by its bit of the page mask. The dialog edits a copy of the options by settings key;
// RunOptionsDialog hands back the changed copy only on OK, with the pages whose options changed,
// so the caller stores and announces only what changed. The Midi page closes the MIDI ports
// while it applies a new device choice and reopens them with it.
//
// Errors: "Play notes on entry" with the port usage "While Playing" is refused ("Port Usage
// Conflict") and keeps the Midi page open; number fields refuse values out of range.

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/base/app_property_dialog.h"
#include "app/dialogs/options/color_options_page.h"
#include "app/dialogs/options/folders_options_page.h"
#include "app/dialogs/options/midi_port_choices.h"
#include "app/dialogs/options/option_table_page.h"
#include "app/dialogs/options/record_options_page.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kvt {

class TImportOptionsDlg;
class TSysInfo;

// Page mask bits.
enum TOptionsPageBit : uint32_t {
  kOptionsColorPage = 1u << 0,
  kOptionsEditorPage = 1u << 1,
  kOptionsFilePage = 1u << 2,
  kOptionsImportPage = 1u << 3,
  kOptionsMidiPage = 1u << 4,
  kOptionsRecordPage = 1u << 5,
  kOptionsFoldersPage = 1u << 6,
};

inline constexpr int32_t kOptionsDialogId = 569;

// Asks for a soundfont file, starting at `current`; the chosen path, or empty when cancelled.
using TSoundFontChooser = std::function<std::string(QWidget* parent, const std::string& current)>;
// The program's open dialog over .sf2 and .sf3 files.
std::string ChooseSoundFontFile(QWidget* parent, const std::string& current);

// The Midi page (565): its table rows, "Play:", the two device lists and the synthesizer's
// soundfont: the chosen file's name (the system's default named when none is chosen) and
// "Browse...", which refuses a file that is no soundfont with the reason and keeps the one
// there was. A new soundfont is stored on OK.
class TMidiOptionsDlg : public TOptionTablePage {
public:
  static constexpr int32_t kPageId = 565;
  static constexpr int32_t kSoundFontNameId = 130;
  static constexpr int32_t kSoundFontBrowseId = 131;
  static constexpr int32_t kPlayChoiceId = 102;
  static constexpr int32_t kAvailableId = 110;
  static constexpr int32_t kUsedId = 111;
  static constexpr int32_t kUseId = 120;
  static constexpr int32_t kUnuseId = 121;

  TMidiOptionsDlg(TKVPropertyDialog* dialog, TOptionValues& values, TMidiPortChoices& ports,
                  TSoundFontChooser chooseSoundFont = ChooseSoundFontFile);

  void TransferData(TTransferDirection direction) override;
  // Refuses "Play notes on entry" with "While Playing".
  bool IsPageValid() override;
  // Takes the controls; a changed device choice closes the ports and reopens them with it.
  bool ApplyPage() override;
  bool PortsChanged() const { return portsChanged || soundFontChanged; }
  // Browse: asks for a soundfont and takes it when it is one (else says why).
  void BrowseSoundFont();

protected:
  void AddMoreControls(QWidget& window, QVBoxLayout& layout) override;

private:
  void Move(QListWidget* from, QListWidget* to);
  void UpdateButtons();
  bool Conflicts() const;
  void ShowSoundFont();

  TMidiPortChoices& ports;
  std::vector<std::string> used;
  std::vector<std::string> applied;  // the devices the ports were opened with
  bool portsChanged = false;
  TSoundFontChooser chooseSoundFont;
  std::string soundFont;  // the choice on the page; stored on OK
  bool soundFontChanged = false;
  QPointer<QLineEdit> soundFontName;
  QPointer<QListWidget> available;
  QPointer<QListWidget> chosen;
  QPointer<QPushButton> useButton;
  QPointer<QPushButton> unuseButton;
};

// What the options dialog works on.
struct TOptionsRequest {
  TOptionValues values;               // in: the options now; out: after OK
  uint32_t pageMask = ~0u;            // TOptionsPageBit
  int32_t startPageId = 0;            // the page shown first (its resource id); 0: the last one
  TSysInfo* settings = nullptr;       // the Import page's store (no Import page without)
  TMidiPortChoices* ports = nullptr;  // null: no device
  TSoundFontChooser chooseSoundFont = ChooseSoundFontFile;
  bool experimental = false;          // shown (inverse) on the File page, not editable
  TColorTable colors{};               // in/out: the colour table (Color page)
  TColorChooser chooseColor = ChooseSystemColor;
  std::vector<std::string> folders;               // one per folder kind (Folders page)
  TFoldersOptionsDlg::TFolderStore storeFolder;  // stores a changed folder at once
  // Out: which pages changed options on OK (TOptionsPageBit).
  uint32_t changedPages = 0;
};

class TOptionsDialog : public TKVTPropertyDlg {
public:
  static constexpr int32_t kEditorPageId = 563;
  static constexpr int32_t kFilePageId = 564;

  TOptionsDialog(QWidget* parent, TOptionsRequest& request);
  ~TOptionsDialog() override;

  // The changed pages after OK.
  uint32_t ChangedPages() const;

protected:
  // Opens on the request's start page when it names one.
  void SetupWindow() override;

private:
  TOptionsRequest& request;
  TNullMidiPortChoices noPorts;
  std::unique_ptr<TColorOptionsDlg> color;
  std::unique_ptr<TOptionTablePage> editor;
  std::unique_ptr<TOptionTablePage> file;
  std::unique_ptr<TImportOptionsDlg> import;
  std::unique_ptr<TMidiOptionsDlg> midi;
  std::unique_ptr<TRecordOptionsDlg> record;
  std::unique_ptr<TFoldersOptionsDlg> folders;
};

// Runs the dialog modally over parent; true on OK, request.values then holding the options.
bool RunOptionsDialog(QWidget* parent, TOptionsRequest& request);

}  // namespace kvt
