/*
 * Builds the dialog that asks whether a preview page goes to the clipboard or to a picture file;
 * after exec returns, the caller reads the answer with ToFile.
 */
#include "print/preview_copy_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "print/page_picture_file.h"
#include "tools/message_box_service.h"

namespace kvt {

TPreviewCopyDialog::TPreviewCopyDialog(QWidget* parent) : TKVDlgBase(parent, kCopyPageDlgId) {
  setWindowTitle(QStringLiteral("Copy Printed Page Graphic"));
  auto* group = new QGroupBox(QStringLiteral("Copy to"), this);
  toClipboard = new QRadioButton(QStringLiteral("&Clipboard"), group);
  toFile = new QRadioButton(QString::fromLatin1(kPictureFileChoiceText), group);
  // The clipboard is preselected, so OK with no other choice copies to the clipboard.
  toClipboard->setChecked(true);
  SetControlId(toClipboard, kClipboardId);
  SetControlId(toFile, kFileId);
  auto* choices = new QVBoxLayout(group);
  choices->addWidget(toClipboard);
  choices->addWidget(toFile);
  QDialogButtonBox* buttons = MakeOkCancelButtons();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);
}

// Both radio buttons share one parent group, so Qt makes them exclusive: when File is unchecked,
// the clipboard is chosen.
bool TPreviewCopyDialog::ToFile() const { return toFile->isChecked(); }

}  // namespace kvt
