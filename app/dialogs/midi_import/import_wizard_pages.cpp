/*
 * Lays out the wizard's plain pages. Each page starts with StartImportPage's bold heading, adds
 * its text or controls, and ends with a stretch that keeps them at the top. Steps 1 and 2 refer to
 * the same import options, but each makes and moves only its own control group through
 * TImportOptionControls. As a result, Step 1 reads only the notate fields and Step 2 only the scan
 * fields, before Read's clamp.
 */
#include "app/dialogs/midi_import/import_wizard_pages.h"

#include <QFontMetrics>
#include <QLabel>

#include "midi/import/import_data.h"

namespace kvt {

namespace {

// The width a page's texts are made for (the wizard's page area less its margins).
constexpr int kPageTextWidth = 416;

}  // namespace

QVBoxLayout& StartImportPage(QWidget& window, const char* heading) {
  // The layout is set on the window, which owns it and the heading label; the caller adds its rows
  // through the returned reference.
  auto* layout = new QVBoxLayout(&window);
  auto* label = new QLabel(QString::fromUtf8(heading), &window);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  layout->addWidget(label);
  return *layout;
}

void AddImportPageText(QWidget& window, QVBoxLayout& layout, const char* text) {
  auto* label = new QLabel(QString::fromUtf8(text), &window);
  // Word wrap lets a long text break into several lines instead of widening the page.
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout.addWidget(label);
}

TImportIntroPage::TImportIntroPage(TWizardDialog* dialog, std::string path)
    : TWizardPage(dialog), path(std::move(path)) {}

void TImportIntroPage::CreateControls(QWidget& window) {
  TWizardPage::CreateControls(window);
  QVBoxLayout& layout = StartImportPage(window, "Welcome to the MIDI file import wizard!");
  AddImportPageText(window, layout,
                    "This wizard reviews the import options and the list of import "
                    "instructions before the file is converted into a new score.");
  auto* name = new QLabel(&window);
  SetControlId(name, kFileNameId);
  // A long path is shortened in its middle, so the file name stays in view.
  name->setText(QFontMetrics(name->font())
                    .elidedText(QString::fromStdString(path), Qt::ElideMiddle, kPageTextWidth));
  // The tooltip holds the whole path where the label may show it shortened.
  name->setToolTip(QString::fromStdString(path));
  layout.addWidget(name);
  layout.addStretch();
}

TImportDefaultsPage::TImportDefaultsPage(TWizardDialog* dialog, TImportOptions& options)
    : TWizardPage(dialog), options(options) {}

void TImportDefaultsPage::CreateControls(QWidget& window) {
  TWizardPage::CreateControls(window);
  QVBoxLayout& layout = StartImportPage(window, "Step 1: Define the default import options");
  controls.AddNotateControls(*this, window, layout, kPedalMarksId, kNoteResolutionId,
                             kRestResolutionId);
  layout.addStretch();
}

void TImportDefaultsPage::TransferData(TTransferDirection direction) {
  // Without a window no controls exist, and the shared options stay untouched.
  if (!HasWindow()) return;
  if (direction == TTransferDirection::SetData)
    controls.Show(options);
  else
    controls.Read(options);
}

TImportScanPage::TImportScanPage(TWizardDialog* dialog, TImportOptions& options)
    : TWizardPage(dialog), options(options) {}

void TImportScanPage::CreateControls(QWidget& window) {
  TWizardPage::CreateControls(window);
  QVBoxLayout& layout = StartImportPage(window, "Step 2: Scan the MIDI performance");
  controls.AddScanControls(*this, window, layout, "Map each MIDI channel to a new staff",
                           kExtractChannelsId, kMaxChordSizeId);
  layout.addStretch();
}

void TImportScanPage::TransferData(TTransferDirection direction) {
  if (!HasWindow()) return;
  if (direction == TTransferDirection::SetData)
    controls.Show(options);
  else
    controls.Read(options);
}

// The Finish page has no controls of its own, only its heading and text.
void TImportFinishPage::CreateControls(QWidget& window) {
  TWizardPage::CreateControls(window);
  QVBoxLayout& layout = StartImportPage(window, "Step 4: Proceed with the import process");
  AddImportPageText(window, layout,
                    "Press Finish to convert the MIDI file with the instructions of Step 3 into "
                    "a new score, or Back to review them.");
  layout.addStretch();
}

}  // namespace kvt
