/*
 * Builds score windows for the main frame. The three-argument form passes a default TAutosaveClaim
 * to the four-argument form. That form constructs the window on the frame's host, records whether
 * the source was damaged, and adds the window to the frame's MDI area.
 */
#include "app/shell/score_window_factory.h"

#include "app/editor/score_window.h"
#include "app/shell/main_frame.h"
#include "notation/staff/music_score.h"
#include "platform/autosave_store.h"

namespace kvt {

TScoreWindow* CreateScoreWindow(TTarlowmedeFrame& frame, std::unique_ptr<TMusicScore> score,
                                const TScoreWindowRequest& request) {
  return CreateScoreWindow(frame, std::move(score), request, TAutosaveClaim());
}

TScoreWindow* CreateScoreWindow(TTarlowmedeFrame& frame, std::unique_ptr<TMusicScore> score,
                                const TScoreWindowRequest& request, TAutosaveClaim claim) {
  // A null score creates no window and returns null.
  if (score == nullptr) return nullptr;
  // The score and the autosave claim are moved into the window.
  auto* window = new TScoreWindow(frame.Host(), request.path, std::move(score), request.mode,
                                  request.bound, std::move(claim));
  window->Document().SetSourceDamaged(request.damaged);
  window->AddToArea(frame.Client());
  return window;
}

}  // namespace kvt
