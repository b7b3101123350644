/*
 * Each accessor answers the caller's service when its TServices member is set and that service's
 * null version otherwise, so callers never test for null; the alert log's null version is a static
 * object kept inside AlertLogOf.
 */
#include "notation/services/services.h"

#include "utils/alert_log.h"
#include "utils/cursor_service.h"
#include "utils/font_description.h"
#include "utils/sys_status_bar.h"

namespace kvt {

TSysStatusBar& SysStatusBarOf(const TServices& services) {
  return services.status ? *services.status : NullSysStatusBar();
}

ICursorService& CursorServiceOf(const TServices& services) {
  return services.cursor ? *services.cursor : NullCursorService();
}

IFontCatalog& FontCatalogOf(const TServices& services) {
  return services.fontCatalog ? *services.fontCatalog : NullFontCatalog();
}

TAlertLog& AlertLogOf(const TServices& services) {
  static TNullAlertLog nullLog;
  return services.alertLog ? *services.alertLog : nullLog;
}

}  // namespace kvt
