/*
 * Answers the editing dialogs for tests. Most dialogs record their input in a shown* field or a
 * run counter and then look at answerOk: when true they write the test's scripted values back into
 * the caller's request and report OK, and when false they leave the request as it came and report
 * Cancel. Optional on* callbacks let a test change the form or staff itself before the answer is
 * returned. RespellWarning, Find and ScoreReview do not use answerOk. They answer from onRespell,
 * findAnswer and reviewResults/reviewResult instead.
 */
#pragma once
// A scripted dialog service for the editing commands' tests: each dialog is available when the
// test says so, answers what the test set and records what it was shown.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/editor/edit_dialogs.h"
#include "notation/staff/music_staff.h"

namespace kvt::test {

class TScriptedEditDialogs final : public TEditDialogs {
public:
  // The set starts empty, so no dialog is available until a test calls MakeAvailable.
  bool IsAvailable(TEditDialog dialog) const override { return available.count(dialog) != 0; }
  void MakeAvailable(std::initializer_list<TEditDialog> dialogs) { available.insert(dialogs); }

  // Only the last request is kept. On Cancel the caller's request is left exactly as it was passed
  // in.
  bool Goto(QWidget*, TGotoRequest& request) override {
    shownGoto = request;
    if (!answerOk) return false;
    request.bar = gotoBar;
    request.makeSelection = gotoSelection;
    return true;
  }
  // The zoom shown is recorded before it is overwritten, so shownZoom holds the caller's values,
  // not zoomAnswer.
  bool Zoom(QWidget*, int& zoom) override {
    shownZoom.push_back(zoom);
    if (!answerOk) return false;
    zoom = zoomAnswer;
    return true;
  }
  bool Transpose(QWidget*, TTransposeChoice& choice) override {
    shownTranspose.push_back(choice);
    if (!answerOk) return false;
    choice = transpose;
    return true;
  }
  // answerOk plays no part here. Without onRespell every warning answers kProceed, and respellRuns
  // counts each call either way.
  TRespellAnswer RespellWarning(QWidget*, TRespellWarnSteps& steps) override {
    ++respellRuns;
    return onRespell ? onRespell(steps) : TRespellAnswer::kProceed;
  }
  // onEditItem runs on Cancel too, unlike EditItems. The item's staff position is read before the
  // callback can change it.
  bool EditNewItem(QWidget*, TNotatedItem& item, int command) override {
    editedCommands.push_back(command);
    shownItemPos.push_back(item.GetStaffPos());
    if (onEditItem) onEditItem(item);
    return answerOk;
  }
  // The range is recorded on every call, but onEditItems only changes the staff when the answer is
  // OK.
  bool EditItems(QWidget*, TMusicStaff& staff, int first, int last) override {
    editedRanges.push_back({first, last});
    if (answerOk && onEditItems) onEditItems(staff, first, last);
    return answerOk;
  }
  TUserToolService* UserTools() override { return userTools; }
  // userObjectManage takes precedence over answerOk. The type name is recorded before
  // userObjectType replaces it.
  TAddObjectAnswer ChooseUserObjectType(QWidget*, std::string& typeName) override {
    shownUserObjectTypes.push_back(typeName);
    if (userObjectManage) return TAddObjectAnswer::kManageObjects;
    if (!answerOk) return TAddObjectAnswer::kCancel;
    typeName = userObjectType;
    return TAddObjectAnswer::kChosen;
  }
  void ManageObjects(QWidget*, const TMusicScore* score) override {
    manageObjectsScores.push_back(score);
  }
  // The filter text is copied into the record because the view may not outlive the call. On OK,
  // onEditItem is applied to each listed item in list order.
  bool EditFilteredItems(QWidget*, TMusicStaff& staff, const std::vector<int>& items,
                         std::string_view filterText) override {
    filteredRuns.push_back({items, std::string(filterText)});
    if (answerOk && onEditItem)
      for (int i : items) onEditItem(*staff.GetItem(i));
    return answerOk;
  }

  bool PageSetup(QWidget*, TPageSetupForm& form) override {
    ++pageSetupRuns;
    if (onPageSetup) onPageSetup(form);
    return answerOk;
  }
  // StaffProperties and MoveStaff both append to shownStaffIndex, so a test running both reads one
  // mixed list.
  bool StaffProperties(QWidget*, const TMusicScore&, TMusicStaff& copy, int index) override {
    shownStaffIndex.push_back(index);
    if (onStaffProperties) onStaffProperties(copy);
    return answerOk;
  }
  bool MoveStaff(QWidget*, const TMusicScore&, int& index) override {
    shownStaffIndex.push_back(index);
    if (!answerOk) return false;
    index = moveTo;
    return true;
  }
  // Unlike most dialogs here, LayeringTool and MuteList record nothing. On OK they replace the
  // whole vector with the scripted one.
  bool LayeringTool(QWidget*, const std::vector<std::u16string>&, std::vector<bool>& links,
                    int) override {
    if (!answerOk) return false;
    links = layerLinks;
    return true;
  }
  bool MuteList(QWidget*, const TMusicScore&, std::vector<bool>& muted) override {
    if (!answerOk) return false;
    muted = mutedAnswer;
    return true;
  }
  // Any answer other than kCancel writes findText and findScope into the request, whatever
  // answerOk says.
  TFindAnswer Find(QWidget*, TFindRequest& request) override {
    shownFind.push_back(request);
    if (findAnswer != TFindAnswer::kCancel) {
      request.text = findText;
      request.scope = findScope;
    }
    return findAnswer;
  }
  bool Lyrics(QWidget*, TLyricsRequest& request) override {
    shownLyrics.push_back(request);
    if (!answerOk) return false;
    if (onLyrics) onLyrics(request.form);
    return true;
  }
  // onReview sees the request before reviewStaff overwrites selectedStaff. With reviewResults {3,
  // 5}, the first run returns 3, the second 5, and every later run returns reviewResult.
  int ScoreReview(QWidget*, TScoreReviewRequest& request) override {
    ++reviewRuns;
    shownReviewStaff.push_back(request.selectedStaff);
    if (onReview) onReview(request);
    if (reviewStaff >= 0) request.selectedStaff = reviewStaff;
    if (reviewResults.empty()) return reviewResult;
    const int result = reviewResults.front();
    reviewResults.erase(reviewResults.begin());
    return result;
  }

  std::set<TEditDialog> available;
  int pageSetupRuns = 0;
  std::function<void(TPageSetupForm&)> onPageSetup;
  std::function<void(TMusicStaff&)> onStaffProperties;
  // Shared by StaffProperties and MoveStaff.
  std::vector<int> shownStaffIndex;
  int moveTo = 0;
  std::vector<bool> layerLinks;
  std::vector<bool> mutedAnswer;
  TFindAnswer findAnswer = TFindAnswer::kFind;
  std::string findText;
  int findScope = kFindStaffOnly;
  std::vector<TFindRequest> shownFind;
  std::function<void(TLyricsForm&)> onLyrics;
  std::vector<TLyricsRequest> shownLyrics;
  int reviewResult = kReviewClosed;
  // Answers of the review's first runs, in turn; reviewResult once they are used up.
  std::vector<int> reviewResults;
  // -1 leaves the request's selectedStaff as the caller set it.
  int reviewStaff = -1;
  int reviewRuns = 0;
  std::vector<int> shownReviewStaff;
  std::function<void(const TScoreReviewRequest&)> onReview;
  // The OK/Cancel switch that most dialogs here share.
  bool answerOk = true;
  int gotoBar = 1;
  bool gotoSelection = false;
  TGotoRequest shownGoto;
  int zoomAnswer = 0;
  std::vector<int> shownZoom;
  TTransposeChoice transpose;
  std::vector<TTransposeChoice> shownTranspose;
  std::function<TRespellAnswer(TRespellWarnSteps&)> onRespell;
  int respellRuns = 0;
  std::function<void(TNotatedItem&)> onEditItem;
  std::vector<int> editedCommands;
  std::vector<int> shownItemPos;
  // What OK on the property dialog does to the items (nothing unless set).
  std::function<void(TMusicStaff&, int, int)> onEditItems;
  std::vector<std::pair<int, int>> editedRanges;
  std::string userObjectType = "Thing";
  TUserToolService* userTools = nullptr;
  std::vector<std::string> shownUserObjectTypes;
  // "Add Object" answers with its "&Manage Objects..." button.
  bool userObjectManage = false;
  // The score of each Manage Objects run.
  std::vector<const TMusicScore*> manageObjectsScores;
  // The items and the "Matching on:" text of each filtered run (OK applies onEditItem to each).
  struct TFilteredRun {
    std::vector<int> items;
    std::string filterText;
  };
  std::vector<TFilteredRun> filteredRuns;
};

}  // namespace kvt::test
