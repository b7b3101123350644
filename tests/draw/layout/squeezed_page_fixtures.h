#pragma once
// A few staves whose marks stand far out from their lines (a dynamic and a crescendo low under
// each staff, a text high over it) on a page far too short for them: the page closes the
// system up and then draws it smaller. The draw tests print it and show it through a score
// layout, the score window's tests through the window; both read it with the printed-music
// check.

#include <memory>

#include "notation/items/dynamic_level_data.h"
#include "notation/items/song_note.h"
#include "notation/staff/music_score.h"
#include "tests/draw/layout/mark_fixtures.h"

namespace kvt::test {

// Five staves of two bars: under each a dynamic and a crescendo in the first bar, low below
// its lines, and over each a text in the second bar, high above them; the marks of two
// neighbouring staves stand apart along the line, so closing the gap brings each near the
// other staff. The page's margins leave it three inches of A4's height.
inline void StavesWithFarMarksOnAShortPage(TMusicScore& score) {
  for (int s = 0; s < 5; ++s) {
    TStaffBuilder b(NewStaff(score));
    PlaceMark(b, std::make_unique<TDynamicLevelData>(kDynFF), 10.0);
    for (int i = 0; i < 4; ++i) b.Note(-4, kDurQuarter, i < 3 ? kMaskCrescendo : 0);
    b.Bar();
    b.Note(4);
    b.Note(4);
    PlaceMark(b, Text(u"dolce"), -11.0);
    b.Note(4);
    b.Note(4);
  }
  constexpr float kA4Height = 11.69f, kPrintable = 3.0f;
  TPageMargins margins = score.GetMargins();
  margins.top = margins.bottom = (kA4Height - kPrintable) / 2;
  score.SetMargins(margins);
}

}  // namespace kvt::test
