/*
 * Tests the free helpers in staff_utils: tick arithmetic for bars, beats and duration codes, where
 * a whole note is 768 ticks and each code halves it. They also cover fitting an item's duration to
 * a tick budget, making tied continuation copies, and spelling MIDI pitches as staff positions by
 * clef and key. MIDI note names and the clearance between accidentals are tested as well. Invalid
 * input throws TPreconditionError where the tests say so; other odd input is clamped or folded by
 * octaves.
 */
#include "notation/items/item_cast.h"
#include "notation/staff/staff_utils.h"

#include <gtest/gtest.h>

#include <memory>

#include "notation/items/chord_data.h"
#include "notation/items/music_note.h"
#include "notation/items/rest_chord.h"
#include "notation/items/rest_note.h"
#include "notation/items/tempo_data.h"
#include "notation/items/time_signature_data.h"
#include "utils/precondition.h"

namespace kvt {
namespace {

struct BeatCase {
  // beats and exponent form the time signature beats / 2^exponent; dotted asks for compound beats;
  // bar and beat are the expected ticks.
  int beats;
  int exponent;
  bool dotted;
  int bar;
  int beat;
};

TEST(StaffUtilsTest, BarAndBeatDurations) {
  // A beat is 768 >> exponent, so 6/8 has 96-tick beats. Dotted compound meters group them by
  // three: 6/8, 9/8 and 12/8 give 288. 3/8 has only one group, so it keeps 96. Zero or negative
  // beats count as one beat. The exponent is limited to 0..7: 40 acts as 7 (6 ticks) and -1 as 0
  // (768 ticks).
  const BeatCase cases[] = {
      {4, 2, false, 768, 192},   {3, 2, false, 576, 192}, {6, 3, false, 576, 96},
      {6, 3, true, 576, 288},    {9, 3, true, 864, 288},  {12, 3, true, 1152, 288},
      // 3/8 is not compound: one group of three is a single beat each.
      {3, 3, true, 288, 96},     {2, 1, false, 768, 384},
      // No beats: one beat, never a division by zero.
      {0, 2, false, 192, 192},   {-5, 2, true, 192, 192},
      // Exponents past the field are limited instead of shifting out of range.
      {4, 40, false, 4 * (768 >> 7), 768 >> 7}, {4, -1, false, 3072, 768},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.beats << "/" << c.exponent << " dotted " << c.dotted);
    EXPECT_EQ(GetBarDuration(c.beats, c.exponent), c.bar);
    EXPECT_EQ(GetBeatDuration(c.beats, c.exponent, c.dotted), c.beat);
  }
  // The same rule applied through a TTimeSignatureData.
  TTimeSignatureData sig(6, 3);
  EXPECT_EQ(GetTimeSigBeatDuration(sig, true), 288);
  EXPECT_EQ(GetTimeSigBeatDuration(sig, false), 96);
}

// Arguments are value, low, high; low above high throws rather than picking an end.
TEST(StaffUtilsTest, ClampToIntervalRefusesAnEmptyInterval) {
  EXPECT_EQ(ClampToInterval(5, 1, 3), 3);
  EXPECT_EQ(ClampToInterval(-5, 1, 3), 1);
  EXPECT_EQ(ClampToInterval(2, 2, 2), 2);
  EXPECT_THROW(ClampToInterval(5, 3, 1), TPreconditionError);
}

// Ticks are 768 >> code. Negative codes give 768, and a shift far past the width gives 0.
TEST(StaffUtilsTest, DurationTicksHalveFromTheWholeNote) {
  EXPECT_EQ(GetDurationTicks(0), 768);
  EXPECT_EQ(GetDurationTicks(2), 192);
  EXPECT_EQ(GetDurationTicks(6), 12);
  EXPECT_EQ(GetDurationTicks(7), 6);
  EXPECT_EQ(GetDurationTicks(-3), 768);
  EXPECT_EQ(GetDurationTicks(40), 0);
}

struct FitCase {
  // ticks is the budget and triplets allows triplet candidates. fitted is the returned duration,
  // and the remaining fields describe the note afterwards.
  int ticks;
  bool triplets;
  int fitted;
  int code;
  bool dotted;
  int triplet;
};

class FitTest : public testing::TestWithParam<FitCase> {};

// Candidates are tried in a fixed order, and the first not above the budget wins. With triplets
// on, a triplet candidate is tried right after its plain note. So 600 gives the whole triplet 512
// before the dotted half 576.
TEST_P(FitTest, NoteTakesTheLongestCandidateNotAboveTheTicks) {
  const FitCase& c = GetParam();
  // Start from a double-dotted triplet so every field must be rewritten.
  TMusicNote note(0, kDur16th, kMaskDblDotted, kAccNone);
  note.SetTripletState(kGroupMiddle);
  EXPECT_EQ(SetItemDurationToFit(&note, c.ticks, c.triplets), c.fitted);
  EXPECT_EQ(note.GetDurationCode(), c.code);
  EXPECT_EQ(note.IsDotted(), c.dotted);
  EXPECT_FALSE(note.IsDblDotted());
  EXPECT_EQ(note.GetTripletState(), c.triplet);
  EXPECT_EQ(note.GetDuration(), c.fitted);
}

// Triplet candidates are two thirds of the plain length: 768 gives 512, 384 gives 256, and 12
// gives 8. A triplet choice sets the note's state to kGroupFirst. A budget below every candidate
// returns the shortest one, 12, or 8 with triplets.
INSTANTIATE_TEST_SUITE_P(
    Candidates, FitTest,
    testing::Values(FitCase{2000, false, 1152, 0, true, kGroupNone},
                    FitCase{1152, true, 1152, 0, true, kGroupNone},
                    FitCase{1000, false, 768, 0, false, kGroupNone},
                    FitCase{700, false, 576, 1, true, kGroupNone},
                    // The whole-note triplet sits between the whole and the dotted half.
                    FitCase{600, true, 512, 0, false, kGroupFirst},
                    FitCase{600, false, 576, 1, true, kGroupNone},
                    FitCase{300, false, 288, 2, true, kGroupNone},
                    // The half-note triplet comes before the dotted quarter.
                    FitCase{300, true, 256, 1, false, kGroupFirst},
                    FitCase{270, true, 256, 1, false, kGroupFirst},
                    FitCase{200, false, 192, 2, false, kGroupNone},
                    FitCase{100, false, 96, 3, false, kGroupNone},
                    FitCase{20, false, 18, 6, true, kGroupNone},
                    FitCase{12, false, 12, 6, false, kGroupNone},
                    FitCase{10, true, 8, 6, false, kGroupFirst},
                    // Below the shortest candidate the item takes it: more than asked, so a
                    // splitting loop sees nothing left instead of spinning on the remainder.
                    FitCase{5, false, 12, 6, false, kGroupNone},
                    FitCase{0, true, 8, 6, false, kGroupFirst},
                    FitCase{-100, false, 12, 6, false, kGroupNone}));

TEST(StaffUtilsTest, FitGivesEveryChordMemberTheDuration) {
  TChordData chord(std::make_unique<TMusicNote>(0, kDurHalf, kMaskDotted, kAccNone),
                   std::make_unique<TMusicNote>(-2, kDurHalf, kMaskDotted, kAccNone));
  ASSERT_EQ(chord.GetMemberCount(), 2);
  // 200 ticks fits a quarter (192), and both dotted halves become plain quarters.
  EXPECT_EQ(SetItemDurationToFit(&chord, 200, false), 192);
  EXPECT_EQ(chord.GetDuration(), 192);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(chord.GetMember(i)->GetDurationCode(), kDurQuarter);
    EXPECT_FALSE(chord.GetMember(i)->IsDotted());
  }
}

TEST(StaffUtilsTest, FitDropsARestsExplicitLength) {
  TRestNote rest(kDurWhole, 0);
  // The explicit tick length makes the rest last 576. Fitting drops it, so the duration comes from
  // the code alone: 400 fits a half, 384.
  rest.SetTickLength(3, 2);
  ASSERT_EQ(rest.GetDuration(), 576);
  EXPECT_EQ(SetItemDurationToFit(&rest, 400, false), 384);
  EXPECT_FALSE(rest.HasTickLength());
  EXPECT_EQ(rest.GetDuration(), 384);
}

TEST(StaffUtilsTest, FitLeavesItemsWithoutDurationAlone) {
  TTimeSignatureData sig(3, 2);
  // Items without a duration, and null, are left alone and return 0.
  EXPECT_EQ(SetItemDurationToFit(&sig, 384, false), 0);
  EXPECT_EQ(SetItemDurationToFit(nullptr, 384, false), 0);
}

TEST(StaffUtilsTest, TiedCopyOfANoteTiesTheSource) {
  TMusicNote note(3, kDurHalf, kMaskDotted, kAccFlat);
  note.SetStemDir(kStemDown);
  note.SetNoteHead(2);
  // The copy keeps position, accidental, stem setting and head shape but lasts a quarter (192).
  // The source gets its outgoing tie set.
  std::unique_ptr<TNotatedItem> copy = MakeTiedCopy(&note);
  ASSERT_EQ(copy->GetType(), kItemNote);
  auto* n = ItemAs<TMusicNote>(copy.get());
  EXPECT_EQ(n->GetStaffPos(), 3);
  EXPECT_EQ(n->GetAccidental(), kAccFlat);
  EXPECT_EQ(n->GetStemSetting(), kStemDown);
  EXPECT_EQ(n->GetHeadShape(), 2);
  EXPECT_EQ(n->GetDuration(), 192);
  EXPECT_FALSE(n->IsTieOut());  // the source was not tied
  EXPECT_TRUE(note.IsTieOut());
  EXPECT_TRUE(IsTied(&note));

  // A copy of a note that is tied already ties on in its turn.
  std::unique_ptr<TNotatedItem> second = MakeTiedCopy(&note);
  EXPECT_TRUE(ItemAs<TMusicNote>(second.get())->IsTieOut());
}

TEST(StaffUtilsTest, TiedCopyOfAChordCopiesEveryMember) {
  TChordData chord(std::make_unique<TMusicNote>(2, kDurWhole, 0, kAccNone),
                   std::make_unique<TMusicNote>(-1, kDurWhole, 0, kAccSharp));
  // Every member is copied in order, and each source member gets its tie set.
  std::unique_ptr<TNotatedItem> copy = MakeTiedCopy(&chord);
  ASSERT_EQ(copy->GetType(), kItemChord);
  ASSERT_EQ(copy->GetMemberCount(), 2);
  EXPECT_EQ(copy->GetMember(0)->GetStaffPos(), 2);
  EXPECT_EQ(copy->GetMember(1)->GetStaffPos(), -1);
  EXPECT_EQ(copy->GetMember(1)->GetAccidental(), kAccSharp);
  EXPECT_TRUE(IsTied(&chord));
  EXPECT_EQ(chord.GetMember(0)->IsTieOut() && chord.GetMember(1)->IsTieOut(), true);
}

TEST(StaffUtilsTest, TiedCopyOfARestIsAQuarterRest) {
  TRestNote rest(kDurWhole, 0);
  rest.SetStemDir(kStemUp);
  // A rest copy is a quarter rest that keeps the stem setting.
  std::unique_ptr<TNotatedItem> copy = MakeTiedCopy(&rest);
  ASSERT_EQ(copy->GetType(), kItemRest);
  EXPECT_EQ(ItemAs<TRestNote>(copy.get())->GetStemSetting(), kStemUp);
  EXPECT_EQ(copy->GetDuration(), 192);
}

TEST(StaffUtilsTest, TiedCopyOfAnythingElseIsBadNotation) {
  TTempoData tempo;
  TRestChord restChord(kDurQuarter, 0);
  // Tempo items, rest chords and null all break the precondition and throw.
  for (TNotatedItem* item : {static_cast<TNotatedItem*>(&tempo),
                             static_cast<TNotatedItem*>(&restChord), static_cast<TNotatedItem*>(nullptr)}) {
    EXPECT_THROW(MakeTiedCopy(item), TPreconditionError);
  }
}

TEST(StaffUtilsTest, TieAllTiesItemAndMembers) {
  TChordData chord(std::make_unique<TMusicNote>(2, kDurQuarter, 0, kAccNone),
                   std::make_unique<TMusicNote>(0, kDurQuarter, 0, kAccNone));
  // The return value counts the members tied: 2 for the chord, 0 for a rest or null.
  EXPECT_EQ(TieAll(&chord), 2);
  EXPECT_TRUE(chord.GetMember(0)->IsTieOut());
  EXPECT_TRUE(chord.GetMember(1)->IsTieOut());
  TRestNote rest(kDurQuarter, 0);
  EXPECT_EQ(TieAll(&rest), 0);
  EXPECT_FALSE(rest.IsTieOut());
  EXPECT_EQ(TieAll(nullptr), 0);
}

TEST(StaffUtilsTest, ClefBasePositions) {
  EXPECT_EQ(GetClefBasePosition(kClefTreble), 29);
  EXPECT_EQ(GetClefBasePosition(kClefBass), 17);
  // Drum clefs share the bass clef's base position.
  EXPECT_EQ(GetClefBasePosition(kClefDrum), 17);
  EXPECT_EQ(GetClefBasePosition(kClefAlto), 23);
  EXPECT_EQ(GetClefBasePosition(kClefTenor), 21);
}

struct RespellCase {
  // clef and key choose the spelling of pitch; position and accidental are the expected outputs.
  int clef;
  int key;
  int pitch;
  int position;
  int accidental;
};

TEST(StaffUtilsTest, PitchToStaffPositionSpellsByKey) {
  // Negative keys spell with flats and positive keys with sharps; the extreme keys give C flat, F
  // flat, E sharp and B sharp. Smaller positions are higher, so middle C at 6 rises to B flat at
  // 0.
  const RespellCase cases[] = {
      {kClefTreble, 0, 60, 6, kAccNatural},  // middle C
      {kClefTreble, -2, 70, 0, kAccFlat},    // B flat
      {kClefTreble, 2, 70, 1, kAccSharp},    // A sharp
      {kClefBass, 0, 48, 1, kAccNatural},    // C below middle C, second space of bass
      {kClefTreble, 0, 61, 6, kAccSharp},    // C sharp
      {kClefTreble, -1, 68, 1, kAccFlat},    // A flat: the letter above, next group
      {kClefTreble, -6, 71, -1, kAccFlat},   // B as C flat
      {kClefTreble, -7, 64, 3, kAccFlat},    // E as F flat
      {kClefTreble, 6, 65, 4, kAccSharp},    // F as E sharp
      {kClefTreble, 7, 72, 0, kAccSharp},    // C as B sharp
      // Above 127 the pitch folds by whole octaves: 128 (G#) is spelled as 116.
      {kClefTreble, 0, 128, -26, kAccSharp},
      {kClefTreble, 0, 116, -26, kAccSharp},
      {kClefTreble, 0, 140, -26, kAccSharp},
  };
  for (const auto& c : cases) {
    // Both outputs start at 99 so that a value left unset would fail the check.
    int pos = 99;
    int acc = 99;
    PitchToStaffPosition(c.clef, c.key, c.pitch, pos, acc);
    EXPECT_EQ(pos, c.position) << "pitch " << c.pitch << " key " << c.key;
    EXPECT_EQ(acc, c.accidental) << "pitch " << c.pitch << " key " << c.key;
  }
}

TEST(StaffUtilsTest, NegativePitchIsABrokenPrecondition) {
  int pos = 0;
  int acc = 0;
  // A negative pitch throws instead of folding.
  EXPECT_THROW(PitchToStaffPosition(kClefTreble, 0, -1, pos, acc), TPreconditionError);
}

// Each name is the letter, then '#' or a space, then the octave, where 60 is C 4. Out-of-range
// pitches fold by octaves: 128 becomes 116, G#8, and -1 becomes 11, B -1.
TEST(StaffUtilsTest, MidiNoteNames) {
  EXPECT_EQ(GetMidiNoteName(60), "C 4");
  EXPECT_EQ(GetMidiNoteName(61), "C#4");
  EXPECT_EQ(GetMidiNoteName(69), "A 4");
  EXPECT_EQ(GetMidiNoteName(0), "C -1");
  EXPECT_EQ(GetMidiNoteName(127), "G 9");
  // Out of range pitches fold by octaves and keep their class.
  EXPECT_EQ(GetMidiNoteName(128), "G#8");
  EXPECT_EQ(GetMidiNoteName(-1), "B -1");

  std::string names;
  // Names are NUL-separated: 128 names each end in '\0', and one more '\0' closes the list, giving
  // 129 zeros with the last two characters both '\0'.
  BuildMidiNoteNames(names);
  EXPECT_EQ(names.substr(0, 4), std::string("C -1", 4));
  EXPECT_EQ(names[4], '\0');
  EXPECT_EQ(names.back(), '\0');
  EXPECT_EQ(names[names.size() - 2], '\0');
  int zeros = 0;
  for (char ch : names) zeros += ch == '\0';
  EXPECT_EQ(zeros, 129);
  EXPECT_NE(names.find(std::string("A 4\0", 4)), std::string::npos);
}

TEST(StaffUtilsTest, AccidentalClearance) {
  struct Case {
    int first;
    int second;
    int clearance;
  };
  // The clearance depends on the order of the pair: sharp over flat gives 7, but flat over sharp
  // gives 5. An accidental pair outside the known values gives 0.
  const Case cases[] = {
      {kAccNatural, kAccFlat, 6},      {kAccNatural, kAccNatural, 5},
      {kAccDoubleSharp, kAccDoubleSharp, 3}, {kAccFlat, kAccFlat, 6},
      {kAccSharp, kAccFlat, 7},        {kAccFlat, kAccSharp, 5},
      {kAccDoubleFlat, kAccDoubleSharp, 4}, {kAccSharp, kAccSharp, 6},
      {kAccDoubleSharp, kAccNatural, 5}, {kAccNone, kAccSharp, 3},
      {99, -4, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetAccidentalClearance(c.first, c.second), c.clearance)
        << c.first << " over " << c.second;
}

}  // namespace
}  // namespace kvt
