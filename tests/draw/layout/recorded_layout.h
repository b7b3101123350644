#pragma once
// A score laid out through a score layout on one wide line, every staff in order, and drawn
// on a recording context in one draw mode: what the layout tests read back.

#include <memory>

#include "draw/layout/score_draw_info.h"
#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "draw/staff_color_handles.h"
#include "notation/staff/music_fonts_data.h"
#include "notation/staff/music_score.h"

namespace kvt::test {

struct TRecordedLayout {
  // score: not owned, must outlive the object (the layout keeps it).
  TRecordedLayout(TMusicScore& score, int mode)
      : layout(std::make_unique<TScoreDrawInfo>(score, fonts, mode)) {
    for (int s = 0; s < score.GetStaffCount(); ++s) layout->AddStaff(s);
    layout->LayoutStavesFromItems({}, 1 << 20);
    layout->BreakAndJustify(1 << 20);
    fonts.BeginDrawing(&dc, &dc);
    layout->Draw(1 << 20, 100, 0);
    fonts.EndDrawing();
  }

  TMusicFontsData data;
  TStaffColorHandles colors;
  TMusicFonts fonts{data, colors, 20};
  TRecordingContext dc;
  std::unique_ptr<TScoreDrawInfo> layout;
};

}  // namespace kvt::test
