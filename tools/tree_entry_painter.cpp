/*
 * Draws and hit-tests one tree entry across a row: indent columns with dotted connector lines, an
 * expand box, an image from a horizontal strip, then the text. ImageLeft and TextLeft give the
 * shared geometry, so painting, hit testing and the text rectangle agree. The text width is
 * measured once while painting and cached in the item; TreeEntryHit and TreeEntryTextRect then
 * read that cached width.
 */
#include "tools/tree_entry_painter.h"

#include <QApplication>
#include <QBitmap>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <cmath>

#include "tools/draw_routines.h"
#include "tools/tree_item.h"

namespace kvt {

namespace {

int ImageLeft(const TTreeEntryLook& look, const TKVTreeItem& item, const QRect& rect) {
  // The level columns and the expand box take one indent each: with indent 16 at level 2, the
  // image starts 48 pixels in.
  return rect.left() + (item.Level() + 1) * look.indent;
}

int TextLeft(const TTreeEntryLook& look, const TKVTreeItem& item, const QRect& rect) {
  // The image width plus a 2-pixel gap: with 16-pixel images, the text of that level-2 entry
  // starts at 66.
  int imageWidth = look.images.isNull() ? 0 : look.imageWidth + 2;
  return ImageLeft(look, item, rect) + imageWidth;
}

}  // namespace

QPixmap MakeTreeImages(const QPixmap& strip) {
  // A null strip comes back unchanged.
  if (strip.isNull()) return strip;
  QImage image = strip.toImage();
  // The mask is white where the corner colour is; a bitmap takes white as transparent.
  QBitmap mask = QBitmap::fromImage(CreateMaskBitmap(image, GetDibCornerColor(image)));
  QPixmap images = strip;
  images.setMask(mask);
  return images;
}

int TreeEntryHit(const TTreeEntryLook& look, const TKVTreeItem& item, const QRect& rect, int x) {
  int buttonLeft = rect.left() + item.Level() * look.indent;
  int imageLeft = ImageLeft(look, item, rect);
  if (x < imageLeft) {
    // Left of the image, only this entry's own level column (32..47 in the example) can be the
    // button, and only when buttons are shown and the item has children.
    bool onButton = x >= buttonLeft && look.buttons && item.HasChildren();
    return onButton ? kTreeHitButton : kTreeHitIndent;
  }
  int textLeft = TextLeft(look, item, rect);
  if (x < textLeft) return kTreeHitImage;
  // The text area runs 4 pixels past the measured text; a width not yet cached (0) gives only
  // those 4 pixels.
  if (x < textLeft + item.CachedTextWidth() + 4) return kTreeHitText;
  return kTreeHitIndent;
}

QRect TreeEntryTextRect(const TTreeEntryLook& look, const TKVTreeItem& item, const QRect& rect) {
  int left = TextLeft(look, item, rect);
  return QRect(left, rect.top(), item.CachedTextWidth() + 4, rect.height());
}

void PaintTreeEntry(QPainter& painter, const QStyleOptionViewItem& option,
                    const TTreeEntryLook& look, TKVTreeItem& item) {
  const QRect& r = option.rect;
  const QPalette& pal = option.palette;
  painter.save();
  painter.fillRect(r, pal.color(QPalette::Base));
  int midY = r.top() + r.height() / 2;
  if (look.lines) {
    QPen dotted(pal.color(QPalette::Mid), 1, Qt::DotLine);
    painter.setPen(dotted);
    uint32_t mask = item.GetLineMask();
    // Ancestors with a later sibling continue their line through this entry.
    for (int l = 0; l < item.Level() && l < 32; ++l) {
      if (mask & (uint32_t{1} << l)) {
        int x = r.left() + l * look.indent + look.indent / 2;
        painter.drawLine(x, r.top(), x, r.bottom());
      }
    }
    int x = r.left() + item.Level() * look.indent + look.indent / 2;
    bool more = item.NextSibling() != nullptr;
    // The last sibling's line stops at the middle, forming an elbow; the others run on to the next
    // entry.
    painter.drawLine(x, r.top(), x, more ? r.bottom() : midY);
    painter.drawLine(x, midY, x + look.indent / 2, midY);
  }
  if (look.buttons && item.HasChildren()) {
    int x = r.left() + item.Level() * look.indent + look.indent / 2;
    // A 9-pixel box centred on the line column; the minus is always drawn, and the vertical bar is
    // added when the item is collapsed, making a plus.
    QRect box(x - 4, midY - 4, 9, 9);
    painter.setPen(pal.color(QPalette::Text));
    painter.fillRect(box, pal.color(QPalette::Base));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawLine(box.left() + 2, midY, box.right() - 2, midY);
    if (!item.IsExpanded()) painter.drawLine(x, box.top() + 2, x, box.bottom() - 2);
  }
  bool selected = option.state & QStyle::State_Selected;
  if (!look.images.isNull() && look.imageWidth > 0) {
    int index = item.GetImage(selected);
    // A strip 64 pixels wide with 16-pixel images holds 4, so indexes 0..3 are drawn and any other
    // index skips the image.
    int count = look.images.width() / look.imageWidth;
    if (index >= 0 && index < count) {
      QPixmap image =
          look.images.copy(index * look.imageWidth, 0, look.imageWidth, look.images.height());
      int y = r.top() + (r.height() - image.height()) / 2;
      painter.drawPixmap(ImageLeft(look, item, r), y, image);
    }
  }
  painter.setFont(option.font);
  // Measured on the device that draws, and rounded up: a width rounded to the nearest pixel
  // may fall short of the text, which then loses its end to the ellipsis.
  const QFontMetricsF fm(option.font, painter.device());
  QString text = QString::fromUtf8(item.Text().data(), static_cast<qsizetype>(item.Text().size()));
  // A width of 0 counts as not measured, so an empty text is measured again on every paint.
  if (item.CachedTextWidth() == 0)
    item.SetCachedTextWidth(static_cast<int>(std::ceil(fm.horizontalAdvance(text))));
  // Clipped to the row so that long text never paints past the entry.
  QRect textRect = TreeEntryTextRect(look, item, r).intersected(r);
  if (selected) painter.fillRect(textRect, pal.color(QPalette::Highlight));
  painter.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
  // The 2-pixel insets on each side take back the 4 pixels added to the text width.
  QRect inner = textRect.adjusted(2, 0, -2, 0);
  painter.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   fm.elidedText(text, Qt::ElideRight, inner.width()));
  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.rect = textRect;
    focus.palette = pal;
    QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter);
  }
  painter.restore();
}

}  // namespace kvt
