/*
 * Shows a tree of items as a flat combo box. Refill walks the root's subtree in preorder and adds
 * one entry per item, with the item's pointer as the entry data. The delegate paints each entry
 * through PaintTreeEntry, so the indentation by level keeps the tree's shape. ItemAt turns an
 * entry's kTreeItemRole data back into an item pointer for painting, selection and search.
 */
#include "tools/tree_combo_box.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

namespace kvt {

namespace {

class TTreeComboDelegate : public QStyledItemDelegate {
public:
  explicit TTreeComboDelegate(TKVTreeComboBox& owner) : QStyledItemDelegate(&owner), box(owner) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    TKVTreeItem* item = box.ItemAt(index.row());
    // An entry with no item behind it is left unpainted.
    if (item) PaintTreeEntry(*p, option, box.Look(), *item);
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    // Every entry has the box's width and the same height.
    return QSize(box.width(), box.EntryHeight());
  }

private:
  TKVTreeComboBox& box;
};

}  // namespace

TKVTreeComboBox::TKVTreeComboBox(QWidget* parent, TKVTreeItem* rootItem, const QPixmap& images,
                                 int imageWidth, int minHeight)
    : QComboBox(parent), root(rootItem), minItemHeight(minHeight) {
  look.images = MakeTreeImages(images);
  look.imageWidth = imageWidth;
  // Lines and expand buttons are off, so entries show only indentation, image and text.
  look.lines = false;
  look.buttons = false;
  setItemDelegate(new TTreeComboDelegate(*this));
  Refill();
}

TKVTreeComboBox::~TKVTreeComboBox() { clear(); }

int TKVTreeComboBox::EntryHeight() const {
  // The font of the dialog the box sits in.
  QFont f = parentWidget() ? parentWidget()->font() : font();
  // A font 13 pixels high gives 15, raised to minItemHeight when that is larger.
  return std::max(QFontMetrics(f).height() + 2, minItemHeight);
}

void TKVTreeComboBox::AddSubtree(TKVTreeItem* item) {
  // Each item is added before its children, so the list reads in tree order; Expand(0) is called
  // on each item first.
  for (TKVTreeItem* c = item->FirstChild(); c; c = c->NextSibling()) {
    c->Expand(0);
    addItem(QString::fromStdString(c->Text()), QVariant::fromValue(reinterpret_cast<quintptr>(c)));
    AddSubtree(c);
  }
}

void TKVTreeComboBox::Refill() {
  clear();
  if (root) AddSubtree(root.get());
}

TKVTreeItem* TKVTreeComboBox::ItemAt(int index) const {
  // Out-of-range indexes give null, so GetSelectedItem gives null while nothing is selected (index
  // -1).
  if (index < 0 || index >= count()) return nullptr;
  return reinterpret_cast<TKVTreeItem*>(itemData(index, kTreeItemRole).value<quintptr>());
}

TKVTreeItem* TKVTreeComboBox::GetSelectedItem() const { return ItemAt(currentIndex()); }

int TKVTreeComboBox::FindItemIndex(const TKVTreeItem* item) const {
  for (int i = 0; i < count(); ++i)
    if (ItemAt(i) == item) return i;
  return -1;
}

void TKVTreeComboBox::SetSelectedNotify(int index) {
  setCurrentIndex(index);
  // notify runs on every call, even when the index does not change.
  if (notify) notify();
}

}  // namespace kvt
