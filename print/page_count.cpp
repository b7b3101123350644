#include "print/page_count.h"

// The audit's headers name a member "slots", which Qt's headers take as a keyword: they
// come first.
#include "notation/audit/staff_audit.h"

#include "draw/print/print_data.h"
#include "notation/services/long_task_cancel.h"
#include "notation/services/services.h"
#include "print/printer_pages.h"
#include "utils/alert_log.h"

namespace kvt {
namespace {

// The layout stops at the first cancel but still answers the pages it got to: remember that
// it was stopped.
class TRememberedCancel final : public TLongTaskCancel {
public:
  explicit TRememberedCancel(TLongTaskCancel& cancel) : cancel(cancel) {}
  bool CheckCancel() override {
    if (!cancelled) cancelled = cancel.CheckCancel();
    return cancelled;
  }
  bool cancelled = false;

private:
  TLongTaskCancel& cancel;
};

}  // namespace

std::optional<int> CountPrintedPages(TPrinterDevice& device, TMusicScore& score,
                                     const TKVBoolArray& selection,
                                     const TStaffColorHandles& colors, const TServices& services,
                                     TLongTaskCancel& cancel) {
  TRememberedCancel remembered(cancel);
  TServices counting = services;
  counting.longTaskCancel = &remembered;
  TNullAlertLog alerts;
  AuditScore(score, false, counting);
  const int pages =
      LayOutPrinterPages(device, score, selection, colors, alerts, counting)->CountPages();
  if (remembered.cancelled) return std::nullopt;
  return pages;
}

}  // namespace kvt
