/*
 * Gives the null printing its preview answer: an information box saying there is no default
 * printer, then false.
 */
#include "app/dialogs/page_setup/page_setup_printing.h"

#include "tools/message_box_service.h"

namespace kvt {

bool TNullPageSetupPrinting::Preview(QWidget* parent, const TPageSetupForm&) {
  MessageBoxServiceOf().Show(parent, MB_OK | MB_ICONINFORMATION, QStringLiteral("Error Detected"),
                             QStringLiteral("There is no default printer.\n\nA printer must be "
                                            "installed before this operation can be performed."));
  return false;
}

}  // namespace kvt
