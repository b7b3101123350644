/*
 * Answers installed-face queries and counts font changes through Qt.
 */
#include "platform/qt_font_catalog.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

namespace kvt {

TQtFontCatalog::TQtFontCatalog() {
  // Without a QGuiApplication nothing is connected, and the change count stays 0.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    watch = QObject::connect(app, &QGuiApplication::fontDatabaseChanged,
                             [this] { changes.fetch_add(1, std::memory_order_relaxed); });
}

// Disconnected so the lambda, which captures this, cannot run after destruction.
TQtFontCatalog::~TQtFontCatalog() { QObject::disconnect(watch); }

bool TQtFontCatalog::IsFaceInstalled(const char* face, int) {
  if (face == nullptr || *face == 0) return false;
  const QString name = QString::fromUtf8(face);
  // The character set is not consulted; the name is compared with each family in turn.
  const QStringList families = QFontDatabase::families();
  for (const QString& family : families) {
    if (family.compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

}  // namespace kvt
