/*
 * Builds a notice with the score's path, a fixed explanation and a single OK button.
 * ShowExperimentalFileNotice runs it modally and ignores the result, since there is nothing to
 * choose.
 */
#include "app/dialogs/files/experimental_file_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "tools/message_box_service.h"

namespace kvt {

TExperimentalFileDlg::TExperimentalFileDlg(QWidget* parent, const std::string& path)
    : TKVTAppDialog(parent, kDialogId) {
  setWindowTitle(QStringLiteral("Experimental File"));
  auto* name = new QLabel(QString::fromStdString(path), this);
  // The path can be selected with the mouse for copying, and it wraps so that a long path does not
  // widen the dialog.
  name->setTextInteractionFlags(Qt::TextSelectableByMouse);
  name->setWordWrap(true);
  SetControlId(name, kFileNameId);
  auto* text = new QLabel(
      QStringLiteral("This file uses experimental program features. They may work differently, "
                     "or not at all, in other versions of this program.\n\nWhen your changes "
                     "remove every use of these features, saving the file makes it an "
                     "ordinary file again."),
      this);
  text->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  // The OK button gets the IDOK id through SetControlId, as the path label gets kFileNameId.
  SetControlId(buttons->button(QDialogButtonBox::Ok), IDOK);
  // Only accepted is connected, as the box holds no other button.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(name);
  layout->addWidget(text);
  layout->addWidget(buttons);
}

void ShowExperimentalFileNotice(QWidget* parent, const std::string& path) {
  TExperimentalFileDlg dialog(parent, path);
  dialog.exec();
}

}  // namespace kvt
