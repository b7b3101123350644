/*
 * Lists a font's characters as a scrolling grid of equal cells and keeps one of them selected. The
 * code list is built once, by BuildCharGridList and, for wide fonts, FontRanges. It stays
 * ascending so FindChar can binary-search it. Layout turns the viewport's size into columns, a
 * cell width and the scroll bar's range, and the scroll bar's value is the top row that CellRect,
 * HitTest and painting all count from. Select is the one path that moves the selection and scrolls
 * it into view; keys, clicks and TransferSet all go through it.
 */
#include "tools/char_grid.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRawFont>
#include <QScrollBar>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <cstdio>

#include "tools/kv_app_base.h"
#include "tools/tool_tip.h"

namespace kvt {

namespace {

constexpr size_t kMaxChars = 65536;
constexpr int kFirstListed = 33;  // control characters and the space are never listed

// Codes below 33 and above 0xFFFF are dropped, and the list stops at kMaxChars. Example: first 32,
// count 224 adds 33..255, 223 codes.
void AddRange(std::vector<char16_t>& chars, int first, int count) {
  for (int c = std::max(first, kFirstListed); c < first + count && c <= 0xFFFF; ++c) {
    if (chars.size() >= kMaxChars) return;
    chars.push_back(static_cast<char16_t>(c));
  }
}

// The font's characters as ranges (first, count); none when the font cannot tell.
std::optional<std::vector<std::pair<int, int>>> FontRanges(const QFont& font) {
  QRawFont raw = QRawFont::fromFont(font);
  if (!raw.isValid()) return std::nullopt;
  std::vector<std::pair<int, int>> ranges;
  // Neighbouring supported codes merge into one range: support for 65, 66, 67 and 70 gives (65, 3)
  // and (70, 1). A font supporting none of them yields an empty list, not nullopt.
  for (int c = kFirstListed; c <= 0xFFFF; ++c) {
    // Skipping the surrogates also ends any range reaching 0xD7FF, since the next code tried is
    // 0xE000.
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // surrogates name no character
    if (!raw.supportsCharacter(static_cast<char32_t>(c))) continue;
    if (!ranges.empty() && ranges.back().first + ranges.back().second == c)
      ++ranges.back().second;
    else
      ranges.emplace_back(c, 1);
  }
  return ranges;
}

}  // namespace

std::vector<char16_t> BuildCharGridList(
    bool symbol, const std::optional<std::vector<std::pair<int, int>>>& ranges, int firstChar,
    int lastChar) {
  std::vector<char16_t> chars;
  // The symbol list ignores ranges and limits: 0xF020 plus 224 codes ends at 0xF0FF.
  if (symbol) {
    AddRange(chars, 0xF020, 224);
    return chars;
  }
  if (ranges)
    for (auto [first, count] : *ranges) AddRange(chars, first, count);
  // Also reached when the font's ranges gave nothing, so the grid is empty only when first..last
  // holds no code from 33 up.
  if (chars.empty()) AddRange(chars, firstChar, lastChar - firstChar + 1);
  return chars;
}

// An 8-bit font always lists 33..255 whatever symbol says; a wide symbol font skips the font
// query.
TKVRBCharGrid::TKVRBCharGrid(QWidget* parent, const QFont& gridFont, bool wideFont, bool symbol)
    : TKVRBCharGrid(parent, gridFont, wideFont,
                    wideFont ? BuildCharGridList(
                                   symbol, symbol ? std::nullopt : FontRanges(gridFont), 32, 255)
                             : BuildCharGridList(false, std::nullopt, 32, 255)) {}

TKVRBCharGrid::TKVRBCharGrid(QWidget* parent, const QFont& gridFont, bool wideFont,
                             std::vector<char16_t> codes)
    : QAbstractScrollArea(parent), font(gridFont), wide(wideFont), chars(std::move(codes)) {
  // Caps codes passed in directly; BuildCharGridList already stops at the same count.
  if (chars.size() > kMaxChars) chars.resize(kMaxChars);
  setWindowTitle("CharGrid");
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setMouseTracking(true);
  toolTip = AppToolTip();
  QFontMetrics fm(font);
  // Cells are at least 20x20; Layout later stretches only the width, the height stays minCell's.
  // Columns and rows keep their defaults until the first resize calls Layout.
  minCell = QSize(std::max(20, fm.maxWidth()), std::max(20, fm.height()));
  cell = minCell;
  QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
                   [this] { viewport()->update(); });
}

// current only changes through Select, which keeps it inside chars.
int32_t TKVRBCharGrid::TransferGet() const { return chars.empty() ? 0 : chars[current]; }

void TKVRBCharGrid::TransferSet(uint16_t code) {
  if (!chars.empty()) Select(FindChar(code));
}

int TKVRBCharGrid::TopRow() const { return verticalScrollBar()->value(); }

QRect TKVRBCharGrid::CellRect(int index) const {
  // Example: 8 columns of 25 in a viewport 210 wide: column 7 starts at 175 and is 35 wide. Rows
  // above the top row get a negative top.
  const int column = index % columns;
  // The last column takes the pixels the division left over, up to the scroll bar.
  const int width = column == columns - 1
                        ? std::max(cell.width(), viewport()->width() - column * cell.width())
                        : cell.width();
  return QRect(column * cell.width(), (index / columns - TopRow()) * cell.height(), width,
               cell.height());
}

int TKVRBCharGrid::HitTest(QPoint point) const {
  if (point.x() < 0 || point.y() < 0) return -1;
  // A point inside the viewport but past the last column lands in the widened last column through
  // the min below.
  if (point.x() >= std::max(viewport()->width(), columns * cell.width())) return -1;
  const int column = std::min(point.x() / cell.width(), columns - 1);
  // Computed in 64 bits so row times columns cannot overflow; cells past the last code give -1.
  int64_t index = (int64_t{point.y() / cell.height()} + TopRow()) * columns + column;
  return index < static_cast<int64_t>(chars.size()) ? static_cast<int>(index) : -1;
}

int TKVRBCharGrid::FindChar(char16_t code) const {
  if (chars.empty()) return -1;
  // lower_bound needs chars ascending. A code between listed ones maps to the next one up; a code
  // above all of them maps to the last index.
  auto it = std::lower_bound(chars.begin(), chars.end(), code);
  return static_cast<int>(std::min<size_t>(it - chars.begin(), chars.size() - 1));
}

void TKVRBCharGrid::Layout() {
  QSize area = viewport()->size();
  // Example: viewport 210x300, minCell 25x22: 8 columns of 26; 223 codes need 28 rows (27 full, 7
  // left over), 13 are visible, so the bar runs from 0 to 15.
  columns = std::max(1, area.width() / minCell.width());
  // The room left over widens the cells rather than standing empty before the scroll bar.
  cell.setWidth(std::max(minCell.width(), area.width() / columns));
  int count = static_cast<int>(chars.size());
  rows = count / columns + (count % columns ? 1 : 0);
  visibleRows = std::max(1, area.height() / cell.height());
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, std::max(0, rows - visibleRows));
  bar->setPageStep(visibleRows);
  bar->setSingleStep(1);
  bar->setEnabled(rows > visibleRows);
  viewport()->update();
}

void TKVRBCharGrid::Select(int index) {
  // Out-of-range indices are ignored, so FindChar's -1 for an empty grid does nothing.
  if (chars.empty() || index < 0 || index >= static_cast<int>(chars.size())) return;
  current = index;
  int row = index / columns;
  QScrollBar* bar = verticalScrollBar();
  // Scrolls as little as needed: a row above the view becomes the top row, one below it becomes
  // the bottom row.
  if (row < bar->value())
    bar->setValue(row);
  else if (row >= bar->value() + visibleRows)
    bar->setValue(std::max(0, row - visibleRows + 1));
  viewport()->update();
}

void TKVRBCharGrid::HideTip() {
  if (toolTip) toolTip->Hide();
}

void TKVRBCharGrid::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  QPalette pal = palette();
  // The Mid colour shows between and after the cells.
  p.fillRect(viewport()->rect(), pal.color(QPalette::Mid));
  p.setFont(font);
  int count = static_cast<int>(chars.size());
  // Starts at the top row's first cell and stops at the first cell whose top lies below the
  // viewport.
  for (int i = TopRow() * columns; i < count; ++i) {
    QRect r = CellRect(i);
    if (r.top() >= viewport()->height()) break;
    bool selected = i == current;
    p.fillRect(r, pal.color(selected ? QPalette::Highlight : QPalette::Button));
    p.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::ButtonText));
    char16_t code = wide ? chars[i] : static_cast<char16_t>(chars[i] & 0xFF);
    p.save();
    // The clip keeps a wide glyph inside its own cell.
    p.setClipRect(r);
    QFontMetrics fm(font);
    QString s{QChar(code)};
    int x = r.left() + (r.width() - fm.horizontalAdvance(s)) / 2;
    // Baseline one pixel above the cell's bottom.
    p.drawText(x, r.bottom() - fm.descent(), s);
    p.restore();
    if (selected && hasFocus()) {
      QStyleOptionFocusRect focus;
      focus.initFrom(this);
      focus.rect = r;
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
  }
}

void TKVRBCharGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  Layout();
}

void TKVRBCharGrid::keyPressEvent(QKeyEvent* event) {
  HideTip();
  int count = static_cast<int>(chars.size());
  // A page moves by every fully visible row.
  int page = visibleRows * columns;
  int next;
  switch (event->key()) {
    case Qt::Key_Left: next = current - 1; break;
    case Qt::Key_Right: next = current + 1; break;
    case Qt::Key_Up: next = current - columns; break;
    case Qt::Key_Down: next = current + columns; break;
    case Qt::Key_PageUp: next = current - page; break;
    case Qt::Key_PageDown: next = current + page; break;
    case Qt::Key_Home: next = 0; break;
    case Qt::Key_End: next = count - 1; break;
    default: {
      QString text = event->text();
      // A typed character jumps to the first listed code not below it, but only when it is not
      // below the first listed code; any other key goes to the scroll area.
      if (count > 0 && text.size() == 1 && text[0].unicode() >= chars.front()) {
        Select(FindChar(text[0].unicode()));
        return;
      }
      QAbstractScrollArea::keyPressEvent(event);
      return;
    }
  }
  // Example with 223 codes and 8 columns: Up from index 5 goes to 0, Up from 0 goes to 222; Down
  // from 220 goes to 222, Down from 222 goes to 0.
  if (count == 0) return;
  // Past the first cell wraps to the last only from the first; likewise at the end.
  if (next < 0)
    next = current == 0 ? count - 1 : 0;
  else if (next >= count)
    next = current == count - 1 ? 0 : count - 1;
  if (next != current) Select(next);
}

void TKVRBCharGrid::mousePressEvent(QMouseEvent* event) {
  int index = HitTest(event->position().toPoint());
  // A press on empty space neither selects nor takes the focus.
  if (index < 0) return;
  HideTip();
  Select(index);
  setFocus(Qt::MouseFocusReason);
}

void TKVRBCharGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  int index = HitTest(event->position().toPoint());
  if (index < 0) return;
  Select(index);  // the double click's cell is the chosen one, whatever came before
  if (onOk) onOk();
}

void TKVRBCharGrid::mouseMoveEvent(QMouseEvent* event) {
  int index = HitTest(event->position().toPoint());
  if (index < 0 || !toolTip) return;
  int code = chars[index];
  // Moving within one cell leaves the tip as it is.
  if (code == lastHovered) return;
  lastHovered = code;
  QRect r = CellRect(index);
  // The tool rectangle is given in screen coordinates.
  QRect screenRect(viewport()->mapToGlobal(r.topLeft()), r.size());
  char text[64];
  // The buffer holds the longest text this can make, "Character Code: 65535 (0xffff)".
  std::snprintf(text, sizeof text, "Character Code: %d (0x%x)", code, static_cast<unsigned>(code));
  toolTip->SetTool(screenRect, screenRect.translated(0, cell.height()));
  toolTip->SetTextCP(65001, text);
}

void TKVRBCharGrid::wheelEvent(QWheelEvent* event) {
  HideTip();
  QScrollBar* bar = verticalScrollBar();
  // One row per wheel event whatever its delta; the scroll bar clamps at both ends of its range.
  bar->setValue(bar->value() + (event->angleDelta().y() > 0 ? -1 : 1));
  event->accept();
}

void TKVRBCharGrid::focusInEvent(QFocusEvent* event) {
  HideTip();
  QAbstractScrollArea::focusInEvent(event);
  // Repaints so the selected cell's focus frame appears or goes.
  viewport()->update();
}

void TKVRBCharGrid::focusOutEvent(QFocusEvent* event) {
  HideTip();
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

}  // namespace kvt
