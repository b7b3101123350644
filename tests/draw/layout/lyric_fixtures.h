#pragma once
// Small scores whose lyric line, hung where the staff's boundary and lyric settings put it,
// would lie on the staff's own ink: a stems-down beam reaching into the syllables, a slur hanging
// below the notes through them, a stems-up beam into lyrics above the staff, a stems-down triplet
// whose number stands under its beam. A plain staff
// stands on the lyrics' side, so that the line's move shows in the gap, not in that staff. The draw
// tests print and lay them out, the score window's tests show them; both read the ink back
// through the printed-music check.

#include <memory>
#include <ostream>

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

// A stems-down triplet on the middle lines, its number under the beam, a syllable at each note:
// the number belongs with its notes, so the line goes below it.
inline void TripletOverTheLyrics(TMusicScore& score) {
  TStaffBuilder b(LyricStaff(score, u"di ma so ka ve", kLyricsBottom));
  b.Note(2).SetStemDir(kStemUp);
  BeamedTriplet(b, {0, 1, 0}, {0, 0, 0});
  b.Note(2, kDurHalf).SetStemDir(kStemUp);
  b.Bar();
  b.Note(2, kDurWhole);
  PlainStaff(score);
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
