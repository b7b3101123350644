/*
 * Shows an instrument tree as a tree list whose rows each keep a reference to their tree node, and
 * lets the user pick a node to fill instrument values from. ShowTree builds the rows, takes
 * ownership of the tree and selects the node that matches the values; SelectNode and SelectedNode
 * map between rows and nodes. Because rows refer into the owned tree, the list must be emptied or
 * given new rows before that tree is released. OK copies the selected node into the values;
 * "&Change List..." swaps in another tree the same way.
 */
#include "app/dialogs/midi_import/patch_list_dialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

#include "app/dialogs/base/file_dialogs.h"
#include "midi/import/instrument_tree_store.h"
#include "midi/import/instrument_values.h"
#include "notation/context/instrument_def.h"
#include "tools/message_box_service.h"
#include "tools/tree_list_box.h"

namespace kvt {

namespace {

constexpr int kGroupClosedImage = 10;
constexpr int kGroupOpenImage = 11;
constexpr int kInstrumentImage = 17;

// A row of the tree list that knows its instrument-tree node.
class TInstrumentTreeRow : public TKVTreeItem {
public:
  // Group rows get a closed and an open image; instrument rows get only one image, with -1 for the
  // open one.
  TInstrumentTreeRow(TKVTreeItem* parent, const TInstrumentTreeItem& node)
      : TKVTreeItem(parent, node.name, node.isGroup ? kGroupClosedImage : kInstrumentImage,
                    node.isGroup ? kGroupOpenImage : -1),
        node(node) {}
  // Valid only while the dialog's current tree lives.
  const TInstrumentTreeItem& node;
};

// Builds the rows depth first in child order, so the list shows the tree's own order.
void AddRows(TKVTreeItem& parent, const TInstrumentTreeItem& node,
             std::map<const TInstrumentTreeItem*, TKVTreeItem*>& rows) {
  for (const auto& child : node.children) {
    auto* row = new TInstrumentTreeRow(&parent, *child);
    rows[child.get()] = row;
    AddRows(*row, *child, rows);
  }
}

}  // namespace

TKVPatchListDlg::TKVPatchListDlg(QWidget* parent, TInstrumentValues& values,
                                 TInstrumentTreeStore& store)
    : TKVTAppDialog(parent, kPatchListDlgId), values(values), store(store) {
  resize(360, 420);
  list = new TKVTreeListBox(this, nullptr, QPixmap(), 16, 16);
  SetControlId(list, kTreeId);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  SetControlId(buttons->button(QDialogButtonBox::Ok), IDOK);
  SetControlId(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
  QPushButton* change =
      buttons->addButton(QStringLiteral("&Change List..."), QDialogButtonBox::ActionRole);
  SetControlId(change, kChangeListId);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  connect(change, &QPushButton::clicked, this, [this] { ChangeList(); });
  // Enter or a double click on an instrument chooses it, as OK does.
  list->SetNotify([this](int code) {
    if (code == kLbnDblClk) accept();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list);
  layout->addWidget(buttons);
  // A null path asks the store for its current tree.
  ShowTree(store.LoadInstrumentTree(nullptr));
}

TKVPatchListDlg::~TKVPatchListDlg() {
  // The rows point into the tree: empty the list before the tree goes.
  list->SetRoot(nullptr);
}

void TKVPatchListDlg::ShowTree(std::unique_ptr<TInstrumentTreeItem> newTree) {
  std::map<const TInstrumentTreeItem*, TKVTreeItem*> rows;
  auto* root = new TKVTreeItem(nullptr, newTree->name);
  AddRows(*root, *newTree, rows);
  // The new rows are set before the old tree is replaced, so the list never holds rows into a
  // released tree.
  list->SetRoot(root);
  tree = std::move(newTree);

  // The values are applied to a default definition so that FindInstrumentNode has a complete
  // definition to match against.
  TInstrumentDef working;
  ApplyInstrumentValues(values, working);
  SelectNode(FindInstrumentNode(*tree, working));
  setWindowTitle(QStringLiteral("Instrument Tree - ") + QString::fromStdString(tree->name));
}

// Rows are searched with an explicit stack and matched by node address, so only nodes of the
// current tree can be found.
bool TKVPatchListDlg::SelectNode(const TInstrumentTreeItem* node) {
  if (!node || !list->Root()) return false;
  // Find the row by walking the rows' tree; open every group above it.
  std::vector<TKVTreeItem*> stack{list->Root()};
  TKVTreeItem* found = nullptr;
  while (!stack.empty() && !found) {
    TKVTreeItem* item = stack.back();
    stack.pop_back();
    for (TKVTreeItem* c = item->FirstChild(); c; c = c->NextSibling()) {
      // Every row below the root was made by AddRows, so the cast holds; the root itself is never
      // compared.
      if (&static_cast<TInstrumentTreeRow*>(c)->node == node) found = c;
      stack.push_back(c);
    }
  }
  if (!found) return false;
  // Opens each group above the row, but not the root.
  for (TKVTreeItem* up = found->Parent(); up && up != list->Root(); up = up->Parent())
    up->Expand(0);
  // The list is refilled after opening the groups so the found row has an index before it is
  // selected.
  list->Refill();
  list->setCurrentRow(list->FindItemIndex(found));
  return true;
}

const TInstrumentTreeItem* TKVPatchListDlg::SelectedNode() const {
  TKVTreeItem* item = list->SelectedItem();
  return item ? &static_cast<TInstrumentTreeRow*>(item)->node : nullptr;
}

std::string TKVPatchListDlg::ChooseTreeFile() {
  TOpenSaveData data;
  data.filter = "KVT Instrument Lists|*.kvtitree|";
  data.defaultExtension = "kvtitree";
  data.initialFolder =
      QFileInfo(QString::fromStdString(store.GetDefaultPath())).absolutePath().toStdString();
  return RunFileOpenDialog(this, data) ? data.fileName : std::string();
}

void TKVPatchListDlg::ChangeList() {
  const std::string path = ChooseTreeFile();
  if (path.empty()) return;
  // ShowTree selects by the values again, not by the row chosen before the change.
  ShowTree(store.LoadInstrumentTree(path.c_str()));
}

void TKVPatchListDlg::accept() {
  // With no selected row the values stay as they were, yet the dialog still closes as accepted.
  if (const TInstrumentTreeItem* node = SelectedNode()) FillValuesFromTreeNode(*node, values);
  TKVTAppDialog::accept();
}

}  // namespace kvt
