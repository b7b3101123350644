#include "app/shell/menu_check_column.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <algorithm>

namespace kvt {

namespace {

// The style of the menu it belongs to, with an icon square twice as wide: the check column and
// the glyph side by side.
class TCheckColumnStyle final : public QProxyStyle {
public:
  explicit TCheckColumnStyle(QMenu& menu) { setParent(&menu); }
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    return metric == PM_SmallIconSize ? 2 * base : base;
  }
};

int GlyphExtent(const QMenu& menu) {
  // Half the (widened) icon square, or the style's own square before the menu was widened.
  const int extent = menu.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &menu);
  return dynamic_cast<const TCheckColumnStyle*>(menu.style()) ? extent / 2 : extent;
}

}  // namespace

void UseCheckColumn(QMenu& menu) {
  if (dynamic_cast<const TCheckColumnStyle*>(menu.style())) return;
  menu.setStyle(new TCheckColumnStyle(menu));
}

QIcon CheckColumnIcon(const QPixmap& glyph, bool checked, const QMenu& menu) {
  const int extent = std::max(GlyphExtent(menu), 8);
  const qreal ratio = menu.devicePixelRatioF();
  QPixmap picture(QSize(2 * extent, extent) * ratio);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  if (checked) {
    // A tick in the left square.
    QPainterPath tick;
    tick.moveTo(extent * 0.22, extent * 0.52);
    tick.lineTo(extent * 0.42, extent * 0.74);
    tick.lineTo(extent * 0.80, extent * 0.28);
    painter.setPen(QPen(menu.palette().color(QPalette::WindowText), std::max(1.5, extent / 8.0),
                        Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
  }
  if (!glyph.isNull()) {
    const QSize size =
        glyph.deviceIndependentSize().toSize().scaled(extent, extent, Qt::KeepAspectRatio);
    const QRect square(extent, 0, extent, extent);
    QRect place(QPoint(0, 0), size);
    place.moveCenter(square.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(place, glyph);
  }
  painter.end();
  return QIcon(picture);
}

}  // namespace kvt
