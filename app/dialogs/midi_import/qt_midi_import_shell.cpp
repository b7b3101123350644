/*
 * Implements the MIDI import shell on Qt widgets under an owner window. The progress dialog is
 * created on the first ShowProgress, updated by later calls and closed by EndProgress or the
 * destructor. Questions and messages go through message boxes owned by the owner window. The
 * import wizard and instruction editing are handed to their dialog functions with the owner; the
 * wizard also receives this shell and the cursor service.
 */
#include "app/dialogs/midi_import/qt_midi_import_shell.h"

#include <QString>

#include "app/dialogs/midi_import/import_instruction_dialog.h"
#include "app/dialogs/midi_import/import_wizard.h"
#include "tools/format_message_box.h"
#include "tools/long_task_dialog.h"
#include "tools/message_box_service.h"

namespace kvt {

namespace {

// The progress bar of "Working" is drawn as segments: spacing 3, 85 % thick.
constexpr int kLedSpacing = 3;
constexpr int kLedThickness = 85;

}  // namespace

TQtMidiImportShell::TQtMidiImportShell(QWidget* owner, ICursorService& cursor)
    : owner(owner), cursor(cursor) {}

TQtMidiImportShell::~TQtMidiImportShell() { EndProgress(); }

void TQtMidiImportShell::EndProgress() {
  // Closing before reset takes the dialog off screen; the destructor relies on this too.
  if (progress) progress->Close();
  progress.reset();
}

TLongTaskDlg* TQtMidiImportShell::ProgressDialog() const { return progress.get(); }

void TQtMidiImportShell::ShowStatus(const std::string& text) {
  if (status) status(text);
}

void TQtMidiImportShell::ShowProgress(const std::string& statusText, int step, int range) {
  if (!progress) {
    // Only the first call creates and shows the dialog; later calls only update its status, range
    // and step.
    progress = std::make_unique<TLongTaskDlg>(owner.data(), kImportProgressDlgId, 1, 1);
    progress->SetProgressLed(kLedSpacing, kLedThickness);
    progress->show();
  }
  progress->SetStatus(statusText.c_str());
  // The range is set before the step so the step is shown against the new range.
  progress->SetProgressRange(range);
  progress->SetProgress(step);
}

bool TQtMidiImportShell::AskYesNo(const std::string& text, const std::string& caption,
                                  TQuestionIcon icon) {
  // Any icon other than kQuestion shows the information icon.
  const unsigned iconFlag = icon == TQuestionIcon::kQuestion ? MB_ICONQUESTION : MB_ICONINFORMATION;
  return ShowOwnedMessageBox(owner.data(), MB_YESNO | iconFlag, QString::fromStdString(caption),
                             QString::fromStdString(text)) == IDYES;
}

void TQtMidiImportShell::ShowMessage(const std::string& text) {
  ShowOwnedMessageBox(owner.data(), MB_OK | MB_ICONINFORMATION, QStringLiteral("Program Message"),
                      QString::fromStdString(text));
}

bool TQtMidiImportShell::RunImportWizard(TKVTImportData& data) {
  return kvt::RunImportWizard(owner.data(), data, filePath, *this, cursor);
}

bool TQtMidiImportShell::EditImportInstruction(TSMFImportInstructions& instruction,
                                               int highestTrack, bool recordingFlag) {
  return kvt::EditImportInstruction(owner.data(), instruction, highestTrack, recordingFlag);
}

TAlertLog& TQtMidiImportShell::Alerts() {
  // Without a log of its own, the shell uses the alert log of the shell that ImportShellOr returns
  // for null.
  return alerts ? *alerts : ImportShellOr(nullptr).Alerts();
}

}  // namespace kvt
