#pragma once
// Test support: closes every score window of the frame without a save question. Each is marked
// saved first, as a test that failed half-way may leave changes, and the question would wait
// for an answer for ever.

#include <QMdiSubWindow>

#include "app/editor/score_document.h"
#include "app/editor/score_window.h"
#include "app/shell/main_frame.h"

namespace kvt::test {

inline void DiscardScoreWindows(TTarlowmedeFrame& frame) {
  for (QMdiSubWindow* window : frame.ScoreWindows()) {
    if (auto* score = dynamic_cast<TScoreWindow*>(window)) score->Document().MarkSaved();
    delete window;
  }
}

}  // namespace kvt::test
