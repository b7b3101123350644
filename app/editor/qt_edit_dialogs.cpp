/*
 * Implements the dialog service with Qt dialogs. Each method builds a modal dialog over the
 * parent, runs it, and copies its result into the caller's request or choice only on OK. Find and
 * ScoreReview also load their remembered state from the application's settings store before the
 * dialog runs, and save it back afterwards when it changed. Without an application or a store,
 * they run on the request as the caller filled it.
 */
#include "app/editor/qt_edit_dialogs.h"

#include "app/dialogs/find/find_dialog.h"
#include "app/dialogs/lyrics/lyrics_dialog.h"
#include "app/dialogs/review/score_review_dialog.h"
#include "app/editor/goto_dialog.h"
#include "app/editor/respell_warn_dialog.h"
#include "app/editor/staff_transpose_dialog.h"
#include "notation/find/find_settings.h"
#include "notation/review/review_settings.h"
#include "tools/kv_app_base.h"
#include "tools/message_box_service.h"

namespace kvt {

bool TQtEditDialogs::IsAvailable(TEditDialog dialog) const {
  // This list decides which editing commands can be enabled. Any dialog not named here keeps its
  // commands disabled.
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
  // Any result other than OK, including closing the dialog, counts as going to the editor.
  return dialog.exec() == IDOK ? TRespellAnswer::kProceed : TRespellAnswer::kGotoEditor;
}

namespace {

TSysInfo* EditDialogSettings() {
  TKVAppBase* app = GetKVAppBase();
  return app ? app->SettingsStore() : nullptr;
}

}  // namespace

TFindAnswer TQtEditDialogs::Find(QWidget* parent, TFindRequest& request) {
  // The history and the scope are the settings' when the program has a store.
  TSysInfo* settings = EditDialogSettings();
  if (settings) {
    TFindSettings stored;
    stored.Load(*settings);
    request.history = stored.history;
    // A filter search keeps the scope the caller set; only an ordinary find takes the stored one.
    if (!request.filter) request.scope = stored.scope;
  }
  const std::vector<std::string> before = request.history;
  const TFindAnswer answer = EditFind(parent, request);
  // The searched text joins the history only when the dialog was not cancelled.
  if (answer != TFindAnswer::kCancel) RememberFindText(request.history, request.text);
  // The settings are also saved after Cancel when the history list was edited in the dialog, for
  // example when entries were deleted.
  if (settings && (answer != TFindAnswer::kCancel || request.history != before))
    TFindSettings{request.history, request.scope}.Save(*settings);
  return answer;
}

bool TQtEditDialogs::Lyrics(QWidget* parent, TLyricsRequest& request) {
  return EditLyrics(parent, request);
}

int TQtEditDialogs::ScoreReview(QWidget* parent, TScoreReviewRequest& request) {
  TSysInfo* settings = EditDialogSettings();
  TReviewSettings stored;
  if (settings) {
    stored.Load(*settings);
    request.fields = stored.fields;
  }
  const int result = RunScoreReview(parent, request);
  // The field choice is stored only when the dialog changed it from the stored one.
  if (settings && request.fields != stored.fields) TReviewSettings{request.fields}.Save(*settings);
  return result;
}

}  // namespace kvt
