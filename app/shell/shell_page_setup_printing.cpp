/*
 * Answers the page setup dialog's printer queries (report, page count, preview) by writing the
 * dialog's form into the real score for the length of one call. Each call makes a
 * TPageSettingsKeeper on the stack before form.WriteTo. The keeper records at construction every
 * value a form writes and puts them all back in its destructor. That happens on every return and
 * on an exception, so the score ends each call as it began.
 */
#include "app/shell/shell_page_setup_printing.h"

#include "notation/staff/music_score.h"
#include "print/kv_printer.h"
#include "print/page_count.h"
#include "print/preview_show.h"
#include "print/printer_report.h"
#include "utils/bool_array.h"

namespace kvt {
namespace {

// Every score value a page setup form writes, held raw (a value beyond the dialog's fields
// comes back as it was).
class TPageSettingsKeeper {
public:
  // Must be built before WriteTo, since it records the values as they are at construction.
  explicit TPageSettingsKeeper(TMusicScore& score)
      : score(score),
        pageNumbers(score.GetPageNumbers()),
        staffLabels(score.GetStaffLabels()),
        barNumbers(score.GetBarNumbers()),
        startingBar(score.GetStartingBar()),
        zoom(score.GetZoom()),
        titlePage(score.GetTitlePage()),
        extendLastSystem(score.GetExtendLastSystem()),
        durationPadding(score.GetDurationPadding()),
        justifyVertically(score.GetJustifyVertically()),
        printSystemSepMark(score.GetPrintSystemSepMark()),
        allowLayering(score.GetAllowLayering()),
        margins(score.GetMargins()),
        fonts(score.GetFonts()) {
    for (int i = 0; i < score.GetStaffCount(); ++i) included.push_back(score.IsStaffIncluded(i));
  }
  // Runs as the calling method's scope ends, after the printer call has used the form's values.
  ~TPageSettingsKeeper() {
    score.SetPageNumbers(pageNumbers);
    score.SetStaffLabels(staffLabels);
    score.SetBarNumbers(barNumbers);
    score.SetStartingBar(startingBar);
    score.SetZoom(zoom);
    score.SetTitlePage(titlePage);
    score.SetExtendLastSystem(extendLastSystem);
    score.SetDurationPadding(durationPadding);
    score.SetJustifyVertically(justifyVertically);
    score.SetPrintSystemSepMark(printSystemSepMark);
    score.SetAllowLayering(allowLayering);
    score.SetMargins(margins);
    score.GetFonts() = fonts;
    // Staff inclusion is put back by the indices recorded at construction.
    for (int i = 0; i < static_cast<int>(included.size()); ++i)
      score.SetStaffIncluded(i, included[i]);
  }
  TPageSettingsKeeper(const TPageSettingsKeeper&) = delete;
  TPageSettingsKeeper& operator=(const TPageSettingsKeeper&) = delete;

private:
  TMusicScore& score;
  int pageNumbers, staffLabels, barNumbers, startingBar, zoom;
  bool titlePage, extendLastSystem, durationPadding, justifyVertically, printSystemSepMark,
      allowLayering;
  TPageMargins margins;
  TMusicFontsData fonts;
  std::vector<bool> included;
};

}  // namespace

std::vector<std::pair<QString, QString>> TShellPageSetupPrinting::Report(
    const TPageSetupForm& form) {
  std::unique_ptr<TPrinterDevice> device = printer.CreatePrintDC();
  // Without a print device nothing is written into the score and the report is empty.
  if (!device) return {};
  // The margins as the score takes them from the form, in the layout's own unit.
  TPageSettingsKeeper keeper(score);
  form.WriteTo(score, before);
  // The margins are read back from the score after WriteTo, so the report uses the form's margins
  // in the score's own unit.
  return PrinterReport(*device, score.GetMargins());
}

std::optional<int> TShellPageSetupPrinting::CountPages(const TPageSetupForm& form,
                                                       TLongTaskCancel& cancel) {
  std::unique_ptr<TPrinterDevice> device = printer.CreatePrintDC();
  // nullopt tells "no printer" apart from a count of zero pages.
  if (!device) return std::nullopt;
  TPageSettingsKeeper keeper(score);
  form.WriteTo(score, before);
  // Read after WriteTo, so the form's staff inclusion decides which staves are counted.
  const TKVBoolArray selection = score.GetIncludeFlags();
  return CountPrintedPages(*device, score, selection, colors, services.print.core, cancel);
}

bool TShellPageSetupPrinting::Preview(QWidget* parent, const TPageSetupForm& form) {
  TPageSettingsKeeper keeper(score);
  form.WriteTo(score, before);
  // The preview runs while the form's values are in the score; they are put back once it returns.
  return ShowPrintPreview(parent, score, score.GetIncludeFlags(), printer, colors, services);
}

}  // namespace kvt
