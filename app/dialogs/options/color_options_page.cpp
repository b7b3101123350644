/*
 * Edits the colour table through three copies: the caller's table, a snapshot taken at
 * construction for IsChanged, and the shown copy that every edit changes. "&Change..." and
 * "&Restore Defaults" alter only the shown copy and rebuild the list. Only a GetData transfer
 * writes the shown copy into the caller's table. ChooseSystemColor is the standard chooser,
 * converting between QColor and the 0x00BBGGRR references.
 */
#include "app/dialogs/options/color_options_page.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "draw/staff_color_handles.h"
#include "tools/color_combo_box.h"

namespace kvt {

namespace {

constexpr int kSwatchWidth = 28;
constexpr int kSwatchHeight = 14;

// Packs red into the low byte: red 0x12, green 0x34, blue 0x56 give 0x563412.
uint32_t RefOfColor(const QColor& color) {
  return static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
         (static_cast<uint32_t>(color.blue()) << 16);
}

QIcon SwatchIcon(uint32_t color) {
  QPixmap swatch(kSwatchWidth, kSwatchHeight);
  swatch.fill(ColorFromRef(color));
  QPainter painter(&swatch);
  painter.setPen(Qt::black);
  painter.drawRect(0, 0, kSwatchWidth - 1, kSwatchHeight - 1);
  return QIcon(swatch);
}

}  // namespace

// Returns false with `color` unchanged when the user cancels.
bool ChooseSystemColor(QWidget* owner, uint32_t& color) {
  // The custom colours start as greys: entry i has red, green and blue 16 x i.
  for (int i = 0; i < QColorDialog::customCount(); ++i)
    QColorDialog::setCustomColor(i, QColor(16 * i, 16 * i, 16 * i));
  const QColor chosen = QColorDialog::getColor(ColorFromRef(color), owner);
  if (!chosen.isValid()) return false;
  color = RefOfColor(chosen);
  return true;
}

TColorOptionsDlg::TColorOptionsDlg(TKVPropertyDialog* dialog, TColorTable& colors,
                                   TColorChooser chooser)
    : TKVTPropertyPage(dialog, kPageId),
      colors(colors),
      original(colors),
      shown(colors),
      chooser(std::move(chooser)) {}

void TColorOptionsDlg::CreateControls(QWidget& window) {
  auto* layout = new QVBoxLayout(&window);
  auto* label = new QLabel(QStringLiteral("&List of Color Items:"), &window);
  list = new QListWidget(&window);
  list->setIconSize(QSize(kSwatchWidth, kSwatchHeight));
  label->setBuddy(list);
  SetControlId(list, kListId);
  auto* change = new QPushButton(QStringLiteral("&Change..."), &window);
  auto* defaults = new QPushButton(QStringLiteral("&Restore Defaults"), &window);
  SetControlId(change, kChangeId);
  SetControlId(defaults, kDefaultsId);
  QObject::connect(change, &QPushButton::clicked, &window, [this] { ChangeSelected(); });
  QObject::connect(defaults, &QPushButton::clicked, &window, [this] { RestoreDefaults(); });
  QObject::connect(list, &QListWidget::itemDoubleClicked, &window, [this] { ChangeSelected(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(change);
  buttons->addWidget(defaults);
  buttons->addStretch();
  layout->addWidget(label);
  layout->addWidget(list);
  layout->addLayout(buttons);
}

void TColorOptionsDlg::ShowColors() {
  if (!list) return;
  // Keeps the current row across the rebuild; with no current row (-1) the first row is selected.
  const int row = std::max(0, list->currentRow());
  list->clear();
  for (int i = 0; i < kColorTableSize; ++i)
    list->addItem(new QListWidgetItem(SwatchIcon(shown[i]),
                                      QString::fromLatin1(TStaffColorHandles::GetColorName(i))));
  list->setCurrentRow(row);
}

void TColorOptionsDlg::TransferData(TTransferDirection direction) {
  // Without a window no transfer runs, so the caller's table keeps its colours when the page was
  // never shown.
  if (!HasWindow()) return;
  if (direction == TTransferDirection::SetData)
    ShowColors();
  else
    colors = shown;
}

void TColorOptionsDlg::ChangeSelected() {
  // Does nothing without a selected row or a chooser.
  if (!list || list->currentRow() < 0 || !chooser) return;
  uint32_t color = shown[list->currentRow()];
  // A cancelled choice leaves the shown colour and the list as they were.
  if (!chooser(GetOwnerWindow(), color)) return;
  shown[list->currentRow()] = color;
  ShowColors();
}

void TColorOptionsDlg::RestoreDefaults() {
  for (int i = 0; i < kColorTableSize; ++i) shown[i] = TStaffColorHandles::GetDefaultColor(i);
  ShowColors();
}

}  // namespace kvt
