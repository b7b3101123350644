/*
 * Shows the spelling warning with three buttons tied to the shared steps object. Next advances
 * steps and re-places the window, Goto Score Editor rejects and Proceed accepts. Placement comes
 * from steps' caret rectangle on each show and each step.
 */
#include "app/dialogs/editor/respell_warn_dialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/editor/staff_commands.h"

namespace kvt {

TRespellWarnDlg::TRespellWarnDlg(QWidget* parent, TRespellWarnSteps& steps)
    : TKVTAppDialog(parent, kCmdAuditSpelling),
      steps(steps),
      next(new QPushButton(QStringLiteral("Show &Next Chord"), this)),
      gotoEditor(new QPushButton(QStringLiteral("&Goto Score Editor"), this)),
      proceed(new QPushButton(QStringLiteral("&Proceed with Audit"), this)) {
  setWindowTitle(QStringLiteral("Staff Audit Enharmonic Spelling Warning"));
  // The dialog stands beside the chord it talks about, not in the screen's middle.
  SetKeepPosition(true);
  SetControlId(next, kNextChordId);
  SetControlId(gotoEditor, kGotoEditorId);
  SetControlId(proceed, kProceedId);
  // Starts disabled when steps has no further chord.
  next->setEnabled(steps.HasNext());
  // Enter presses Proceed.
  proceed->setDefault(true);
  connect(next, &QPushButton::clicked, this, &TRespellWarnDlg::ShowNextChord);
  connect(gotoEditor, &QPushButton::clicked, this, &TRespellWarnDlg::reject);
  connect(proceed, &QPushButton::clicked, this, &TRespellWarnDlg::accept);
  auto* text = new QLabel(
      QStringLiteral("The selected chord has intervals that the audit may not spell correctly."),
      this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(next);
  buttons->addWidget(gotoEditor);
  buttons->addWidget(proceed);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addLayout(buttons);
}

void TRespellWarnDlg::PlaceBesideCaret() {
  const QRect caret = steps.CaretRect();
  // The screen under the caret's centre comes first; if the caret is on no screen, the parent's
  // screen is used, then the primary screen.
  QScreen* screen = QGuiApplication::screenAt(caret.center());
  if (!screen)
    screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  // With no screen there is no geometry to fit into, so the dialog stays where it is.
  if (!screen) return;
  move(PlaceRespellWarning(screen->availableGeometry(), frameGeometry().size(), caret));
}

void TRespellWarnDlg::showEvent(QShowEvent* event) {
  // The base handler runs first; placing follows, using the frame size the dialog has when shown.
  TKVTAppDialog::showEvent(event);
  PlaceBesideCaret();
}

void TRespellWarnDlg::ShowNextChord() {
  steps.ShowNext();
  // HasNext is asked again after each step, so the button turns off at the last chord.
  next->setEnabled(steps.HasNext());
  PlaceBesideCaret();
}

}  // namespace kvt
