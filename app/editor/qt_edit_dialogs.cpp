#include "app/editor/qt_edit_dialogs.h"

#include "app/dialogs/find/find_dialog.h"
#include "app/dialogs/lyrics/lyrics_dialog.h"
#include "app/dialogs/review/score_review_dialog.h"
#include "app/editor/goto_dialog.h"
#include "app/editor/respell_warn_dialog.h"
#include "app/editor/staff_transpose_dialog.h"
#include "tools/message_box_service.h"

namespace kvt {

bool TQtEditDialogs::IsAvailable(TEditDialog dialog) const {
  return dialog == TEditDialog::kGoto || dialog == TEditDialog::kTranspose ||
         dialog == TEditDialog::kRespellWarning || dialog == TEditDialog::kFind ||
         dialog == TEditDialog::kLyrics || dialog == TEditDialog::kScoreReview;
}

bool TQtEditDialogs::Goto(QWidget* parent, TGotoRequest& request) {
  TGotoDialog dialog(parent, request);
  if (dialog.exec() != IDOK) return false;
  dialog.Apply(request);
  return true;
}

bool TQtEditDialogs::Transpose(QWidget* parent, TTransposeChoice& choice) {
  TStaffTransposeDialog dialog(parent, choice);
  if (dialog.exec() != IDOK) return false;
  choice = dialog.Choice();
  return true;
}

TRespellAnswer TQtEditDialogs::RespellWarning(QWidget* parent, TRespellWarnSteps& steps) {
  TRespellWarnDlg dialog(parent, steps);
  return dialog.exec() == IDOK ? TRespellAnswer::kProceed : TRespellAnswer::kGotoEditor;
}

TFindAnswer TQtEditDialogs::Find(QWidget* parent, TFindRequest& request) {
  return EditFind(parent, request);
}

bool TQtEditDialogs::Lyrics(QWidget* parent, TLyricsRequest& request) {
  return EditLyrics(parent, request);
}

int TQtEditDialogs::ScoreReview(QWidget* parent, TScoreReviewRequest& request) {
  return RunScoreReview(parent, request);
}

}  // namespace kvt
