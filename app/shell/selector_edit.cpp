#include "app/shell/selector_edit.h"

#include <QMdiArea>
#include <cstdio>
#include <memory>
#include <string>

#include "app/editor/score_window.h"
#include "app/editor/selector_source.h"
#include "app/shell/app_folders.h"
#include "app/shell/main_frame.h"
#include "app/shell/score_resource.h"
#include "app/shell/score_window_factory.h"
#include "app/shell/selector_set.h"
#include "app/shell/tarlowmede_app.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"

namespace kvt {

namespace {

// The selector's score: the user's file, the program's own, or one new staff.
std::unique_ptr<TMusicScore> SelectorScoreToEdit(TTarlowmedeFrame& frame, int id) {
  const std::string name = SelectorFileName(id);
  std::unique_ptr<TMusicScore> score =
      LoadScoreResource(frame.App().GetFolder(kFolderConfig), name);
  if (!score) score = LoadScoreResource(BuiltInSelectorFolder(), name);
  if (!score) {
    score = std::make_unique<TMusicScore>();
    score->AddStaff(std::make_unique<TMusicStaff>());
  }
  return score;
}

}  // namespace

TScoreWindow* EditSelector(TTarlowmedeFrame& frame, int id, int /*mode*/) {
  if (id < kCmdFirstSelector || id > kCmdLastSelector) return nullptr;
  char name[8];
  std::snprintf(name, sizeof name, ":%03x", static_cast<unsigned>(id));
  if (TScoreWindow* open = frame.FindScoreWindow(name)) {
    frame.Client().setActiveSubWindow(open);
    return open;
  }
  TScoreWindowRequest request;
  request.path = name;
  request.mode = kOpenSelectorEdit;
  request.bound = true;
  return CreateScoreWindow(frame, SelectorScoreToEdit(frame, id), request);
}

}  // namespace kvt
