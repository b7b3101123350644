#include "app/shell/mdi_client.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>

#include "app/shell/tarlowmede_app.h"

namespace kvt {

namespace {

// From the right and bottom edges to the text's end and base line.
constexpr int kVersionInset = 10;

}  // namespace

QString VersionText() { return QStringLiteral("Version ") + QString::fromLatin1(kProductVersion); }

QColor VersionTextColor(const QColor& workspace, const QPalette& palette) {
  const bool nearlyWhite =
      workspace.red() > 224 && workspace.green() > 224 && workspace.blue() > 224;
  return palette.color(nearlyWhite ? QPalette::WindowText : QPalette::Light);
}

TKVTMDIClient::TKVTMDIClient(QWidget* parent) : QMdiArea(parent) {}

void TKVTMDIClient::paintEvent(QPaintEvent* event) {
  QMdiArea::paintEvent(event);
  QPainter painter(viewport());
  const QRect area = viewport()->rect();
  painter.setPen(VersionTextColor(background().color(), palette()));
  painter.setBackgroundMode(Qt::TransparentMode);
  const QString text = VersionText();
  const int width = painter.fontMetrics().horizontalAdvance(text);
  painter.drawText(
      QPoint(area.right() + 1 - kVersionInset - width, area.bottom() + 1 - kVersionInset), text);
}

void TKVTMDIClient::resizeEvent(QResizeEvent* event) {
  QMdiArea::resizeEvent(event);
  // The text stands at the corner: the old corner is painted over.
  viewport()->update();
}

}  // namespace kvt
