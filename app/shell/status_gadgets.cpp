/*
 * Draws the status bar's own fields with QPainter: a sunken text field whose progress band is
 * painted by drawing the text twice under two clip regions, a square image field, and the state
 * and tab pictures they share. Each setter stores its value and calls update() only on a change,
 * so paintEvent reads just the stored fields. Presses are accepted and passed to an optional
 * handler with the button and the point in the gadget's coordinates. ReadableOn picks the text
 * colour over the band by comparing luminance contrasts.
 */
#include "app/shell/status_gadgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <cmath>

#include "app/shell/status_texts.h"
#include "tools/system_colors.h"
#include "utils/debug_log.h"

namespace kvt {

namespace {

constexpr int kGadgetMargin = 3;
constexpr int kTabImageWidth = 12;

// Shadow on the top and left edges, highlight on the bottom and right, so the field looks pressed
// in.
void PaintRecessed(QPainter& painter, const QRect& rect, const TSystemColors& colors) {
  painter.setPen(colors.btnShadow);
  painter.drawLine(rect.topLeft(), rect.topRight());
  painter.drawLine(rect.topLeft(), rect.bottomLeft());
  painter.setPen(colors.btnHighlight);
  painter.drawLine(rect.bottomLeft(), rect.bottomRight());
  painter.drawLine(rect.topRight(), rect.bottomRight());
}

// Relative luminance of a colour (sRGB), 0 black to 1 white.
double Luminance(const QColor& color) {
  // Turns an sRGB channel in 0..1 into linear light before the channels are weighted.
  auto linear = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
         0.0722 * linear(color.blueF());
}

}  // namespace

QColor ReadableOn(const QColor& background) {
  // Black or white, whichever stands further from the background in luminance contrast.
  const double lum = Luminance(background);
  // Contrast ratios against black (luminance 0) and white (luminance 1); for white, lum 1 gives 21
  // on black against 1 on white, so black wins; for lum 0.2, 5 against 4.2, still black.
  const double onBlack = (lum + 0.05) / 0.05;
  const double onWhite = 1.05 / (lum + 0.05);
  return onBlack >= onWhite ? QColor(Qt::black) : QColor(Qt::white);
}

TStatusTextGadget::TStatusTextGadget(int id, int widthChars, QWidget* parent)
    : QWidget(parent), id(id), widthChars(widthChars) {}

void TStatusTextGadget::SetText(const QString& newText) {
  // Equal text returns early, so the idle refresh can set the same text again and again without
  // repainting.
  if (newText == text) return;
  text = newText;
  update();
}

void TStatusTextGadget::SetProgress(int percent) {
  // Out-of-range values are pinned first, so 150 shows a full band and -5 none.
  percent = std::clamp(percent, 0, 100);
  if (percent == progress) return;
  progress = percent;
  update();
}

void TStatusTextGadget::SetHighlighted(bool on) {
  if (on == highlighted) return;
  highlighted = on;
  update();
}

QSize TStatusTextGadget::sizeHint() const {
  // The width follows the font: 10 characters at an average of 7 pixels make 70 plus 6 of margin.
  const QFontMetrics metrics(font());
  return {metrics.averageCharWidth() * widthChars + 2 * kGadgetMargin,
          metrics.height() + 2 * kGadgetMargin};
}

void TStatusTextGadget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const TSystemColors colors = TSystemColors::FromPalette(palette());
  const QColor highlight = palette().color(QPalette::Highlight);
  const QRect frame = rect().adjusted(0, 0, -1, -1);
  // Filled before the frame and text so both draw over the highlight.
  if (highlighted) painter.fillRect(rect(), highlight);
  PaintRecessed(painter, frame, colors);
  const QRect textRect = rect().adjusted(kGadgetMargin, 0, -kGadgetMargin, 0);
  constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  // The progress band in the highlight colour (what inverting the face gives), the text over
  // it drawn again in its own colour: inverting smoothed letters would fringe them in colours
  // that cannot be read on the band.
  const QRect band(0, 0, width() * progress / 100, height());
  // The first pass draws the text only outside the band; save/restore drops that clip before the
  // band is painted.
  painter.save();
  painter.setClipRegion(QRegion(rect()).subtracted(band));
  painter.setPen(highlighted ? colors.highlightText : colors.btnText);
  painter.drawText(textRect, kTextFlags, text);
  painter.restore();
  // With progress 0 the band is empty and the text is drawn once; at 25 percent of a 200-pixel
  // field the band is 50 pixels wide and the text inside it is drawn again in black or white.
  if (!band.isEmpty()) {
    painter.fillRect(band, highlight);
    painter.setClipRect(band);
    painter.setPen(ReadableOn(highlight));
    painter.drawText(textRect, kTextFlags, text);
  }
  // painted is only kept while diagnostics are on, so each new text is traced once however often
  // it is repainted.
  if (IsDebugOutputEnabled() && text != painted) {
    painted = text;
    DebugPrintf("status gadget %d shows \"%s\"\n", id, text.toUtf8().constData());
  }
}

void TStatusTextGadget::mousePressEvent(QMouseEvent* event) {
  // Accepted so the press stops here and does not reach the parent widget.
  event->accept();
  if (press) press(event->button(), event->position().toPoint());
}

TStatusImageGadget::TStatusImageGadget(int id, int image, QWidget* parent)
    : QWidget(parent), id(id), image(image) {}

void TStatusImageGadget::SetImage(int index) {
  if (index == image) return;
  image = index;
  update();
}

QSize TStatusImageGadget::sizeHint() const {
  const int side = QFontMetrics(font()).height();
  return {side + 2 * kGadgetMargin, side + 2 * kGadgetMargin};
}

void TStatusImageGadget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintStateImage(painter,
                  rect().adjusted(kGadgetMargin, kGadgetMargin, -kGadgetMargin, -kGadgetMargin),
                  image);
}

void TStatusImageGadget::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (press) press(event->button(), event->position().toPoint());
}

void PaintStateImage(QPainter& painter, const QRect& rect, int index) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const int side = std::min(rect.width(), rect.height());
  // A centred square from the smaller side keeps each picture undistorted in a wide or tall
  // rectangle.
  const QRect box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
  switch (index) {
    case 0:  // paused: two bars
      painter.setBrush(QColor(0, 0, 160));
      painter.drawRect(box.left() + side / 6, box.top(), side / 4, side);
      painter.drawRect(box.right() - side / 6 - side / 4, box.top(), side / 4, side);
      break;
    case 1: {  // playing: a triangle
      painter.setBrush(QColor(0, 128, 0));
      QPainterPath path;
      path.moveTo(box.topLeft());
      path.lineTo(box.right(), box.center().y());
      path.lineTo(box.bottomLeft());
      path.closeSubpath();
      painter.drawPath(path);
      break;
    }
    case 2:  // recording: a red disc
      painter.setBrush(QColor(200, 0, 0));
      painter.drawEllipse(box);
      break;
    case kStateImageBlank: break;
    default: {  // a value: a disc with as many dots as the value, 1 to 5
      painter.setBrush(QColor(80, 80, 80));
      // Any other index draws index minus 3 dots spaced a fifth of the side apart: index 6 gives 3
      // dots; dots are never under 2 pixels.
      const int dots = index - 3;
      const int dot = std::max(2, side / 5);
      for (int i = 0; i < dots; ++i)
        painter.drawEllipse(box.left() + i * side / 5, box.center().y() - dot / 2, dot, dot);
      break;
    }
  }
  painter.restore();
}

QIcon TabImageIcon(int index) {
  // Out-of-range indexes such as -1 give a null icon, which leaves the tab without an image.
  if (index < 0 || index >= kTabImageCount) return {};
  QPixmap pixmap(kTabImageWidth, kTabImageWidth);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  const QRect rect(0, 0, kTabImageWidth, kTabImageWidth);
  // Indexes below the blank state image reuse the state pictures; from there on a page is drawn,
  // with lines for index 3 and a filled band for the rest.
  if (index < kStateImageBlank) {
    PaintStateImage(painter, rect.adjusted(1, 1, -1, -1), index);
  } else {
    // A page, with lines for a text score and a filled band for a binary one.
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(Qt::white);
    painter.drawRect(2, 0, 8, 11);
    if (index == 3) {
      for (int y = 3; y <= 8; y += 2) painter.drawLine(4, y, 8, y);
    } else {
      painter.fillRect(4, 3, 5, 6, QColor(0, 0, 128));
    }
  }
  // The painter must end before the pixmap is copied into the icon.
  painter.end();
  return QIcon(pixmap);
}

}  // namespace kvt
