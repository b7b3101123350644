#pragma once
// TShellPageSetupPrinting: the page setup dialog's printing on the program's printer (the PDF
// printer where no print system is installed). A count writes the dialog's settings into the
// score for as long as it runs and then puts back every value it wrote, so that nothing of the
// score changes until the dialog's OK. UI thread only.

#include "app/dialogs/page_setup/page_setup_printing.h"
#include "app/editor/page_setup_form.h"
#include "print/preview_services.h"

namespace kvt {

class TKVPrinter;
class TMusicScore;
class TStaffColorHandles;

class TShellPageSetupPrinting final : public TPageSetupPrinting {
public:
  // before: the form the dialog started from (the score's settings as the form shows them).
  // services: the score window's, for the preview.
  TShellPageSetupPrinting(TKVPrinter& printer, TMusicScore& score, const TStaffColorHandles& colors,
                          TPageSetupForm before, const TPreviewServices& services)
      : printer(printer),
        score(score),
        colors(colors),
        before(std::move(before)),
        services(services) {}

  std::vector<std::pair<QString, QString>> Report(const TPageSetupForm& form) override;
  std::optional<int> CountPages(const TPageSetupForm& form, TLongTaskCancel& cancel) override;
  bool Preview(QWidget* parent, const TPageSetupForm& form) override;

private:
  TKVPrinter& printer;
  TMusicScore& score;
  const TStaffColorHandles& colors;
  TPageSetupForm before;
  TPreviewServices services;
};

}  // namespace kvt
