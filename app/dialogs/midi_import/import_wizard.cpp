/*
 * Builds the MIDI import wizard. Its four buttons are placed by hand along the bottom, and its
 * five pages are added in the order Intro, Step 1, Step 2, Step 3 and Finish. The wizard owns the
 * pages through unique_ptr members. Steps 1 and 2 both edit the import data's options, and Step 3
 * works on the data's instruction list through the shell and cursor service. RunImportWizard
 * reports whether the user finished.
 */
#include "app/dialogs/midi_import/import_wizard.h"

#include "app/dialogs/midi_import/import_list_page.h"
#include "app/dialogs/midi_import/import_wizard_pages.h"
#include "midi/import/import_data.h"
#include "tools/message_box_service.h"
#include "tools/property_styles.h"

namespace kvt {

TImportWizard::TImportWizard(QWidget* parent, TKVTImportData& data, const std::string& path,
                             TMidiImportShell& shell, ICursorService& cursor)
    : TWizardDialog(parent, kImportWizardId, ptsApplyOnLeave) {
  setWindowTitle(QStringLiteral("MIDI Import Wizard"));
  resize(460, 320);
  static const struct {
    const char* text;
    int id;
  } kButtons[] = {{"< &Back", kWizardBackId},
                  {"&Next >", kWizardNextId},
                  {"&Finish", IDOK},
                  {"&Cancel", IDCANCEL}};
  // The buttons start at x = 112 and step by 84, or by 92 after Finish. That places Back at 112,
  // Next at 196, Finish at 280 and Cancel at 372, each at y = 282 and 80 by 28 pixels.
  int x = 112;
  for (const auto& b : kButtons) {
    auto* button = new QPushButton(QString::fromUtf8(b.text), this);
    button->setGeometry(x, 282, 80, 28);
    x += b.id == IDOK ? 92 : 84;
    BindCommand(button, b.id);
  }
  intro = std::make_unique<TImportIntroPage>(this, path);
  defaults = std::make_unique<TImportDefaultsPage>(this, data.GetOptions());
  scan = std::make_unique<TImportScanPage>(this, data.GetOptions());
  listPage = std::make_unique<TSMFImportWiz4>(this, data, shell, cursor);
  finish = std::make_unique<TImportFinishPage>(this);
  AddPage("Intro", intro.get());
  AddPage("Step 1", defaults.get());
  AddPage("Step 2", scan.get());
  AddPage("Step 3", listPage.get());
  AddPage("Finish", finish.get());
}

// Out of line: the page classes are complete here.
TImportWizard::~TImportWizard() = default;

// Looks up a bound control by id. It gives null when that control is not a QPushButton.
QPushButton* TImportWizard::Button(int id) const { return qobject_cast<QPushButton*>(Control(id)); }

bool RunImportWizard(QWidget* parent, TKVTImportData& data, const std::string& path,
                     TMidiImportShell& shell, ICursorService& cursor) {
  TImportWizard wizard(parent, data, path, shell, cursor);
  // Only Finish (IDOK) returns true; Cancel or closing the wizard returns false.
  return wizard.Execute() == IDOK;
}

}  // namespace kvt
