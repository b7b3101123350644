/*
 * Opens a strictly parsed address with the desktop's handler, falling back to a detached xdg-open.
 * Malformed or empty addresses are refused before either is tried.
 */
#include "app/shell/url_opener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace kvt {

bool TDesktopUrlOpener::OpenUrl(const std::string& url) {
  const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
  if (!address.isValid() || address.isEmpty()) return false;
  if (QDesktopServices::openUrl(address)) return true;
  return QProcess::startDetached(QStringLiteral("xdg-open"), {address.toString()});
}

}  // namespace kvt
