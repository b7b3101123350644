/*
 * Runs a horizontal header whose columns are TKVHdrItem objects owned in items. A TKVColumnModel
 * hears of each insert and removal, so the base view counts the same sections, and ApplyWidths
 * then copies the items' widths into those sections. The base view's own clicking and resizing are
 * off. HitTest sorts a point into a column button, a divider, or the divider of a collapsed
 * column, and the mouse handlers run a small state machine (kIdle, kPressing, kTracking). While
 * tracking it draws a line and commits the width on release. Each event is reported through
 * Notify, to the bound list first and then to the handler, and a non-zero answer to a begin-track
 * or track notification stops the drag.
 */
#include "tools/column_header.h"

#include <QMouseEvent>
#include <QPainter>
#include <utility>

#include "tools/column_list_box.h"
#include "tools/ui_border.h"

namespace kvt {

TKVHdrItem::TKVHdrItem(std::string_view caption, const QPixmap* picture, int w) {
  SetText(caption);
  if (picture) SetBitmap(*picture);
  SetWidth(w);
}

// Flags only accumulate here, so a later SetBitmap keeps the text and both are shown.
void TKVHdrItem::SetText(std::string_view caption) {
  text = caption;
  mask |= HDI_TEXT | HDI_FORMAT;
  format |= HDF_STRING;
}

void TKVHdrItem::SetBitmap(const QPixmap& picture) {
  bitmap = picture;
  mask |= HDI_BITMAP | HDI_FORMAT;
  format |= HDF_BITMAP;
}

void TKVHdrItem::SetItemData(int32_t data) {
  itemData = data;
  mask |= HDI_LPARAM;
}

void TKVHdrItem::SetAlignment(uint32_t alignment) {
  // Only the justify bits change; bits of alignment outside HDF_JUSTIFYMASK are dropped.
  format = (format & ~HDF_JUSTIFYMASK) | (alignment & HDF_JUSTIFYMASK);
}

TKVColumnHeader::TKVColumnHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  model = new TKVColumnModel(*this);
  model->setParent(this);
  setModel(model);
  // Width 0 must stay allowed: a collapsed column is still reached through its HHT_ONDIVOPEN
  // divider.
  setMinimumSectionSize(0);
  setStretchLastSection(false);
  // Clicks and resizing are handled by this class's mouse handlers, not by the base view.
  setSectionsClickable(false);
  setSectionsMovable(false);
  setSectionResizeMode(QHeaderView::Interactive);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
}

TKVColumnHeader::~TKVColumnHeader() = default;

void TKVColumnHeader::AddColumn(std::unique_ptr<TKVHdrItem> item) {
  InsertColumn(std::move(item), GetColumnCount());
}

void TKVColumnHeader::InsertColumn(std::unique_ptr<TKVHdrItem> item, int position) {
  // Example: position 99 with 3 columns appends at 3; -1 inserts at 0.
  position = std::clamp(position, 0, GetColumnCount());
  // The model's begin and end calls bracket the vector change, so the view sees the old count
  // before it and the new count after.
  model->BeginInsertColumn(position);
  items.insert(items.begin() + position, std::move(item));
  model->EndInsertColumn();
  ApplyWidths();
}

bool TKVColumnHeader::RemoveColumn(int index) {
  if (index < 0 || index >= GetColumnCount()) return false;
  model->BeginRemoveColumn(index);
  items.erase(items.begin() + index);
  model->EndRemoveColumn();
  ApplyWidths();
  return true;
}

TKVHdrItem* TKVColumnHeader::GetColumn(int index) const {
  return index >= 0 && index < GetColumnCount() ? items[static_cast<size_t>(index)].get() : nullptr;
}

const std::string* TKVColumnHeader::GetColumnText(int index) const {
  TKVHdrItem* item = GetColumn(index);
  // Points into the item itself, so it stays valid until that column is removed.
  return item && (item->format & HDF_STRING) ? &item->text : nullptr;
}

int TKVColumnHeader::GetColumnWidth(int index) const {
  TKVHdrItem* item = GetColumn(index);
  return item ? item->width : 0;
}

void TKVColumnHeader::ApplyWidths() {
  // The view's sections follow the items' widths, never the other way round.
  for (int i = 0; i < GetColumnCount() && i < count(); ++i)
    if (sectionSize(i) != items[static_cast<size_t>(i)]->width)
      resizeSection(i, items[static_cast<size_t>(i)]->width);
  viewport()->update();
}

void TKVColumnHeader::SetColumnWidth(int index, int width) {
  TKVHdrItem* item = GetColumn(index);
  if (!item) return;
  // Negative widths become 0; the bound list then realigns its scrolling with the header.
  item->width = std::max(0, width);
  ApplyWidths();
  if (boundList) boundList->SyncHeaderScroll();
}

void TKVColumnHeader::AdjustColumnWidth(int index, int amount) {
  SetColumnWidth(index, GetColumnWidth(index) + amount);
}

int TKVColumnHeader::GetTotalWidth() const {
  int64_t total = 0;
  for (const auto& item : items) total += item->width;
  // Summed in 64 bits and capped, so many wide columns cannot overflow.
  return static_cast<int>(std::min<int64_t>(total, INT32_MAX));
}

int TKVColumnHeader::GetIdealWidth(int index) const {
  TKVHdrItem* item = GetColumn(index);
  if (!item) return 0;
  QFontMetrics fm(font());
  int c = fm.averageCharWidth();
  // Example: average character 7, a 16-pixel bitmap and 40-pixel text: 21 + 16 + 40 + 7 = 84.
  int width = 3 * c;
  bool hasBitmap = item->format & HDF_BITMAP;
  bool hasString = item->format & HDF_STRING;
  if (hasBitmap) width += item->bitmap.width();
  if (hasString) width += fm.horizontalAdvance(QString::fromStdString(item->text));
  if (hasBitmap && hasString) width += c;
  return width;
}

int TKVColumnHeader::GetHeaderHeight() const {
  QFontMetrics fm(font());
  return fm.height() + fm.leading() + 4;
}

QSize TKVColumnHeader::sizeHint() const { return QSize(GetTotalWidth(), GetHeaderHeight()); }

int TKVColumnHeader::HitTest(QPoint p, uint32_t* flags) const {
  uint32_t f = 0;
  int index = -1;
  QRect client = rect();
  if (!client.contains(p)) {
    // Outside the client area the flags tell on which sides the point lies; a horizontal and a
    // vertical flag can both be set.
    if (p.x() < client.left())
      f |= HHT_TOLEFT;
    else if (p.x() > client.right())
      f |= HHT_TORIGHT;
    if (p.y() < client.top())
      f |= HHT_ABOVE;
    else if (p.y() > client.bottom())
      f |= HHT_BELOW;
    if (flags) *flags = f;
    return -1;
  }
  const int d = kDividerSlop;
  // Starting at minus the scroll offset puts column edges in viewport coordinates.
  int64_t x = -int64_t{offset()};
  int n = GetColumnCount();
  for (int i = 0; i < n; ++i) {
    int64_t e = x + items[static_cast<size_t>(i)]->width;
    if (i + 1 < n) {
      int next = items[static_cast<size_t>(i) + 1]->width;
      // The divider of a collapsed column lies just right of this one's.
      if (next < d && p.x() >= e + next && p.x() < e + next + d) {
        if (flags) *flags = HHT_ONDIVOPEN;
        return i + 1;
      }
    }
    if (p.x() >= e - d && p.x() < e + d) {
      if (flags) *flags = HHT_ONDIVIDER;
      return i;
    }
    // The last d pixels of a column belong to its divider, not its button.
    if (p.x() >= x && p.x() < e - d) {
      if (flags) *flags = HHT_ONHEADER;
      return i;
    }
    x = e;
  }
  // Points right of the last column report HHT_NOWHERE and -1.
  if (flags) *flags = HHT_NOWHERE;
  return index;
}

int TKVColumnHeader::Notify(int code, int item, Qt::MouseButtons mouse) {
  TKVHeaderNotify n;
  n.code = code;
  n.item = item;
  // The right button counts 1 and the middle 2, so both give 3; a left button alone gives 0.
  n.button = (mouse & Qt::RightButton ? 1 : 0) + (mouse & Qt::MiddleButton ? 2 : 0);
  n.pitem = GetColumn(item);
  int result = 0;
  // A bound list that handles the notification decides the result; the handler is asked only
  // otherwise.
  if (boundList && boundList->HeaderNotify(n, &result)) return result;
  return notifyHandler ? notifyHandler(n) : 0;
}

void TKVColumnHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  TKVHdrItem* item = GetColumn(logicalIndex);
  // Collapsed columns draw nothing.
  if (!item || item->width <= 0) return;
  painter->save();
  bool down = logicalIndex == pressed;
  QRect cell = rect;
  if (buttons) {
    // Buttons stand apart by a dark line in the column's last pixel column.
    painter->fillRect(cell.right(), cell.top(), 1, cell.height(), Qt::black);
    cell.setRight(cell.right() - 1);
  }
  int frameStyle = !buttons ? TUIBorder::Plain : down ? TUIBorder::ButtonDn : TUIBorder::ButtonUp;
  TUIBorder border = TUIBorder::FromStyle(cell, frameStyle, 0);
  TSystemColors colors = TSystemColors::FromPalette(palette());
  painter->fillRect(cell, colors.btnFace);
  border.Paint(*painter, colors);
  QRect interior = border.GetClientRect();
  if (item->format & HDF_OWNERDRAW) {
    // Owner-drawn columns get the frame's interior and their pressed state; no bitmap or text is
    // drawn for them.
    if (ownerDraw) ownerDraw(*painter, interior, logicalIndex, down);
    painter->restore();
    return;
  }
  painter->setClipRect(interior);
  QFontMetrics fm(font());
  int c = fm.averageCharWidth();
  bool hasBitmap = (item->format & HDF_BITMAP) && !item->bitmap.isNull();
  QString text = (item->format & HDF_STRING) ? QString::fromStdString(item->text) : QString();
  // The block is the bitmap, a gap of one average character, then the text. Example: interior
  // 0..99, character 7, content 50: left alignment starts at 7, right at 43, centred at 25.
  int content = (hasBitmap ? item->bitmap.width() + c : 0) + fm.horizontalAdvance(text);
  int x = interior.left() + c;
  switch (item->format & HDF_JUSTIFYMASK) {
    case HDF_RIGHT: x = interior.right() + 1 - c - content; break;
    case HDF_CENTER: x = interior.left() + (interior.width() - content) / 2; break;
    default: break;
  }
  if (hasBitmap) {
    painter->drawPixmap(x, interior.top(), item->bitmap);
    x += item->bitmap.width() + c;
  }
  painter->setPen(palette().color(QPalette::ButtonText));
  painter->drawText(QRect(x, interior.top(), fm.horizontalAdvance(text), interior.height()),
                    Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
  painter->restore();
}

void TKVColumnHeader::paintEvent(QPaintEvent* event) {
  QHeaderView::paintEvent(event);
  // While tracking, a line marks the dragged divider; the column keeps its old width until the
  // drag ends.
  if (state != kTracking) return;
  QPainter p(viewport());
  p.setPen(palette().color(QPalette::WindowText));
  int x = trackBase + trackWidth;
  p.drawLine(x, 0, x, height() - 1);
}

namespace {

// A right click counts on a column's button or on the free space right of the last one.
bool TakesRightClick(uint32_t flags) { return flags == HHT_ONHEADER || flags == HHT_NOWHERE; }

}  // namespace

void TKVColumnHeader::mousePressEvent(QMouseEvent* event) {
  QPoint point = event->position().toPoint();
  uint32_t flags = 0;
  if (event->button() == Qt::RightButton && state == kIdle) {
    const int index = HitTest(point, &flags);
    // Remembers which column a right press hit, for the release to compare.
    rightPressed = TakesRightClick(flags) ? index : kNoRightPress;
    return;
  }
  if (event->button() != Qt::LeftButton || state != kIdle) return;
  int index = HitTest(point, &flags);
  if (index < 0) return;
  if (flags == HHT_ONHEADER) {
    // Without buttons a press on a column does nothing.
    if (!buttons) return;
    pressed = tracked = index;
    state = kPressing;
    viewport()->update();
  } else if (flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) {
    // A non-zero answer to the begin-track notification vetoes the drag.
    if (Notify(HDN_BEGINTRACKA, index, event->buttons()) != 0) return;
    state = kTracking;
    tracked = index;
    trackStart = point;
    trackWidth = GetColumnWidth(index);
    int64_t base = -int64_t{offset()};
    // trackBase is the column's left edge in viewport coordinates, to which paintEvent adds
    // trackWidth.
    for (int i = 0; i < index; ++i) base += GetColumnWidth(i);
    trackBase = static_cast<int>(base);
    viewport()->update();
  }
}

void TKVColumnHeader::mouseMoveEvent(QMouseEvent* event) {
  QPoint point = event->position().toPoint();
  if (state == kPressing) {
    uint32_t flags = 0;
    // The column looks pressed only while the pointer stays on its own button; a release elsewhere
    // sends no click.
    int over = HitTest(point, &flags) == tracked && flags == HHT_ONHEADER ? tracked : -1;
    if (over != pressed) {
      pressed = over;
      viewport()->update();
    }
  } else if (state == kTracking) {
    // A non-zero answer ends the drag at once, keeping the width reached so far.
    if (Notify(HDN_TRACKA, tracked, event->buttons()) != 0) {
      EndTrack();
      return;
    }
    // Example: width 80, pressed at x 200, now at 170: the new width is 50; dragging left past the
    // column's start gives 0.
    int64_t w = int64_t{GetColumnWidth(tracked)} + point.x() - trackStart.x();
    trackWidth = static_cast<int>(std::clamp<int64_t>(w, 0, INT32_MAX / 2));
    viewport()->update();
  } else {
    uint32_t flags = 0;
    HitTest(point, &flags);
    // At rest the cursor shows which kind of divider lies under the pointer.
    setCursor(flags == HHT_ONDIVOPEN   ? Qt::SplitHCursor
              : flags == HHT_ONDIVIDER ? Qt::SizeHorCursor
                                       : Qt::ArrowCursor);
  }
}

void TKVColumnHeader::EndTrack() {
  // Going idle before SetColumnWidth lets its repaint drop the tracking line; the end notification
  // comes after, so it sees the new width.
  state = kIdle;
  int column = tracked;
  SetColumnWidth(column, trackWidth);
  viewport()->update();
  Notify(HDN_ENDTRACKA, column, Qt::NoButton);
}

void TKVColumnHeader::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // Taking the value clears the pending right press however this release turns out.
    const int pressedAt = std::exchange(rightPressed, kNoRightPress);
    uint32_t flags = 0;
    const int index = HitTest(event->position().toPoint(), &flags);
    // Released where it went down: the button is up now, so it is counted in by hand.
    if (pressedAt != kNoRightPress && state == kIdle && TakesRightClick(flags) &&
        index == pressedAt)
      Notify(HDN_ITEMCLICKA, index, event->buttons() | Qt::RightButton);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  if (state == kPressing) {
    state = kIdle;
    // A click counts only when the pointer was still on the pressed column at release.
    bool over = pressed == tracked;
    int column = tracked;
    pressed = -1;
    viewport()->update();
    if (over) Notify(HDN_ITEMCLICKA, column, event->buttons());
  } else if (state == kTracking) {
    EndTrack();
  }
}

void TKVColumnHeader::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  uint32_t flags = 0;
  int index = HitTest(event->position().toPoint(), &flags);
  if (index < 0) return;
  // A divider double click reports the index HitTest gave, which for a collapsed column's divider
  // is the collapsed column.
  if (flags == HHT_ONHEADER && buttons)
    Notify(HDN_ITEMDBLCLICKA, index, event->buttons());
  else if (flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN))
    Notify(HDN_DIVIDERDBLCLICKA, index, event->buttons());
}

void TKVColumnHeader::focusInEvent(QFocusEvent* event) {
  QHeaderView::focusInEvent(event);
  // The header takes no focus of its own, so focus goes on to the bound list.
  if (boundList) boundList->setFocus(Qt::OtherFocusReason);
}

}  // namespace kvt
