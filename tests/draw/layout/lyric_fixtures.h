#pragma once
// Small scores whose lyric line, hung where the staff's boundary and lyric settings put it,
// would lie on the staff's own ink: a stems-down beam reaching into the syllables, a slur hanging
// below the notes through them, a stems-up beam into lyrics above the staff, stems-down triplets
// whose number stands under its beam, under a word, between two words or pushed down by a low
// beam. A plain staff stands on the lyrics' side, so that the line's move shows in the gap, not
// in that staff. The draw tests print and lay them out, the score window's tests show them; both
// read the ink back through the printed-music check.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>

#include "draw/recording_context.h"
#include "notation/items/lyric_text.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "notation/staff/staff_lyrics.h"
#include "tests/draw/layout/tuplet_fixtures.h"
#include "tests/notation/staff_builder.h"

namespace kvt::test {

struct TLyricCase {
  const char* name;
  void (*build)(TMusicScore& score);
  int lyricStaff = 0;
};

inline void PrintTo(const TLyricCase& c, std::ostream* os) { *os << c.name; }

// A staff whose boundary on the lyrics' side leaves the lines little room, with one verse.
inline TMusicStaff& LyricStaff(TMusicScore& score, const char16_t* verse, int placement) {
  score.AddStaff(std::make_unique<TMusicStaff>());
  TMusicStaff& staff = *score.GetStaff(score.GetLastIndex());
  staff.SetBoundaries(-9, 9);
  auto line = std::make_unique<TLyricText>();
  line->ReadFromEdit(verse, false);
  staff.MakeLyrics().Add(std::move(line));
  staff.GetLyrics()->SetPlacement(placement);
  return staff;
}

// A staff of quarters on the lyrics' side of the lyric staff.
inline void PlainStaff(TMusicScore& score) {
  score.AddStaff(std::make_unique<TMusicStaff>());
  TStaffBuilder(*score.GetStaff(score.GetLastIndex())).QuarterBars(2);
}

// Four eighths at pos beamed with their stems `stem`.
inline void BeamedEighths(TStaffBuilder& b, int pos, int stem) {
  for (int i = 0; i < 4; ++i) {
    TMusicNote& n = b.Note(pos, kDurEighth);
    n.SetStemDir(stem);
    n.SetBeamState(i == 0 ? kGroupFirst : i == 3 ? kGroupEnd : kGroupMiddle);
    n.Update();
  }
}

// Eighths on the middle line beamed under the staff, a syllable at each.
inline void BeamOverTheLyrics(TMusicScore& score) {
  TStaffBuilder b(LyricStaff(score, u"sing-ing home a-gain and home a-gain", kLyricsBottom));
  b.Note(2).SetStemDir(kStemUp);
  BeamedEighths(b, 0, kStemDown);
  b.Note(2).SetStemDir(kStemUp);
  b.Bar();
  b.Note(2, kDurWhole);
  PlainStaff(score);
}

// A slur under a bar of stems-up notes low on the staff, arching down through the line (the
// slurred notes hold the first syllable), then a bar of a syllable at each note.
inline void SlurThroughTheLyrics(TMusicScore& score) {
  TStaffBuilder b(LyricStaff(score, u"ah and so a-gain", kLyricsBottom));
  for (int i = 0; i < 4; ++i) {
    TMusicNote& n = b.Note(3);
    n.SetStemDir(kStemUp);
    if (i < 3) n.SetNoteFlag(kFlagSlur);
    if (i > 0) n.SetSlurIn(true);
    if (i == 0) n.SetSlurDown(true);
  }
  b.Bar();
  for (int i = 0; i < 4; ++i) b.Note(2).SetStemDir(kStemUp);
  PlainStaff(score);
}

// Eighths on the middle line beamed over the staff, the lyrics above it.
inline void BeamUnderLyricsAbove(TMusicScore& score) {
  PlainStaff(score);
  TStaffBuilder b(LyricStaff(score, u"sing-ing home a-gain and home", kLyricsTop));
  b.Note(-2).SetStemDir(kStemDown);
  BeamedEighths(b, 0, kStemUp);
  b.Note(-2).SetStemDir(kStemDown);
  b.Bar();
  b.Note(-2, kDurWhole);
}

// A bar of a quarter, a stems-down triplet of eighths at `pos` with `flags` (each slurred into
// from the one before when `slurredIn`, taking no syllable then) and a half, over a verse.
inline void TripletOverAVerse(TMusicScore& score, const char16_t* verse, const int (&pos)[3],
                              const uint16_t (&flags)[3], bool slurredIn) {
  TStaffBuilder b(LyricStaff(score, verse, kLyricsBottom));
  b.Note(2).SetStemDir(kStemUp);
  for (int i = 0; i < 3; ++i) {
    TMusicNote& n = b.Note(pos[i], kDurEighth, flags[i]);
    n.SetStemDir(kStemDown);
    n.SetSlurIn(slurredIn && i > 0);
    n.SetTripletState(i == 0 ? kGroupFirst : i == 1 ? kGroupMiddle : kGroupEnd);
    n.SetBeamState(i == 0 ? kGroupFirst : i == 1 ? kGroupMiddle : kGroupEnd);
    n.Update();
  }
  b.Note(2, kDurHalf).SetStemDir(kStemUp);
  b.Bar();
  b.Note(2, kDurWhole);
  PlainStaff(score);
}

// A stems-down triplet on the middle lines, its number under the beam, a syllable at each note:
// the number belongs with its notes, so the line goes below it.
inline void TripletOverTheLyrics(TMusicScore& score) {
  TripletOverAVerse(score, u"di ma so ka ve", {0, 1, 0}, {0, 0, 0}, false);
}

// A slurred triplet with a syllable on its first note only: its number stands between two words
// at the line's level, where it would read as one of them.
inline void SlurredTripletBetweenWords(TMusicScore& score) {
  TripletOverAVerse(score, u"ah i ka ve", {0, 1, 0}, {kMaskSlur, kMaskSlur, 0}, true);
}

// A triplet low on the staff: its beam hangs into the line, and the number, moved clear of the
// beam, would go on down through the words.
inline void LowTripletOverTheLyrics(TMusicScore& score) {
  TripletOverAVerse(score, u"di ma so ka ve", {4, 2, 1}, {0, 0, kMaskAccent}, false);
}

// How far the top of the staff's lyric ink stands below the bottom of its tuplet numbers'
// ink, as drawn; NaN without either.
inline double TupletNumberToWordsGap(const TRecordingContext& dc, int staff) {
  double numberBottom = -std::numeric_limits<double>::infinity();
  double lyricTop = std::numeric_limits<double>::infinity();
  for (const TRecordedOp& op : dc.Ops()) {
    if (op.source.staff != staff || op.ink.IsEmpty()) continue;
    if (op.source.part == TDrawnPart::kTuplet)
      numberBottom = std::max<double>(numberBottom, op.ink.bottom);
    if (op.source.part == TDrawnPart::kLyric) lyricTop = std::min<double>(lyricTop, op.ink.top);
  }
  const bool both = std::isfinite(numberBottom) && std::isfinite(lyricTop);
  return both ? lyricTop - numberBottom : std::numeric_limits<double>::quiet_NaN();
}

inline const TLyricCase (&TupletLyricCases())[3] {
  static const TLyricCase cases[] = {
      {"TripletOverTheLyrics", TripletOverTheLyrics},
      {"SlurredTripletBetweenWords", SlurredTripletBetweenWords},
      {"LowTripletOverTheLyrics", LowTripletOverTheLyrics},
  };
  return cases;
}

inline const TLyricCase (&LyricCases())[4] {
  static const TLyricCase cases[] = {
      {"BeamOverTheLyrics", BeamOverTheLyrics},
      {"SlurThroughTheLyrics", SlurThroughTheLyrics},
      {"BeamUnderLyricsAbove", BeamUnderLyricsAbove, 1},
      {"TripletOverTheLyrics", TripletOverTheLyrics},
  };
  return cases;
}

}  // namespace kvt::test
