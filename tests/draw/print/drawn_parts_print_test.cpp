// What a printed page records of each operation: the part of the music the drawing code said it
// drew, so that checks and layout can tell a slur from a stem and a dynamic from a lyric.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

#include "draw/music_font_profile.h"
#include "notation/staff/music_score.h"
#include "tests/draw/printed_music_check.h"
#include "tests/notation/realistic_score.h"
#include "utils/bool_array.h"

namespace kvt {
namespace {

bool IsGlyphOf(const TRecordedOp& op, std::initializer_list<std::string_view> names) {
  if (op.kind != TRecordedOp::TKind::kGlyph) return false;
  for (int i = 0; i < kMusicGlyphCount; ++i)
    if (const TMusicGlyph* g = MusicGlyphAt(i); g && g->codePoint == op.codePoint)
      for (std::string_view name : names)
        if (g->name.substr(0, name.size()) == name) return true;
  return false;
}

TEST(DrawnPartsPrint, EveryPartOfTheMusicIsRecordedAsWhatItIs) {
  std::map<TDrawnPart, int> seen;
  // A piano score with slurs, ties, beams, tuplets, hairpins, dynamics and texts, and every
  // section of the orchestra, the soprano's lyrics among them.
  for (const auto& [staves, bars, seed] : {std::tuple{2, 32, 329}, std::tuple{12, 16, 302}}) {
    std::unique_ptr<TMusicScore> score = MakeRealisticScore(staves, bars, seed);
    TKVBoolArray all(score->GetStaffCount());
    all.SetAll(true);
    PrintPagesOnA4(*score, all, [&](std::unique_ptr<TRecordingContext> page, int) {
      for (const TRecordedOp& op : page->Ops()) {
        const TDrawnPart part = op.source.part;
        ++seen[part];
        const bool path = op.kind == TRecordedOp::TKind::kPath;
        const TDcRect& ink = op.ink;
        switch (part) {
          case TDrawnPart::kStem:
            EXPECT_TRUE(path && ink.right - ink.left < ink.bottom - ink.top) << "a stem stands";
            break;
          case TDrawnPart::kBeam: EXPECT_TRUE(path && op.paint != TPathPaint::kStroke); break;
          case TDrawnPart::kSlur:
          case TDrawnPart::kTie:
          case TDrawnPart::kHairpin:
          case TDrawnPart::kLedgerLine: EXPECT_TRUE(path); break;
          case TDrawnPart::kFlag: EXPECT_TRUE(IsGlyphOf(op, {"flag"})); break;
          case TDrawnPart::kAccidental: EXPECT_TRUE(IsGlyphOf(op, {"accidental"})); break;
          case TDrawnPart::kDot: EXPECT_TRUE(IsGlyphOf(op, {"augmentationDot"})); break;
          case TDrawnPart::kArticulation:
            EXPECT_TRUE(IsGlyphOf(op, {"artic", "augmentationDot"}));
            break;
          case TDrawnPart::kTuplet: EXPECT_TRUE(path || IsGlyphOf(op, {"tuplet"})); break;
          case TDrawnPart::kLyric: EXPECT_EQ(op.kind, TRecordedOp::TKind::kText); break;
          case TDrawnPart::kNote:
            EXPECT_TRUE(IsGlyphOf(op, {"notehead", "rest"})) << "heads and rests only";
            break;
          default: break;
        }
        // Only the voices of a chord are told apart.
        if (op.source.member >= 0) {
          EXPECT_GE(op.source.item, 0);
        }
      }
      return true;
    });
  }
  for (const TDrawnPart part :
       {TDrawnPart::kNote, TDrawnPart::kStem, TDrawnPart::kFlag, TDrawnPart::kAccidental,
        TDrawnPart::kDot, TDrawnPart::kLedgerLine, TDrawnPart::kArticulation, TDrawnPart::kTie,
        TDrawnPart::kSlur, TDrawnPart::kBeam, TDrawnPart::kTuplet, TDrawnPart::kHairpin,
        TDrawnPart::kExpression, TDrawnPart::kLyric, TDrawnPart::kBarLine})
    EXPECT_GT(seen[part], 0) << "part " << static_cast<int>(part) << " never recorded";
}

}  // namespace
}  // namespace kvt
