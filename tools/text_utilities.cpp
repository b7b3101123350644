/*
 * Gathers small helpers for clipboard text, point-to-pixel sizes, logical-font records, cursor
 * tests and widget sizing. They share no state. CreateFontToFit builds on FontFromLogFont and
 * TextFits and shrinks a record's height until its font fits.
 */
#include "tools/text_utilities.h"

#include "utils/precondition.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPaintDevice>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kvt {

void CopyTextToClipboard(std::string_view text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return;
  // The explicit length means the view need not be null-terminated.
  clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void PutTextOnClipboard(QMimeData& data, std::string_view text) {
  data.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

int PointsToPixels(const QPaintDevice& device, int points) {
  // The product is taken in 64 bits before the division; for 10 points at 96 dpi, 960 / 72 gives
  // 13.
  return static_cast<int>(static_cast<long long>(points) * device.logicalDpiY() / 72);
}

bool TextFits(const QPaintDevice& device, const QFont& font, const QString& text, int width) {
  const QFontMetrics metrics(font, &device);
  return width > metrics.horizontalAdvance(text);
}

QFont FontFromLogFont(const TLogFont& lf) {
  QFont font(QString::fromUtf8(lf.faceName,
                               static_cast<qsizetype>(strnlen(lf.faceName, kLogFontFaceSize))));
  // Negative and positive heights both give the pixel size |height|, at least 1; a height of 0
  // keeps the font's default size, and a weight of 0 or less keeps its default weight.
  if (lf.height != 0) font.setPixelSize(std::max(std::abs(lf.height), 1));
  if (lf.weight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(lf.weight, 1, 1000)));
  font.setItalic(lf.italic != 0);
  font.setUnderline(lf.underline != 0);
  font.setStrikeOut(lf.strikeOut != 0);
  return font;
}

QFont CreateFontToFit(const QPaintDevice& device, TLogFont lf, const QString& text, int width,
                      int* fittedHeight) {
  if (!(lf.outPrecision == OUT_TT_PRECIS))
    ThrowPrecondition("lf.lfOutPrecision == OUT_TT_PRECIS", __FILE__, __LINE__);
  for (;;) {
    const QFont font = FontFromLogFont(lf);
    // Example: starting at -24, the later tries are -18, -13, -9, -6 and -4, and the loop stops at
    // -4 whether or not the text fits; a height of 0 returns at once. fittedHeight keeps the sign.
    if (TextFits(device, font, text, width) || std::abs(lf.height) <= 4) {
      if (fittedHeight != nullptr) *fittedHeight = lf.height;
      return font;
    }
    lf.height = lf.height * 3 / 4;  // C++ division cuts toward zero
  }
}

void SetChildrenVarFont(QWidget& widget) {
  const QFont font = QApplication::font();
  for (QWidget* child : widget.findChildren<QWidget*>()) child->setFont(font);
}

bool IsCursorInClient(const QWidget& widget) {
  return widget.rect().contains(widget.mapFromGlobal(QCursor::pos()));
}

bool IsCursorOnHScrollBar(const QAbstractScrollArea& area) {
  const QScrollBar* bar = area.horizontalScrollBar();
  return bar != nullptr && bar->isVisible() &&
         bar->rect().contains(bar->mapFromGlobal(QCursor::pos()));
}

void SetClassBackground(QWidget& widget, const QColor& color) {
  // Returning early leaves an unchanged palette alone, so no palette change reaches the widget.
  if (widget.autoFillBackground() && widget.palette().color(QPalette::Window) == color) return;
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, color);
  widget.setPalette(palette);
  widget.setAutoFillBackground(true);
}

void FitLineEditToText(QLineEdit& field, int minChars) {
  const QFontMetrics metrics(field.font());
  // What the field adds around its text: frame, margins and the cursor.
  const int around = field.sizeHint().width() - metrics.horizontalAdvance(QLatin1Char('x')) * 17 +
                     metrics.averageCharWidth();
  // The wider of the text and minChars average characters (minChars of at least 1), plus the
  // field's surroundings.
  int wanted = std::max(metrics.horizontalAdvance(field.text()),
                        metrics.averageCharWidth() * std::max(minChars, 1)) +
               around;
  if (const QScreen* screen = field.screen() ? field.screen() : QGuiApplication::primaryScreen())
    wanted = std::min(wanted, screen->availableGeometry().width() * 3 / 4);
  // The screen cap is applied first, so the field never drops below its own minimum size hint.
  field.setMinimumWidth(std::max(wanted, field.minimumSizeHint().width()));
}

}  // namespace kvt
