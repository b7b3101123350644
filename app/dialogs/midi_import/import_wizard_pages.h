#pragma once
// The plain pages of the MIDI import wizard: "Intro" (576, the file name), "Step 1" (577, the
// default import options), "Step 2" (578, the scan options) and "Finish" (580, text only).
// Steps 1 and 2 edit the import data's options: the wizard applies a page whenever it leaves
// it (so Step 3 sees the current values) and on Finish. They never store the options in the
// settings.

#include <QVBoxLayout>
#include <cstdint>
#include <string>

#include "app/dialogs/midi_import/import_option_controls.h"
#include "tools/wizard_dialog.h"

namespace kvt {

struct TImportOptions;

class TImportIntroPage : public TWizardPage {
public:
  static constexpr int32_t kFileNameId = 101;

  TImportIntroPage(TWizardDialog* dialog, std::string path);

protected:
  void CreateControls(QWidget& window) override;

private:
  std::string path;
};

class TImportDefaultsPage : public TWizardPage {
public:
  static constexpr int32_t kPedalMarksId = 102;  // the four notate options: 102 to 105
  static constexpr int32_t kNoteResolutionId = 107;
  static constexpr int32_t kRestResolutionId = 108;

  TImportDefaultsPage(TWizardDialog* dialog, TImportOptions& options);
  void TransferData(TTransferDirection direction) override;

protected:
  void CreateControls(QWidget& window) override;

private:
  TImportOptions& options;
  TImportOptionControls controls;
};

class TImportScanPage : public TWizardPage {
public:
  static constexpr int32_t kExtractChannelsId = 101;
  static constexpr int32_t kMaxChordSizeId = 102;

  TImportScanPage(TWizardDialog* dialog, TImportOptions& options);
  void TransferData(TTransferDirection direction) override;

protected:
  void CreateControls(QWidget& window) override;

private:
  TImportOptions& options;
  TImportOptionControls controls;
};

class TImportFinishPage : public TWizardPage {
public:
  using TWizardPage::TWizardPage;

protected:
  void CreateControls(QWidget& window) override;
};

// A page's layout with its bold heading at the top; a wrapped text below the last row.
QVBoxLayout& StartImportPage(QWidget& window, const char* heading);
void AddImportPageText(QWidget& window, QVBoxLayout& layout, const char* text);

}  // namespace kvt
