/*
 * Shows the visible part of a TKVTreeItem tree as a flat QListWidget: each entry stores a pointer
 * to its tree item under kTreeItemRole, and ItemAt turns a row back into that item. InsertEntries
 * and RemoveEntriesBelow keep the rows in tree order, each parent followed by its listed
 * descendants, so expanding and collapsing work on one run of rows after the parent's row. Key,
 * mouse and menu events all end in Toggle, ExpandItem, CollapseItem or SetSelIndexNotify, which
 * report to the owner through Send. The tree is owned through root, and both SetRoot and the
 * destructor empty the list before the tree can be deleted.
 */
#include "tools/tree_list_box.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QStyledItemDelegate>

#include <vector>

#include "tools/kv_app_base.h"
#include "tools/tool_tip.h"
#include "tools/tree_commands.h"
#include "utils/busy_cursor.h"
#include "utils/cursor_service.h"
#include "utils/text_encoding.h"

namespace kvt {

namespace {

// Draws each row through the shared tree entry painter and gives every row one size, the
// viewport's width by EntryHeight, which the uniform item sizes set in the constructor rely on.
class TTreeDelegate : public QStyledItemDelegate {
public:
  TTreeDelegate(TKVTreeListBox& owner) : QStyledItemDelegate(&owner), list(owner) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    TKVTreeItem* item = list.ItemAt(index.row());
    if (!item) return;
    QStyleOptionViewItem o = option;
    // The list's own font is used, not the style option's, so painted text matches the font
    // EntryHeight measures.
    o.font = list.font();
    PaintTreeEntry(*p, o, list.Look(), *item);
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return QSize(list.viewport()->width(), list.EntryHeight());
  }

private:
  TKVTreeListBox& list;
};

}  // namespace

TKVTreeListBox::TKVTreeListBox(QWidget* parent, TKVTreeItem* rootItem, const QPixmap& images,
                               int imageWidth, int minHeight)
    : QListWidget(parent), minItemHeight(minHeight) {
  look.images = MakeTreeImages(images);
  look.imageWidth = imageWidth;
  setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  // Tracking lets mouseMoveEvent run without a button held, for the hand cursor and the hint.
  setMouseTracking(true);
  toolTip = AppToolTip();
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The delegate is parented to the list, so Qt deletes it with the list.
  setItemDelegate(new TTreeDelegate(*this));
  SetRoot(rootItem);
}

// The destructor body runs before the members are destroyed, so the entries are gone before root
// deletes the items they point at.
TKVTreeListBox::~TKVTreeListBox() { clear(); }

void TKVTreeListBox::SetTreeFont(const QFont& f, bool redraw) {
  setFont(f);
  // Cached text widths belong to the old font, also those of the collapsed items not listed.
  std::vector<TKVTreeItem*> stack;
  // An explicit stack visits every item under root, including those with no entry because an
  // ancestor is collapsed.
  if (root) stack.push_back(root.get());
  while (!stack.empty()) {
    TKVTreeItem* item = stack.back();
    stack.pop_back();
    item->SetCachedTextWidth(0);
    for (TKVTreeItem* c = item->FirstChild(); c; c = c->NextSibling()) stack.push_back(c);
  }
  if (redraw) viewport()->update();
}

int TKVTreeListBox::EntryHeight() const {
  // Example: a font 13 pixels high gives 15, raised to 16 by the default minimum.
  return std::max(QFontMetrics(font()).height() + 2, minItemHeight);
}

TKVTreeItem* TKVTreeListBox::ItemAt(int index) const {
  // currentRow() is -1 with no selection; that, and a row past the end, give null.
  QListWidgetItem* entry = index >= 0 ? item(index) : nullptr;
  return entry ? reinterpret_cast<TKVTreeItem*>(entry->data(kTreeItemRole).value<quintptr>())
               : nullptr;
}

int TKVTreeListBox::FindItemIndex(const TKVTreeItem* wanted) const {
  // Linear scan; -1 when the item has no entry, as when an ancestor is collapsed.
  for (int i = 0; i < count(); ++i)
    if (ItemAt(i) == wanted) return i;
  return -1;
}

void TKVTreeListBox::Send(int code) {
  if (notify) notify(code);
}

// kLbnSelChange is sent even when the row did not change.
void TKVTreeListBox::SetSelIndexNotify(int index) {
  setCurrentRow(index);
  Send(kLbnSelChange);
}

// Inserts the children's entries right after row index, each followed by its own listed
// descendants when it is expanded; depth -1 is unlimited, 1 lists only the direct children.
int TKVTreeListBox::InsertEntries(TKVTreeItem* parent, int index, int depth) {
  int inserted = 0;
  for (TKVTreeItem* c = parent->FirstChild(); c; c = c->NextSibling()) {
    auto* entry = new QListWidgetItem(QString::fromStdString(c->Text()));
    entry->setData(kTreeItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(c)));
    insertItem(index + 1 + inserted, entry);
    ++inserted;
    int childDepth = depth < 0 ? -1 : depth - 1;
    // After ++inserted, index + inserted is the child's own row, so its descendants go right below
    // it. Example: parent at row 3, child A expanded with two children, then B: A goes to 4, its
    // children to 5 and 6, B to 7, and 4 is returned.
    if (c->HasChildren() && c->IsExpanded() && childDepth != 0)
      inserted += InsertEntries(c, index + inserted, childDepth);
  }
  return inserted;
}

int TKVTreeListBox::InsertChildren(TKVTreeItem* parent, int index, int depth) {
  if (!parent) return 0;
  parent->Expand(0);
  return InsertEntries(parent, index, depth);
}

// Removes the run of rows after index whose level is deeper than the item's, which are its listed
// descendants, stopping at the first entry at the same or a shallower level.
void TKVTreeListBox::RemoveEntriesBelow(TKVTreeItem* parent, int index) {
  while (index + 1 < count()) {
    TKVTreeItem* next = ItemAt(index + 1);
    if (!next || next->Level() <= parent->Level()) break;
    // takeItem hands the entry back to the caller, so it is deleted here.
    delete takeItem(index + 1);
  }
}

void TKVTreeListBox::ExpandItem(TKVTreeItem* target, int index) {
  if (!target) return;
  // Existing descendant rows go first, so expanding an item that is already expanded, as Expand
  // down does, rebuilds them instead of listing them twice; updates stay off so rows are not
  // repainted one by one.
  setUpdatesEnabled(false);
  RemoveEntriesBelow(target, index);
  InsertChildren(target, index, -1);
  setUpdatesEnabled(true);
}

void TKVTreeListBox::CollapseItem(TKVTreeItem* target, int index) {
  if (!target) return;
  setUpdatesEnabled(false);
  RemoveEntriesBelow(target, index);
  target->Collapse(0);
  setUpdatesEnabled(true);
}

void TKVTreeListBox::CollapseAll() {
  if (!root) return;
  // The selection is mapped up to its ancestor that is a direct child of root, since only those
  // stay listed after the refill.
  TKVTreeItem* keep = SelectedItem();
  while (keep && keep->Parent() && keep->Parent() != root.get()) keep = keep->Parent();
  for (TKVTreeItem* c = root->FirstChild(); c; c = c->NextSibling()) c->Collapse(0);
  Refill();
  if (keep) setCurrentRow(FindItemIndex(keep));
}

void TKVTreeListBox::SetRoot(TKVTreeItem* newRoot) {
  // The list is emptied before reset, so no entry points into a tree being deleted; passing the
  // current root again refills without deleting it.
  clear();
  if (root.get() != newRoot) {
    // The wait cursor covers the deletion of the old tree that root.reset performs.
    TKVBusyCursor busy(cursorService ? *cursorService : NullCursorService());
    root.reset(newRoot);
  }
  // hovered may point into the old tree; clearing it lets the next mouse move set the hint again.
  hovered = nullptr;
  if (root) {
    setUpdatesEnabled(false);
    // Row -1 puts the first child at row 0; root itself gets no entry.
    InsertChildren(root.get(), -1, -1);
    setUpdatesEnabled(true);
  }
}

void TKVTreeListBox::Refill() {
  // Only the row number is kept, clamped to the new count: row 9 with 5 entries left becomes row
  // 4.
  int selected = currentRow();
  clear();
  hovered = nullptr;
  if (!root) return;
  setUpdatesEnabled(false);
  InsertChildren(root.get(), -1, -1);
  setUpdatesEnabled(true);
  if (selected >= 0 && count() > 0) setCurrentRow(std::min(selected, count() - 1));
}

void TKVTreeListBox::Toggle(int index) {
  TKVTreeItem* target = ItemAt(index);
  if (!target) return;
  if (target->HasChildren()) {
    if (target->IsExpanded())
      CollapseItem(target, index);
    else
      ExpandItem(target, index);
  } else if (target->IsCheckable()) {
    if (target->CheckState())
      target->Uncheck();
    else
      target->Check();
  }
  viewport()->update();
}

int TKVTreeListBox::HitTest(QPoint point) const {
  // Outside the viewport answers kTreeHitOutside; below the last entry, kTreeHitNoEntry.
  if (!viewport()->rect().contains(point)) return kTreeHitOutside;
  QModelIndex index = indexAt(point);
  TKVTreeItem* target = index.isValid() ? ItemAt(index.row()) : nullptr;
  if (!target) return kTreeHitNoEntry;
  return TreeEntryHit(look, *target, visualRect(index), point.x());
}

bool TKVTreeListBox::FillContextMenu(QMenu& menu) {
  TKVTreeItem* target = SelectedItem();
  if (!target) return false;
  std::vector<int> commands;
  // The item chooses its commands; those without text are skipped, each action carries its command
  // id, and disabled ones stay in the menu greyed.
  target->AddContextCommands(commands);
  for (int command : commands) {
    std::string_view text = TreeCommandText(command);
    if (text.empty()) continue;
    QAction* action =
        menu.addAction(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    action->setData(command);
    action->setEnabled(IsTreeCommandEnabled(*target, command));
  }
  return !menu.actions().isEmpty();
}

void TKVTreeListBox::RunCommand(int command) {
  int index = currentRow();
  TKVTreeItem* target = ItemAt(index);
  // Checked again here, since RunCommand can be called without the menu.
  if (!target || !IsTreeCommandEnabled(*target, command)) return;
  switch (command) {
    case kCmTreeExpand: ExpandItem(target, index); break;
    case kCmTreeExpandDown:
      // Expand(-1) runs before the rows are rebuilt, so the rebuild lists what it expanded.
      target->Expand(-1);
      ExpandItem(target, index);
      break;
    case kCmTreeCollapse: CollapseItem(target, index); break;
    case kCmTreeCollapseUp:
      CollapseItem(target, index);
      target->Collapse(-1);
      break;
    default: break;
  }
  viewport()->update();
}

void TKVTreeListBox::OpenContextMenu(QPoint viewPoint) {
  QMenu menu(this);
  if (!FillContextMenu(menu)) return;
  // exec blocks until the menu closes; null when it was dismissed.
  QAction* chosen = menu.exec(viewport()->mapToGlobal(viewPoint));
  if (chosen) RunCommand(chosen->data().toInt());
}

void TKVTreeListBox::HideTip() {
  if (toolTip) toolTip->Hide();
}

void TKVTreeListBox::keyPressEvent(QKeyEvent* event) {
  // index is -1 with no selection; target is then null and the branches that need it do nothing.
  int index = currentRow();
  TKVTreeItem* target = ItemAt(index);
  bool ctrl = event->modifiers() & Qt::ControlModifier;
  bool keypad = event->modifiers() & Qt::KeypadModifier;
  int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    Toggle(index);
    // target was read before Toggle, so a leaf's check toggles and then the owner gets the
    // double-click notice.
    if (target && !target->HasChildren()) Send(kLbnDblClk);
    return;
  }
  if (key == Qt::Key_Space) {
    Toggle(index);
    return;
  }
  if (key == Qt::Key_Left || (key == Qt::Key_Minus && keypad)) {
    if (ctrl)
      CollapseAll();
    else if (target && target->HasChildren() && target->IsExpanded())
      CollapseItem(target, index);
    else if (target && target->Parent() && target->Parent()->Level() >= 0)
      SetSelIndexNotify(FindItemIndex(target->Parent()));
    return;
  }
  // Right or keypad plus on a leaf, an expanded item, or with Ctrl held goes on to the default
  // handling.
  if ((key == Qt::Key_Right || (key == Qt::Key_Plus && keypad)) && !ctrl && target &&
      target->HasChildren() && !target->IsExpanded()) {
    ExpandItem(target, index);
    return;
  }
  QString text = event->text();
  if (text == "`" || text == "~") {
    // With no selection the menu opens at row 0's centre.
    OpenContextMenu(visualRect(model()->index(std::max(index, 0), 0)).center());
    return;
  }
  if (text.size() == 1 && text[0].isLetter()) {
    // The next entry after the current one, cyclically, that starts with the letter.
    QChar letter = text[0].toLower();
    for (int step = 1; step <= count(); ++step) {
      // Example: five entries, current row 3: rows 4, 0, 1, 2 and lastly 3 are tried; with no
      // selection the search starts at row 1; with no entries it just beeps.
      int i = (std::max(index, 0) + step) % count();
      QString entryText = QString::fromStdString(ItemAt(i)->Text());
      if (!entryText.isEmpty() && entryText[0].toLower() == letter) {
        SetSelIndexNotify(i);
        return;
      }
    }
    QApplication::beep();
    return;
  }
  QListWidget::keyPressEvent(event);
  // Arrows, paging and the rest go to the list; a moved row is reported like a selection.
  if (currentRow() != index) Send(kLbnSelChange);
}

void TKVTreeListBox::keyReleaseEvent(QKeyEvent* event) { QListWidget::keyReleaseEvent(event); }

void TKVTreeListBox::mousePressEvent(QMouseEvent* event) {
  QPoint point = event->position().toPoint();
  int code = HitTest(point);
  if (code == kTreeHitOutside) {
    QApplication::beep();
    return;
  }
  if (event->button() == Qt::RightButton) {
    // Another widget holding the mouse keeps the menu from opening.
    if (QWidget::mouseGrabber() && QWidget::mouseGrabber() != this) return;
    setFocus(Qt::MouseFocusReason);
    QModelIndex index = indexAt(point);
    // A press below the last entry keeps the old selection, and the menu is for that item.
    if (index.isValid()) SetSelIndexNotify(index.row());
    OpenContextMenu(point);
    return;
  }
  // The base handler is never called; selection by a left press is made here.
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  HideTip();
  QModelIndex index = indexAt(point);
  if (!index.isValid()) return;
  SetSelIndexNotify(index.row());
  TKVTreeItem* target = ItemAt(index.row());
  // Only the plus/minus box expands or collapses, and only the image of a checkable item toggles
  // its check; a press on the text or indent just selects.
  if (code == kTreeHitButton || (code == kTreeHitImage && target->IsCheckable())) {
    if (code == kTreeHitImage) {
      if (target->CheckState())
        target->Uncheck();
      else
        target->Check();
      viewport()->update();
    } else {
      Toggle(index.row());
    }
  }
}

void TKVTreeListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  QModelIndex index = indexAt(event->position().toPoint());
  // Acts only on the row the preceding press made current.
  if (!index.isValid() || index.row() != currentRow()) return;
  TKVTreeItem* target = ItemAt(index.row());
  Toggle(index.row());
  if (target && !target->HasChildren()) Send(kLbnDblClk);
}

void TKVTreeListBox::mouseMoveEvent(QMouseEvent* event) {
  QPoint point = event->position().toPoint();
  int code = HitTest(point);
  QModelIndex index = indexAt(point);
  TKVTreeItem* target = index.isValid() ? ItemAt(index.row()) : nullptr;
  bool onHandle =
      code == kTreeHitButton || (code == kTreeHitImage && target && target->IsCheckable());
  viewport()->setCursor(onHandle ? Qt::PointingHandCursor : Qt::ArrowCursor);
  // The hint changes only when the pointer moves onto another item.
  if (target && target != hovered && toolTip) {
    hovered = target;
    // The hint lies over the item's text, so a cut text shows whole.
    QRect entry = visualRect(index);
    QRect text = TreeEntryTextRect(look, *target, entry);
    // The hint takes screen coordinates.
    QRect screenEntry(viewport()->mapToGlobal(entry.topLeft()), entry.size());
    QRect screenText(viewport()->mapToGlobal(text.topLeft()), text.size());
    toolTip->SetTool(screenEntry, screenText);
    toolTip->SetText(Utf8ToUtf16(target->Text()));
  }
}

void TKVTreeListBox::contextMenuEvent(QContextMenuEvent* event) {
  // The right button opened the menu on its press; the menu key opens it at the text.
  if (event->reason() != QContextMenuEvent::Keyboard) return;
  int index = currentRow();
  TKVTreeItem* target = ItemAt(index);
  if (!target) return;
  // Scrolled into view first, so visualRect gives where the entry is actually shown.
  scrollToItem(item(index));
  QRect r = TreeEntryTextRect(look, *target, visualRect(model()->index(index, 0)));
  OpenContextMenu(QPoint(r.left(), r.center().y()));
}

}  // namespace kvt
