/*
 * Computes gadget rectangles for a toolbar from its style bits, a wanted row count and the
 * separator size. It also lists the distinct floating layouts by running that flow for growing row
 * counts. FlowGadgets walks the taking gadgets in order, placing each at a running x, y after the
 * gripper. Rows are closed through one helper, which also stretches that row's separators to the
 * row height.
 */
#include "tools/toolbar_flow.h"

#include "tools/toolbar_record.h"

#include <algorithm>

namespace kvt {

TFlowResult FlowGadgets(const std::vector<TFlowGadget>& gadgets, uint16_t style, int rowsWanted,
                        int separatorSize) {
  TFlowResult result;
  result.rects.assign(gadgets.size(), QRect());
  result.barSeparator.assign(gadgets.size(), false);
  const bool floating = (style & TBRS_FLOATING) != 0;
  // Only a toolbar docked left or right is a column; floating always flows in rows.
  const bool vertical = !floating && (style & (TBRS_ALIGN_LEFT | TBRS_ALIGN_RIGHT)) != 0;

  int originX = 0, originY = 0;
  if (!floating) (vertical ? originY : originX) = vertical ? kVerticalGripper : kHorizontalGripper;

  int total = 0, widest = 0;
  for (const TFlowGadget& g : gadgets)
    if (g.takesPart) {
      total += g.size.width();
      widest = std::max(widest, g.size.width());
    }
  const int rows = std::max(rowsWanted, 1);
  // The docked target of 0 is never read, since rows break only when floating.
  const int target = floating ? std::max((total + rows - 1) / rows, widest) : 0;

  int x = originX, y = originY, rowHeight = 0, width = originX, rowCount = 0;
  bool rowOpen = false;
  std::vector<size_t> rowSeparators;
  auto endRow = [&] {
    if (!rowOpen) return;
    // A separator in a row stands as tall as the row, its line across the middle.
    for (size_t s : rowSeparators) result.rects[s].setHeight(rowHeight);
    rowSeparators.clear();
    y += rowHeight;
    x = originX;
    rowHeight = 0;
    rowOpen = false;
  };
  for (size_t i = 0; i < gadgets.size(); ++i) {
    const TFlowGadget& g = gadgets[i];
    if (!g.takesPart) continue;
    const QSize size = g.size;
    // A gadget that opens its row never breaks, so one wider than the target still stands alone.
    // Example: five 20-wide gadgets with 2 rows wanted give target 50, and the third gadget would
    // reach 60. That gives rows of 2, 2 and 1, so rows can exceed rowsWanted.
    if (floating && rowOpen && x + size.width() > target) {
      endRow();
      if (g.separator) {
        // A separator at a break: a bar across the row, and the next gadget starts afresh.
        result.barSeparator[i] = true;
        result.rects[i] = QRect(originX, y, std::max(target, 1), separatorSize + 1);
        y += separatorSize + 1;
        // rowOpen stays false here, so the next gadget opens a fresh row.
        continue;
      }
    }
    if (!rowOpen) {
      rowOpen = true;
      ++rowCount;
    }
    result.rects[i] = QRect(QPoint(x, y), size);
    if (g.separator) rowSeparators.push_back(i);
    x += size.width();
    rowHeight = std::max(rowHeight, size.height());
    width = std::max(width, x);
    if (vertical) endRow();
  }
  endRow();
  // A bar separator spans the widest row; in a column every separator spans its width.
  for (size_t i = 0; i < gadgets.size(); ++i)
    if (result.barSeparator[i] || (vertical && gadgets[i].separator && !result.rects[i].isNull()))
      result.rects[i].setWidth(std::max(width - originX, 1));
  // The size covers the gripper even with no gadgets.
  result.size = QSize(std::max(width, originX), std::max(y, originY));
  result.rows = rowCount;
  return result;
}

std::vector<TFloatLayout> CandidateFloatLayouts(const std::vector<TFlowGadget>& gadgets,
                                                int separatorSize) {
  int count = 0;
  for (const TFlowGadget& g : gadgets) count += g.takesPart ? 1 : 0;
  std::vector<TFloatLayout> layouts;
  // With no taking gadgets the loop runs once and keeps an empty layout of 0 rows. Example: for
  // five 20-wide gadgets, r = 1 gives 1 row and r = 2 gives 3 rows. r = 3 (target 34) gives 5 rows
  // and stops, keeping 1, 3 and 5 rows.
  for (int r = 1; r <= std::max(count, 1); ++r) {
    const TFlowResult flow = FlowGadgets(gadgets, TBRS_ALIGN_TOP | TBRS_FLOATING, r, separatorSize);
    if (layouts.empty() || layouts.back().rows != flow.rows)
      layouts.push_back({flow.size, flow.rows});
    if (flow.rows >= count || static_cast<int>(layouts.size()) >= kMaxFloatLayouts) break;
  }
  return layouts;
}

}  // namespace kvt
