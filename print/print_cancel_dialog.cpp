#include "print/print_cancel_dialog.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt {
namespace {

// The frame's icon and buttons beside the title, in text lines.
constexpr int kTitleRoomLines = 12;

}  // namespace

TPrintCancelDialog::TPrintCancelDialog(QWidget* parent, const QString& documentName)
    : TKVDlgBase(parent, kDialogId) {
  setWindowTitle(QStringLiteral("Score Print"));
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  setModal(false);
  auto* group = new QGroupBox(QStringLiteral(" Printing "), this);
  auto* name = new QLabel(documentName, group);
  name->setTextFormat(Qt::PlainText);
  SetControlId(name, kDocumentNameId);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(name);
  cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  cancelButton->setDefault(true);
  SetControlId(cancelButton, IDCANCEL);
  connect(cancelButton, &QPushButton::clicked, this, [this] { cancelled = true; });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(cancelButton, 0, Qt::AlignHCenter);
  // Its contents alone make the window so narrow that the frame cuts its title short: room
  // for the title beside the frame's icon and buttons.
  const QFontMetrics metrics(font());
  setMinimumWidth(metrics.horizontalAdvance(windowTitle()) + kTitleRoomLines * metrics.height());
}

void TPrintCancelDialog::closeEvent(QCloseEvent* event) {
  // Only the job closes the window; a close from the frame is a cancel.
  cancelled = true;
  event->ignore();
}

}  // namespace kvt
