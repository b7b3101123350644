/*
 * Turns each possibly null TPrintServices member into a service to call, with shared null objects
 * or the application's service as the fallback.
 */
#include "print/print_services.h"

#include "tools/message_box_service.h"
#include "utils/alert_log.h"

namespace kvt {

TAlertLog& AlertLogOf(const TPrintServices& services) {
  static TNullAlertLog none;  // stateless
  return services.alerts ? *services.alerts : none;
}

TAlertLog& PageAlertsOf(const TPrintServices& services) {
  // Page alerts fall back to the general alert log, which may itself be the null log.
  return services.pageAlerts ? *services.pageAlerts : AlertLogOf(services);
}

TMessageBoxService& MessageBoxOf(const TPrintServices& services) {
  return services.messages ? *services.messages : MessageBoxServiceOf();
}

TPrintShell& PrintShellOf(const TPrintServices& services) {
  static TNullPrintShell none;  // stateless
  return services.shell ? *services.shell : none;
}

}  // namespace kvt
