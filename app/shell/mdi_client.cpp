#include "app/shell/mdi_client.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QStyle>
#include <algorithm>

#include "app/shell/tarlowmede_app.h"

namespace kvt {

namespace {

// From the right and bottom edges to the text's end and base line.
constexpr int kVersionInset = 10;
// Below this a window shows little more than its title bar.
constexpr int kUsableWidth = 240;
constexpr int kUsableHeight = 160;

}  // namespace

QString VersionText() { return QStringLiteral("Version ") + QString::fromLatin1(kProductVersion); }

QColor VersionTextColor(const QColor& workspace, const QPalette& palette) {
  const bool nearlyWhite =
      workspace.red() > 224 && workspace.green() > 224 && workspace.blue() > 224;
  return palette.color(nearlyWhite ? QPalette::WindowText : QPalette::Light);
}

QRect CascadePlace(QSize area, int index, int step) {
  const int width = std::max(kUsableWidth, area.width() * 3 / 4);
  const int height = std::max(kUsableHeight, area.height() * 3 / 4);
  // How many steps fit before the window would leave the area.
  const int room = std::min(area.width() - width, area.height() - height);
  const int places = step > 0 && room > 0 ? room / step + 1 : 1;
  const int offset = (std::max(0, index) % places) * step;
  return QRect(offset, offset, width, height);
}

TKVTMDIClient::TKVTMDIClient(QWidget* parent) : QMdiArea(parent) {}

void TKVTMDIClient::GiveUsableSizes() {
  int index = 0;
  for (QMdiSubWindow* child : subWindowList(QMdiArea::CreationOrder)) {
    if (child->isMinimized() || child->isMaximized() || child->isHidden()) continue;
    if (child->width() < kUsableWidth || child->height() < kUsableHeight) {
      const int step =
          std::max(16, child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child));
      child->setGeometry(CascadePlace(viewport()->size(), index, step));
    }
    ++index;
  }
}

bool TKVTMDIClient::eventFilter(QObject* watched, QEvent* event) {
  const bool handled = QMdiArea::eventFilter(watched, event);
  // After the area has laid the restored windows out: a window the user restores from
  // maximised gets back its last normal place, which a window made maximised never had.
  if (event->type() == QEvent::WindowStateChange && qobject_cast<QMdiSubWindow*>(watched))
    QMetaObject::invokeMethod(this, &TKVTMDIClient::GiveUsableSizes, Qt::QueuedConnection);
  return handled;
}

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
