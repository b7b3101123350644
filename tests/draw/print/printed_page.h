#pragma once
// A fixture score of tests/draw/data printed as Print prints it, its first page on a recording
// context, and what a player reads on that page taken back from the drawing: the staves (runs
// of evenly spaced staff lines), each staff's bar lines (vertical strokes over all its lines)
// and the music glyphs standing on each staff.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "draw/music_font_profile.h"
#include "draw/recording_context.h"
#include "notation/files/text/score_text_file.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "tests/draw/printed_music_check.h"

namespace kvt::test {

inline std::unique_ptr<TMusicScore> LoadDrawFixture(const std::string& name) {
  TScoreLoadResult loaded =
      LoadTextScoreFile(std::string(KVT_TEST_DATA_DIR) + "/" + name, TServices());
  EXPECT_TRUE(loaded.score) << name << " does not load";
  return std::move(loaded.score);
}

struct TPrintedStaff {
  double top = 0;                  // the top line's y
  double bottom = 0;               // the bottom line's y
  std::vector<double> barLines;    // x of each bar line, left to right
  std::vector<double> barStrokes;  // every stroke drawn over all its lines, as drawn twice too
};

class TPrintedPage {
public:
  // Prints the first page of the score at 600 dots per inch on A4.
  explicit TPrintedPage(TMusicScore& score) {
    PrintPagesOnA4(score, score.GetIncludeFlags(),
                   [&](std::unique_ptr<TRecordingContext> first, int) {
                     page = std::move(first);
                     return false;
                   });
    if (!page) page = std::make_unique<TRecordingContext>(600, 600);  // nothing to print
    ReadStaves();
  }

  const TRecordingContext& Page() const { return *page; }
  const std::vector<TPrintedStaff>& Staves() const { return staves; }

  // The music-font glyphs drawn with one of the glyph-table entries whose origin lies on the
  // staff's band (from four spaces above its top line to four below its bottom line).
  std::vector<const TRecordedOp*> GlyphsOn(const TPrintedStaff& staff,
                                           std::initializer_list<int> glyphs) const {
    const double margin = staff.bottom - staff.top;
    std::vector<const TRecordedOp*> out;
    for (const TRecordedOp& op : page->Ops()) {
      if (op.kind != TRecordedOp::TKind::kGlyph) continue;
      if (op.origin.y < staff.top - margin || op.origin.y > staff.bottom + margin) continue;
      for (int g : glyphs)
        if (MusicGlyphAt(g) && MusicGlyphAt(g)->codePoint == op.codePoint) {
          out.push_back(&op);
          break;
        }
    }
    std::sort(out.begin(), out.end(),
              [](const TRecordedOp* a, const TRecordedOp* b) { return a->origin.x < b->origin.x; });
    return out;
  }

private:
  // A recorded two-point stroke.
  static bool Segment(const TRecordedOp& op, TDcPointF& a, TDcPointF& b) {
    if (op.kind != TRecordedOp::TKind::kPath || op.paint == TPathPaint::kFill) return false;
    const auto& e = op.path.Elements();
    if (e.size() != 2) return false;
    a = e[0].p[0];
    b = e[1].p[0];
    return true;
  }

  void ReadStaves() {
    // Staff lines: long horizontal strokes; equal y's are one line drawn in pieces.
    std::vector<double> ys;
    for (const TRecordedOp& op : page->Ops()) {
      TDcPointF a, b;
      if (!Segment(op, a, b) || std::abs(a.y - b.y) > 0.5 || std::abs(b.x - a.x) < 200) continue;
      if (std::none_of(ys.begin(), ys.end(), [&](double y) { return std::abs(y - a.y) < 0.5; }))
        ys.push_back(a.y);
    }
    std::sort(ys.begin(), ys.end());
    // A staff: lines one space apart; a wider distance starts the next staff.
    for (size_t i = 0; i < ys.size();) {
      size_t j = i + 1;
      const double space = j < ys.size() ? ys[j] - ys[i] : 0;
      while (j < ys.size() && std::abs(ys[j] - ys[j - 1] - space) < 1.5) ++j;
      if (j - i >= 2) staves.push_back({ys[i], ys[j - 1], {}, {}});
      i = j;
    }
    for (TPrintedStaff& staff : staves) {
      for (const TRecordedOp& op : page->Ops()) {
        TDcPointF a, b;
        if (!Segment(op, a, b) || std::abs(a.x - b.x) > 0.5) continue;
        const double from = std::min(a.y, b.y), to = std::max(a.y, b.y);
        if (from > staff.top + 1 || to < staff.bottom - 1) continue;
        const double x = a.x - op.penWidth / 2;
        staff.barStrokes.push_back(x);
        if (std::none_of(staff.barLines.begin(), staff.barLines.end(),
                         [&](double at) { return std::abs(at - x) < 1; }))
          staff.barLines.push_back(x);
      }
      std::sort(staff.barLines.begin(), staff.barLines.end());
    }
  }

  std::unique_ptr<TRecordingContext> page;
  std::vector<TPrintedStaff> staves;
};

}  // namespace kvt::test
