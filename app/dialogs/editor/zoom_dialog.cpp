/*
 * Fills a list with one row per zoom level, its text from ZoomLevelText. It preselects the row
 * ZoomDialogChoice gives for the current zoom and maps the chosen row back through
 * ZoomOfDialogChoice. A double click accepts.
 */
#include "app/dialogs/editor/zoom_dialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/editor/editor_zoom.h"
#include "tools/message_box_service.h"

namespace kvt {

TZoomDialog::TZoomDialog(QWidget* parent, int zoom, int normalSize)
    : TKVTAppDialog(parent, kCmdZoomDialog), levels(new QListWidget(this)) {
  setWindowTitle(QStringLiteral("Editor Zoom"));
  SetControlId(levels, kLevelListId);
  // Levels count from 1 while rows count from 0, so level i sits in row i - 1.
  for (int i = 1; i <= kZoomDialogLevels; ++i)
    levels->addItem(QString::fromStdString(ZoomLevelText(i, normalSize)));
  // Clamped so that a zoom outside the list still selects the first or last row.
  levels->setCurrentRow(std::clamp(ZoomDialogChoice(zoom), 0, kZoomDialogLevels - 1));
  QDialogButtonBox* buttons = MakeOkCancelButtons();
  connect(levels, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(levels);
  layout->addWidget(buttons);
}

int TZoomDialog::ChosenZoom() const {
  // With no current row (-1), row 0 is used.
  return ZoomOfDialogChoice(std::max(0, levels->currentRow()));
}

}  // namespace kvt
