/*
 * Draws and drives the tab strip of a property dialog. MeasureTab sizes each entry, LayoutTabs
 * splits the entries into rows or one scrolling row, and ComputeArrows sets that row's scroll
 * arrows from firstVisible; Relayout reruns this chain and moves the page windows below the rows.
 * SelectTab is the single path of a page change, asking the dialog and the leaving page, then
 * swapping windows and notifying both. Until SetupPages runs, shown is -1 and a selection is only
 * recorded.
 */
#include "tools/property_tab.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QStyle>
#include <algorithm>
#include <numeric>

#include "tools/message_box_service.h"
#include "tools/property_dialog.h"
#include "tools/property_page.h"
#include "tools/property_styles.h"
#include "tools/tab_stops.h"
#include "utils/precondition.h"

namespace kvt {

namespace {

constexpr int kDefaultMinTabWidth = 64;
// Space kept between the tab area and the left arrow; a click in it counts as an arrow-zone click
// and does nothing.
constexpr int kArrowGap = 8;

uint32_t AdjustOptions(uint32_t options) {
  // The no-tabs clearing comes first, so ptsNoTabs | ptsMultiRow ends with neither multi-row nor
  // stretching; multi-row then forces stretching and drops hidden-disabled.
  if (options & ptsNoTabs) options &= ~(ptsTwoLineLabels | ptsStretch | ptsMultiRow);
  if (options & ptsMultiRow) options = (options & ~ptsHideDisabled) | ptsStretch;
  return options;
}

QString Label(const std::string& name) { return QString::fromUtf8(name.data(), name.size()); }

}  // namespace

TKVPropertyTab::TKVPropertyTab(TKVPropertyDialog* dialog, uint32_t dialogOptions)
    : QWidget(dialog), dialog(dialog), options(AdjustOptions(dialogOptions)) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  std::iota(rowOrder.begin(), rowOrder.end(), 0);
  const QFontMetrics metrics(BoldFont());
  textHeight = metrics
                   .boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignCenter | Qt::TextShowMnemonic,
                                 QStringLiteral("(|&y#"))
                   .height();
  // textHeight is a sample label's height in the bold tab font; rows add 10 pixels to it, or a
  // second text line plus 8 for two-line labels (text height 16 gives 26 or 40).
  rowHeight = ((options & ptsTwoLineLabels) ? textHeight : 2) + textHeight + 8;
  // One empty row ({0,-1}), so RowCount and PageRect hold before the first layout.
  rows.push_back({0, -1});
  setGeometry(0, 0, 1, 1);
}

QFont TKVPropertyTab::BoldFont() const {
  QFont bold = font();
  bold.setWeight(QFont::Bold);
  return bold;
}

void TKVPropertyTab::CheckIndex(int index, const char* message) const {
  if (index < 0 || index >= Count()) ThrowPrecondition(message, __FILE__, __LINE__);
}

void TKVPropertyTab::Append(TPropertyEntry entry) {
  entries.push_back(std::move(entry));
  Relayout();
}

void TKVPropertyTab::RemovePage(const TKVPropertyPage* page) {
  // Walks from the end so that erasing never skips an entry. Removing an entry before the selected
  // one shifts the selection down; removing the selected one leaves the index on its successor, or
  // on the new last entry. Example: selected 2 of 0..3, removing 1 gives 1.
  for (int i = Count() - 1; i >= 0; --i) {
    if (entries[i].page != page) continue;
    entries.erase(entries.begin() + i);
    if (selected > i || selected >= Count()) selected = std::max(0, selected - 1);
    if (shown >= Count()) shown = Count() - 1;
  }
  Relayout();
}

bool TKVPropertyTab::IsTabSelected(int index) const {
  CheckIndex(index, "IsTabSelected: Invalid index");
  return index == selected;
}

bool TKVPropertyTab::IsTabEnabled(int index) const {
  CheckIndex(index, "IsTabEnabled: Invalid index");
  return entries[index].enabled;
}

bool TKVPropertyTab::IsTabVisible(int index) const {
  return entries[index].enabled || !(options & ptsHideDisabled);
}

void TKVPropertyTab::EnableTab(int index, bool enable) {
  CheckIndex(index, "EnableTab: Invalid index");
  // An unchanged state returns at once; under ptsHideDisabled the tab's width joins or leaves the
  // row, so scrolling, arrows and stretched widths are recomputed.
  if (entries[index].enabled == enable) return;
  entries[index].enabled = enable;
  if (options & ptsHideDisabled) {
    ScrollIntoView(selected);
    ComputeArrows();
    if (options & ptsStretch) LayoutTabs();
  }
  update();
}

std::string TKVPropertyTab::GetTabText(int index) const {
  CheckIndex(index, "GetTabText: Invalid index");
  return entries[index].name;
}

void TKVPropertyTab::SetTabText(int index, const char* text) {
  CheckIndex(index, "SetTabText: Invalid index");
  entries[index].name = text ? text : "";
  const int oldRows = RowCount();
  Relayout();
  if (RowCount() != oldRows) MovePages();
  update();
}

void TKVPropertyTab::SetSelectedTabColor(QColor color) {
  selectionColor = color;
  update();
}

void TKVPropertyTab::SetMinTabWidth(int width) {
  minTabWidth = width == 0 ? kDefaultMinTabWidth : width;
  Relayout();
  update();
}

void TKVPropertyTab::SetTabPadding(int padding) {
  tabPadding = padding;
  Relayout();
  update();
}

void TKVPropertyTab::SetTabImages(const QPixmap& strip, bool masked) {
  images = strip;
  maskedImages = masked;
  options |= ptsTabImages;
  Relayout();
}

int TKVPropertyTab::MeasureTab(const TPropertyEntry& entry) const {
  const QFontMetrics metrics(BoldFont());
  const QString label = Label(entry.name);
  int width;
  // Width before padding: the fixed minimum; or, for a label with a space or carriage return, the
  // narrowest width that wraps it into fewer than three lines; else its one-line width.
  if (options & ptsFixedWidth) {
    width = minTabWidth;
  } else if ((options & ptsTwoLineLabels) && (label.contains(u' ') || label.contains(u'\r'))) {
    // Widen until the wrapped label is under three lines; a wrapped line is never wider than
    // the whole label, so the walk ends there.
    const int whole = metrics.horizontalAdvance(label) + 8;
    // Example: minimum 64 and a whole label of 150 try 64, 72, 80 and so on, stopping once the
    // wrap fits or at 152.
    width = minTabWidth;
    while (width < whole && metrics.boundingRect(QRect(0, 0, width, 10000),
                                                 Qt::TextWordWrap | Qt::TextShowMnemonic, label)
                                    .height() >= 3 * textHeight)
      width += 8;
  } else {
    width = metrics.boundingRect(QRect(0, 0, 100000, 1000), Qt::TextShowMnemonic, label).width();
  }
  width += 8;
  if (options & ptsWidePadding) width += 2 * tabPadding;
  // One image cell per page: a 160-pixel strip with 10 pages adds 16 plus 12; max keeps an empty
  // list from dividing by zero.
  if (options & ptsTabImages) width += images.width() / std::max(1, Count()) + 12;
  return std::max(width, minTabWidth);
}

void TKVPropertyTab::LayoutTabs() {
  if (width() < 2) return;
  for (TPropertyEntry& entry : entries) entry.width = MeasureTab(entry);
  rows.clear();
  if (entries.empty() || !(options & ptsMultiRow)) {
    rows.push_back({0, Count() - 1});
  } else {
    int x = 0;
    rows.push_back({0, 0});
    // Greedy filling, in which a hidden tab counts 0 wide and a row closes only when it already
    // holds width and the next tab would reach the strip's width. Example: width 300 and tabs of
    // 120, 120, 120; the third makes 360, so the rows are {0,1} and {2,2}.
    for (int i = 0; i < Count(); ++i) {
      const int w = IsTabVisible(i) ? entries[i].width : 0;
      const bool rowHasTabs = x > 0;
      // Tabs beyond the last row of the table join that row.
      if (rowHasTabs && x + w >= width() && RowCount() < kMaxRows) {
        rows.back().last = i - 1;
        rows.push_back({i, i});
        x = 0;
      }
      x += w;
      rows.back().last = i;
    }
  }
  // Skipped for one scrolling row with arrows, and ArrowsShown here still holds Relayout's
  // previous ComputeArrows. Each visible tab gets free/count of what is left, so 10 spare pixels
  // over three tabs give 3, 3, 4. The first row wider than the strip ends stretching for itself
  // and every later row.
  if ((options & ptsStretch) && !((options & ptsMultiRow) == 0 && ArrowsShown())) {
    for (const Row& row : rows) {
      int used = 0, count = 0;
      for (int i = row.first; i <= row.last; ++i)
        if (IsTabVisible(i)) used += entries[i].width, ++count;
      int free = width() - used;
      if (free < 0) break;
      for (int i = row.first; i <= row.last && count > 0; ++i) {
        if (!IsTabVisible(i)) continue;
        const int share = free / count--;
        entries[i].width += share;
        free -= share;
      }
    }
  }
  std::iota(rowOrder.begin(), rowOrder.end(), 0);
  BringRowToFront(selected);
}

int TKVPropertyTab::RowOfTab(int index) const {
  for (int r = 0; r < RowCount(); ++r)
    if (index >= rows[r].first && index <= rows[r].last) return r;
  return -1;
}

void TKVPropertyTab::BringRowToFront(int index) {
  const int row = RowOfTab(index);
  if (row < 0) return;
  // Starts at 1, since a row already in front needs nothing; the swap puts the old front row where
  // the selected row was.
  for (int r = 1; r < RowCount(); ++r) {
    if (rowOrder[r] != row) continue;
    std::swap(rowOrder[0], rowOrder[r]);
    update();
    return;
  }
}

QRect TKVPropertyTab::RightArrowRect() const {
  // A square of the style's scroll-bar width at the strip's right edge, bottom on the first row's
  // bottom; the left arrow sits beside it, one pixel overlapping.
  const int w = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  return QRect(width() - w, rowHeight - w, w, w);
}

QRect TKVPropertyTab::LeftArrowRect() const {
  return RightArrowRect().translated(-RightArrowRect().width() + 1, 0);
}

void TKVPropertyTab::ComputeArrows() {
  leftArrow = rightArrow = false;
  tabAreaRight = width();
  if (options & ptsMultiRow) return;
  int x = 0;
  for (int i = firstVisible; i < Count(); ++i)
    if (IsTabVisible(i)) x += entries[i].width;
  // Left arrow while scrolled past the first tab, right arrow while the visible tabs from
  // firstVisible on exceed the width; with either, the tab area stops kArrowGap short of the left
  // arrow.
  leftArrow = firstVisible > 0;
  rightArrow = x > width();
  if (ArrowsShown()) tabAreaRight = LeftArrowRect().left() - kArrowGap;
}

bool TKVPropertyTab::ScrollIntoView(int index) {
  if ((options & ptsMultiRow) || index < 0 || index >= Count()) return false;
  const int before = firstVisible;
  if (index < firstVisible) firstVisible = index;
  auto endOf = [&] {
    int x = 0;
    for (int i = firstVisible; i <= index; ++i)
      if (IsTabVisible(i)) x += entries[i].width;
    return x;
  };
  while (firstVisible < index && endOf() >= TabAreaRight()) ++firstVisible;
  return firstVisible != before;
}

QRect TKVPropertyTab::PageRect() const {
  const int top = RowCount() * rowHeight + 1;
  return QRect(QPoint(1, top), QPoint(width() - 2, height() - 2));
}

void TKVPropertyTab::MovePages() {
  const QRect area = PageRect();
  for (const TPropertyEntry& entry : entries)
    if (QWidget* window = entry.page->Window()) window->setGeometry(area);
}

void TKVPropertyTab::Relayout() {
  LayoutTabs();
  ComputeArrows();
  if (ScrollIntoView(selected)) ComputeArrows();
  MovePages();
}

void TKVPropertyTab::resizeEvent(QResizeEvent* event) {
  Relayout();
  QWidget::resizeEvent(event);
}

QRect TKVPropertyTab::TabRect(int index) const {
  if (index < 0 || index >= Count() || !IsTabVisible(index)) return {};
  const int row = RowOfTab(index);
  // Display row 0 is drawn lowest, next to the pages: with 3 rows, the row at display 0 gets y = 2
  // * rowHeight and the one at display 2 gets y = 0.
  int display = 0;
  while (display < RowCount() && rowOrder[display] != row) ++display;
  const int y = (RowCount() - display - 1) * rowHeight;
  int x = 0;
  // x sums visible widths from the row's first entry, or from firstVisible in a scrolling row; a
  // tab scrolled off to the left or starting beyond the tab area gets no rectangle.
  const int from = (options & ptsMultiRow) ? rows[row].first : firstVisible;
  if (index < from) return {};
  for (int i = from; i < index; ++i)
    if (IsTabVisible(i)) x += entries[i].width;
  if (!(options & ptsMultiRow) && x > TabAreaRight()) return {};
  return QRect(x, y, entries[index].width, rowHeight);
}

int TKVPropertyTab::HitTab(QPoint point) const {
  for (int i = 0; i < Count(); ++i)
    if (TabRect(i).contains(point)) return entries[i].enabled ? i : -1;
  return -1;
}

bool TKVPropertyTab::SelectTab(int index) {
  if (index == -1) return false;
  CheckIndex(index, "SelectTab: Invalid index");
  // Before SetupPages the index is only recorded: no questions, no enabled check, nothing shown.
  if (shown == -1) {
    selected = index;
    return true;
  }
  if (!entries[index].enabled) return false;
  TKVPropertyPage* newPage = entries[index].page;
  if (index != selected) {
    TKVPropertyPage* oldPage = entries[selected].page;
    // The dialog is asked first, and the old page's CanDeactivate runs only when the dialog
    // agrees; either refusal goes to the old page's PageChangeRefused.
    if (!dialog->CanChangePage(index) || !oldPage->CanDeactivate()) {
      oldPage->PageChangeRefused();
      return false;
    }
    const bool scrolled = ScrollIntoView(index);
    if (scrolled) ComputeArrows();
    // Two entries of one page object share a window, which stays. Otherwise the old window is
    // applied and destroyed (pages on demand) or hidden, applied first under ptsApplyOnLeave, with
    // updates off.
    if (oldPage != newPage && oldPage->HasWindow()) {
      setUpdatesEnabled(false);
      if (options & ptsPagesOnDemand) {
        oldPage->ApplyPage();
        oldPage->Destroy(IDCANCEL);
      } else {
        if (options & ptsApplyOnLeave) oldPage->ApplyPage();
        oldPage->Window()->hide();
      }
      setUpdatesEnabled(true);
    }
    if (options & ptsMultiRow) BringRowToFront(index);
    // selected changes before ShowCurrentPage, which shows the page at selected; the dialog's
    // PageChanged then precedes the page's PageActivated.
    selected = index;
    update();
    ShowCurrentPage(true);
    dialog->PageChanged(index);
    newPage->PageActivated();
  } else {
    ShowCurrentPage(true);
  }
  if (QWidget* window = newPage->Window()) window->update();
  shown = index;
  return true;
}

bool TKVPropertyTab::StepTab(int direction) {
  if (Count() == 0) return false;
  // Walks at most Count steps with wrap-around, skipping hidden and disabled tabs: with 4 tabs,
  // stepping forward from 3 tries 0 first. After a full circle it reaches the selected tab, which
  // SelectTab just shows again.
  const int step = direction < 0 ? -1 : 1;
  int index = selected;
  for (int tries = 0; tries < Count(); ++tries) {
    index = (index + step + Count()) % Count();
    if (IsTabVisible(index) && entries[index].enabled) {
      const bool result = SelectTab(index);
      if (result) repaint();
      return result;
    }
  }
  return false;
}

int TKVPropertyTab::TabByMnemonic(int key) const {
  for (int i = 0; i < Count(); ++i) {
    if (i == selected || !entries[i].enabled) continue;
    // QKeySequence::mnemonic yields Alt plus the key after a single '&', or nothing; only the key
    // part is compared.
    const QKeySequence mnemonic = QKeySequence::mnemonic(Label(entries[i].name));
    if (!mnemonic.isEmpty() && static_cast<int>(mnemonic[0].key()) == key) return i;
  }
  return -1;
}

bool TKVPropertyTab::SelectByMnemonic(int key) {
  const int index = TabByMnemonic(key);
  return index >= 0 && SelectTab(index);
}

void TKVPropertyTab::SetupPages() {
  if (options & ptsTabImages) Relayout();
  // An invalid selection falls back to 0, then to the first visible enabled tab when that one is
  // unusable; with none usable it stays.
  if (selected < 0 || selected >= Count()) selected = 0;
  if (Count() > 0 && !(IsTabVisible(selected) && entries[selected].enabled)) {
    for (int i = 0; i < Count(); ++i) {
      if (IsTabVisible(i) && entries[i].enabled) {
        selected = i;
        break;
      }
    }
  }
  shown = selected;
  for (int i = 0; i < Count(); ++i) {
    TKVPropertyPage* page = entries[i].page;
    // Pages kept from an earlier set-up keep their windows; the selected page is always created,
    // the others only when neither on-demand nor create-on-show is set.
    if ((options & ptsKeepCreatedPages) && page->HasWindow()) continue;
    if (i == selected || !(options & (ptsPagesOnDemand | ptsCreateOnShow))) page->Create();
  }
  if (Count() == 0) return;
  BringRowToFront(selected);
  MovePages();
  dialog->PageChanged(selected);
  entries[selected].page->PageActivated();
  ShowCurrentPage(false);
}

void TKVPropertyTab::DestroyPages() {
  for (const TPropertyEntry& entry : entries)
    if (entry.page->HasWindow()) entry.page->Destroy(IDCANCEL);
}

QWidget* TKVPropertyTab::FirstPageControl() const {
  if (selected < 0 || selected >= Count()) return nullptr;
  QWidget* window = entries[selected].page->Window();
  if (!window) return nullptr;
  const std::vector<QWidget*> stops = TabStopsOf(*window);
  // The keys a user types at once go into the first field that takes text (a tempo page starts
  // with its base's list); a page without one starts at its first control. A field right after
  // an unchecked box is that option's value, not in use yet (a dynamic's custom velocity).
  for (size_t i = 0; i < stops.size(); ++i) {
    auto* box = i > 0 ? qobject_cast<QCheckBox*>(stops[i - 1]) : nullptr;
    if (TakesTypedText(*stops[i]) && !(box != nullptr && box->checkState() == Qt::Unchecked))
      return stops[i];
  }
  return stops.empty() ? nullptr : stops.front();
}

void TKVPropertyTab::ShowCurrentPage(bool focus) {
  if (selected < 0 || selected >= Count()) return;
  TKVPropertyPage* page = entries[selected].page;
  if ((options & (ptsPagesOnDemand | ptsCreateOnShow)) && !page->HasWindow()) page->Create();
  if (QWidget* window = page->Window()) window->setGeometry(PageRect());
  // Focus moves only when the strip lacks it: under ptsFocusPageFirst it goes to the page's first
  // control when there is one, else to the strip.
  if (focus && !hasFocus()) {
    QWidget* first = (options & ptsFocusPageFirst) ? FirstPageControl() : nullptr;
    if (first)
      FocusFirstPageControl();
    else
      setFocus(Qt::OtherFocusReason);
  }
  if (QWidget* window = page->Window()) window->show();
}

void TKVPropertyTab::FocusFirstPageControl() {
  if (QWidget* first = FirstPageControl()) {
    first->setFocus(Qt::TabFocusReason);
    SelectAllIfEdit(*first);
  }
}

void TKVPropertyTab::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    if (ArrowsShown() && point.x() >= LeftArrowRect().left() - kArrowGap &&
        point.y() < RowCount() * rowHeight) {
      const int direction = RightArrowRect().contains(point)  ? 1
                            : LeftArrowRect().contains(point) ? -1
                                                              : 0;
      if (direction != 0) {
        int next = firstVisible;
        // Steps once, then keeps stepping over disabled entries until an end of the list. Example:
        // firstVisible 2, left arrow, entry 1 disabled: 1 is passed over and firstVisible becomes
        // 0.
        do next += direction;
        while (next > 0 && next < Count() - 1 && !entries[next].enabled);
        firstVisible = std::clamp(next, 0, std::max(0, Count() - 1));
        ComputeArrows();
        update();
      }
      return;
    }
    const int hit = HitTab(point);
    if (hit == selected)
      setFocus(Qt::MouseFocusReason);
    else if (hit >= 0)
      SelectTab(hit);
    return;
  }
  if (event->button() == Qt::RightButton) {
    const int hit = HitTab(point);
    if (hit >= 0) entries[hit].page->TabRightClicked(event->modifiers(), point);
    return;
  }
  QWidget::mousePressEvent(event);
}

void TKVPropertyTab::keyPressEvent(QKeyEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    int direction = 0;
    switch (event->key()) {
      case Qt::Key_PageUp:
      case Qt::Key_Left:
      case Qt::Key_Up: direction = -1; break;
      case Qt::Key_PageDown:
      case Qt::Key_Right:
      case Qt::Key_Down: direction = 1; break;
      default: break;
    }
    if (direction != 0) {
      // A stepping key that arrives while StepTab is still running is swallowed without stepping
      // again.
      if (!stepping) {
        stepping = true;
        StepTab(direction);
        stepping = false;
      }
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

void TKVPropertyTab::focusInEvent(QFocusEvent* event) {
  update(TabRect(selected));
  QWidget::focusInEvent(event);
}

void TKVPropertyTab::focusOutEvent(QFocusEvent* event) {
  update(TabRect(selected));
  QWidget::focusOutEvent(event);
}

}  // namespace kvt
