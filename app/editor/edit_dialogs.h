#pragma once
// TEditDialogs: the dialogs the editing commands open, as one upward service of the view's
// host. The program's service (app/shell/qt_edit_dialogs.h) shows the Qt dialogs of
// app/dialogs/editor/; TNullEditDialogs has none; tests script the answers. A command whose
// dialog the service does not offer is disabled.
//
// The service also keeps what the dialogs remember between uses: the last "Staff Transpose"
// choice and the template item of each kind inserted through the property dialog.
//
// Contract: UI thread only; the service outlives the views that use it. Dialogs edit only the
// values handed to them, never the score: the commands apply the answers after their undo
// entry.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/editor/page_setup_form.h"
#include "notation/find/find_expression.h"
#include "notation/find/find_request.h"
#include "notation/items/notated_item.h"
#include "notation/lyrics/staff_lyrics_form.h"
#include "notation/review/score_review_table.h"

class QWidget;

namespace kvt {

class TMusicScore;
class TMusicStaff;
class TUserToolService;

// The dialogs of the editing commands.
enum class TEditDialog : int {
  kGoto,             // "Goto Measure" (38)
  kZoom,             // "Editor Zoom" (50)
  kTranspose,        // "Staff Transpose" (66)
  kRespellWarning,   // "Staff Audit Enharmonic Spelling Warning" (73)
  kItemProperties,   // the notation property dialog (51, 160 with kFind, 224, item inserts)
  kStaffProperties,  // 219 (and 51 without a selection)
  kMoveStaff,        // 223
  kLyrics,           // 37
  kFind,             // 26, 27, 28
  kUserTool,         // 17, 18
  kUserObject,       // 166: "Add Object"
  kSelectorMenu,     // the staff menu of a selector insert
  kPageSetup,        // 208
  kLayeringTool,     // 63
  kMuteList,         // 64
  kScoreReview,      // 15
  kManageObjects,    // 167: "Manage Objects"
};

// "Goto Measure": the bar range the box accepts, the bar shown (in/out) and "Make Selection".
struct TGotoRequest {
  int firstBar = 1;
  int lastBar = 1;
  int bar = 1;
  bool makeSelection = false;
  bool operator==(const TGotoRequest&) const = default;
};

// "New Key Signature Preference" of "Staff Transpose".
enum TKeyPreference : int { kKeyMinimize = 0, kKeyFavorFlats = 1, kKeyFavorSharps = 2 };

struct TTransposeChoice {
  int semitones = 0;  // -12..12
  bool updatePlayback = false;
  int keyPreference = kKeyMinimize;
  bool operator==(const TTransposeChoice&) const = default;
};

// The key-spelling steps of the transposition for a preference: flats negative, sharps
// positive, 0 for the fewest accidentals.
int KeySpellingSteps(int keyPreference);

// What the modal respelling warning steps through; the command provides it.
class TRespellWarnSteps {
public:
  virtual ~TRespellWarnSteps() = default;
  // Whether a further chord follows the one shown.
  virtual bool HasNext() const = 0;
  // Selects the next chord; false when there was none.
  virtual bool ShowNext() = 0;
  // The caret's rectangle in global (screen) coordinates, to place the dialog by.
  virtual QRect CaretRect() const = 0;
};

enum class TRespellAnswer : int { kGotoEditor, kProceed };
// How "Add Object" closed: cancelled, a type chosen, or "&Manage Objects..." pressed.
enum class TAddObjectAnswer : int { kCancel, kChosen, kManageObjects };

// Where the warning goes: horizontally centred on the screen, above the caret when the caret
// is in the screen's lower half, else below it, and at least 10 pixels inside every screen
// edge. Returns the top-left corner.
QPoint PlaceRespellWarning(const QRect& screen, const QSize& dialog, const QRect& caret);

// One remembered item per insertable kind (kItemTypeCount kinds), the caller's to copy.
class TInsertTemplates {
public:
  // The template of the kind; null when none was kept (or the kind is outside the table).
  const TNotatedItem* Get(int kind) const;
  // Keeps a copy of the item as its kind's template.
  void Keep(const TNotatedItem& item);

private:
  std::array<std::unique_ptr<TNotatedItem>, kItemTypeCount> items;
};

class TEditDialogs {
public:
  virtual ~TEditDialogs() = default;
  virtual bool IsAvailable(TEditDialog dialog) const = 0;

  // Each answers true for OK, false for Cancel (or when the dialog is not available).
  virtual bool Goto(QWidget* parent, TGotoRequest& request) = 0;
  // zoom: the score's zoom in, the chosen level's zoom out.
  virtual bool Zoom(QWidget* parent, int& zoom) = 0;
  virtual bool Transpose(QWidget* parent, TTransposeChoice& choice) = 0;
  // Modal until the user proceeds or goes back; "Show Next Chord" calls steps.ShowNext().
  virtual TRespellAnswer RespellWarning(QWidget* parent, TRespellWarnSteps& steps) = 0;
  // The notation property dialog on a new item of command's kind, edited in place.
  virtual bool EditNewItem(QWidget* parent, TNotatedItem& item, int command) = 0;
  // The notation property dialog on the staff's items first..last (inserted by a selector).
  // It may change them; the caller's undo entry covers them.
  virtual bool EditItems(QWidget* parent, TMusicStaff& staff, int first, int last) = 0;
  // "Filtered Notation Properties" on the staff's items at `items` (ascending indices), with
  // "Matching on:" showing the filter expression (UTF-8). It may change those items only.
  virtual bool EditFilteredItems(QWidget*, TMusicStaff&, const std::vector<int>& /*items*/,
                                 std::string_view /*filterText*/) {
    return false;
  }
  // "Page Setup" on the score's page settings.
  virtual bool PageSetup(QWidget* parent, TPageSetupForm& form) = 0;
  // "Staff Properties" on a copy of the score's staff `index`; the copy takes the changes.
  virtual bool StaffProperties(QWidget* parent, const TMusicScore& score, TMusicStaff& copy,
                               int index) = 0;
  // "Move Staff": index in, the chosen position out.
  virtual bool MoveStaff(QWidget* parent, const TMusicScore& score, int& index) = 0;
  // The layering tool on the shown staves: links[i] set layers staff i with staff i+1.
  virtual bool LayeringTool(QWidget* parent, const std::vector<std::u16string>& names,
                            std::vector<bool>& links, int active) = 0;
  // The mute list: one muted flag per staff of the score.
  virtual bool MuteList(QWidget* parent, const TMusicScore& score, std::vector<bool>& muted) = 0;
  // "Find" (26, 27, 28), or "Filter Expression" for a filter request: the request's text,
  // history and scope are changed only when it closes with Find or Previous (OK).
  virtual TFindAnswer Find(QWidget*, TFindRequest&) { return TFindAnswer::kCancel; }
  // "Staff Lyrics" (37): the request's form is changed only on OK (true).
  virtual bool Lyrics(QWidget*, TLyricsRequest&) { return false; }
  // "Score Review" (15): how it closed (TScoreReviewResult), the request's fields and selected
  // staff updated.
  virtual int ScoreReview(QWidget*, TScoreReviewRequest&) { return kReviewClosed; }
  // "Add Object": the type of a new user object (in: the type last chosen; out: the choice,
  // with kChosen only); kManageObjects when the user asked for Manage Objects instead.
  virtual TAddObjectAnswer ChooseUserObjectType(QWidget* parent, std::string& typeName) {
    return TAddObjectAnswer::kCancel;
  }
  // "Manage Objects": the score's user-object types, or every loaded type without a score.
  virtual void ManageObjects(QWidget*, const TMusicScore* /*score*/) {}
  // The user tools' dialogs and services (17, 18); null when there are none.
  virtual TUserToolService* UserTools() { return nullptr; }

  // What the dialogs remember between uses.
  TTransposeChoice lastTranspose;
  int marginUnit = kMarginInches;  // the unit the Margins tab shows
  TInsertTemplates templates;
  // The find text, history and scope, and the expression the searches share.
  TFindRequest lastFind;
  TKVTFindExpression findExpression;
  // The score review's chosen fields.
  std::string reviewFields{kReviewFieldsDefault};
  // The output port slots as the MIDI manager names them; unset while no manager is known.
  std::function<std::vector<std::string>()> portSlotNames;

  // The 16 output port slots with their device names, kUnavailablePortName for empty ones.
  std::vector<std::string> PortSlots() const;
  // The device name of a port; empty for an empty slot or a port outside them.
  std::string PortDeviceName(int port) const;
};

// No dialog at all: every command that needs one stays disabled.
class TNullEditDialogs final : public TEditDialogs {
public:
  bool IsAvailable(TEditDialog) const override { return false; }
  bool Goto(QWidget*, TGotoRequest&) override { return false; }
  bool Zoom(QWidget*, int&) override { return false; }
  bool Transpose(QWidget*, TTransposeChoice&) override { return false; }
  TRespellAnswer RespellWarning(QWidget*, TRespellWarnSteps&) override {
    return TRespellAnswer::kGotoEditor;
  }
  bool EditNewItem(QWidget*, TNotatedItem&, int) override { return false; }
  bool EditItems(QWidget*, TMusicStaff&, int, int) override { return false; }
  bool PageSetup(QWidget*, TPageSetupForm&) override { return false; }
  bool StaffProperties(QWidget*, const TMusicScore&, TMusicStaff&, int) override { return false; }
  bool MoveStaff(QWidget*, const TMusicScore&, int&) override { return false; }
  bool LayeringTool(QWidget*, const std::vector<std::u16string>&, std::vector<bool>&,
                    int) override {
    return false;
  }
  bool MuteList(QWidget*, const TMusicScore&, std::vector<bool>&) override { return false; }
};

}  // namespace kvt
