#pragma once
// TKVFindDlg: the "Find" dialog (607) of the find commands and the "Filter Expression" dialog
// (619) of the filtered properties: a text field with the find history, the scope (Find only),
// the "::" menu of preset expressions and a live count.
//
// Live count: every change of the text, the scope or a preset restarts a one-shot timer
// (kCountDelayMs); when it fires (or RunCount is called) the text is compiled into the
// dialog's own expression and counted (CountMatches): Find shows the matches ahead and behind
// the caret in its Find and Previous captions and the matches inside a selection of more
// than one item in the status line; Filter Expression shows "<matches> of <selected items>".
// A text that is empty or starts with ":" is not counted, nor one that does not compile.
//
// The history list: opened over an empty field it shows " -- " until it closes without a
// choice; Delete or Backspace on a highlighted entry deletes it from the history (EditFind hands
// the shortened history back however the dialog closes); other typing closes the list and
// goes to the field.
//
// Closing with Find, Previous or OK needs a text that compiles; otherwise the dialog stays
// open (a compile error is shown in a box captioned "Error" with PCRE2's message and offset).
// The request is changed only by Apply, after the dialog answered Find or Previous.

#include <QPointer>
#include <QString>
#include <string>
#include <vector>

#include "app/dialogs/base/app_dialog.h"
#include "notation/find/find_expression.h"
#include "notation/find/find_request.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace kvt {

class TKVFindDlg : public TKVTAppDialog {
public:
  static constexpr int32_t kFindDialogId = 607;
  static constexpr int32_t kFilterDialogId = 619;
  static constexpr int32_t kTextId = 100;
  static constexpr int32_t kScopeFirstId = 105;  // 105 + scope
  static constexpr int32_t kPresetsId = 110;
  static constexpr int32_t kStatusId = 149;
  static constexpr int32_t kFindId = 150;
  static constexpr int32_t kPreviousId = 151;
  static constexpr int kCountDelayMs = 1000;

  TKVFindDlg(QWidget* parent, const TFindRequest& request);

  // The button that closed the dialog (kCancel until one did).
  TFindAnswer Answer() const { return answer; }
  // The text and the scope into the request (the caller keeps the history).
  void Apply(TFindRequest& request) const;
  // The history list as it stands, and whether an entry was deleted from it.
  std::vector<std::string> History() const;
  bool HistoryEdited() const { return historyEdited; }

  // The count the timer would run, now.
  void RunCount();
  bool CountPending() const;

  // The preset rows (label, expression); a null label is a separator.
  struct TPreset {
    const char* label;
    const char* expression;
  };
  static const TPreset kPresets[];
  static const size_t kPresetCount;
  // Puts a preset's expression into the text field and schedules a count.
  void ChoosePreset(size_t index);

  void reject() override;

  // What the field shows while the list is open over an empty text.
  static constexpr const char* kPlaceholder = " -- ";

private:
  class THistoryBox;
  void ScheduleCount();
  void ClearCount();
  void CloseWith(TFindAnswer button);
  QString Text() const;
  int Scope() const;

  TFindRequest request;
  TKVTFindExpression countExpression;
  TFindAnswer answer = TFindAnswer::kCancel;
  QPointer<QComboBox> text;
  QPointer<QButtonGroup> scope;
  QPointer<QLabel> status;
  QPointer<QPushButton> find;
  QPointer<QPushButton> previous;
  QPointer<QTimer> timer;
  QString findCaption;
  QString previousCaption;
  bool counted = false;
  bool historyEdited = false;
  std::string lastCountText;
  int lastCountScope = -1;
};

// Runs the dialog modally; the request changes only when it closes with Find or Previous.
TFindAnswer EditFind(QWidget* parent, TFindRequest& request);

}  // namespace kvt
