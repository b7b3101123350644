/*
 * Tests the rest-chord item, a rest that carries one note or chord as its part on the opposite
 * stem. AttachNote takes ownership only when it accepts the note; otherwise the caller keeps the
 * note unchanged. The first accepted note becomes the part, and a second one turns the part into a
 * chord. DetachNote hands a note back and dissolves that chord once one member is left. The rest's
 * duration, flags and stem drive the part's duration, articulations and tie direction, while
 * context, MIDI, transposition and lyrics go through the part.
 */
#include "notation/items/rest_chord.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/notation/note_events.h"

namespace kvt {
namespace {

// Builds a free note at a staff position with duration, flag mask and accidental, then fixes its
// stem so tests can force a stem clash.
std::unique_ptr<TMusicNote> MemberNote(int pos, int duration = kDurQuarter, uint16_t flags = 0,
                                       int stem = kStemAuto, int accidental = kAccNone) {
  auto note = std::make_unique<TMusicNote>(pos, duration, flags, accidental);
  note->SetStemDir(stem);
  return note;
}

// A refused note is deleted.
bool Attach(TRestChord& restChord, std::unique_ptr<TMusicNote> note) {
  return restChord.AttachNote(note);
}

TEST(RestChordTest, FirstNoteBecomesThePartWithOppositeStems) {
  TRestChord restChord(kDurQuarter, 0);
  EXPECT_FALSE(restChord.HasNotes());
  EXPECT_EQ(restChord.GetMemberCount(), 0);
  EXPECT_EQ(restChord.GetHeadColumns(), 0);
  // The note asks for stem up, so the rest takes stem down while the note keeps its own setting,
  // which gives a split stem and one head column.
  std::unique_ptr<TMusicNote> owned = MemberNote(-3, kDurQuarter, 0, kStemUp);
  TMusicNote* note = owned.get();
  ASSERT_TRUE(Attach(restChord, std::move(owned)));
  EXPECT_EQ(restChord.GetPart(), note);
  EXPECT_TRUE(note->IsRestChordPart());
  EXPECT_TRUE(note->GetArticulationsOnStem());
  EXPECT_EQ(restChord.GetStemSetting(), kStemDown);
  EXPECT_EQ(note->GetStemSetting(), kStemUp);
  EXPECT_TRUE(restChord.HasNotes());
  EXPECT_TRUE(restChord.HasSplitStem());
  EXPECT_EQ(restChord.GetMemberCount(), 1);
  EXPECT_EQ(restChord.GetMember(0), note);
  EXPECT_EQ(restChord.GetHeadColumns(), 1);
}

TEST(RestChordTest, RefusalsLeaveEverythingAsItWas) {
  TRestChord restChord(kDurHalf, 0);
  EXPECT_FALSE(Attach(restChord, MemberNote(-3, kDurQuarter)));  // shorter than the rest
  TRestChord up(kDurQuarter, 0);
  up.SetStemDir(kStemUp);
  // AttachNote takes the pointer by reference, and on refusal it leaves the note with the caller,
  // unmarked and with its stem untouched.
  std::unique_ptr<TMusicNote> stray = MemberNote(-3, kDurQuarter, 0, kStemUp);
  EXPECT_FALSE(up.AttachNote(stray));  // both stems up
  ASSERT_NE(stray, nullptr);
  EXPECT_FALSE(stray->IsRestChordPart());
  EXPECT_EQ(stray->GetStemSetting(), kStemUp);

  // Once a part exists, a further note must match its duration and take a new position; both
  // refusals leave one member.
  TRestChord withPart(kDurQuarter, 0);
  ASSERT_TRUE(Attach(withPart, MemberNote(-3)));
  EXPECT_FALSE(Attach(withPart, MemberNote(-5, kDurHalf)));  // another duration than the part
  EXPECT_FALSE(Attach(withPart, MemberNote(-3)));            // the part has that position
  EXPECT_EQ(withPart.GetMemberCount(), 1);
}

TEST(RestChordTest, SecondNoteMakesAChordPart) {
  TRestChord restChord(kDurQuarter, 0);
  std::unique_ptr<TMusicNote> owned = MemberNote(-3);
  TMusicNote* first = owned.get();
  ASSERT_TRUE(Attach(restChord, std::move(owned)));
  ASSERT_TRUE(Attach(restChord, MemberNote(-5)));
  ASSERT_NE(restChord.GetPart(), nullptr);
  // The part is replaced by a chord item, yet member 0 is still the first note attached, and a
  // third note joins the same chord.
  EXPECT_EQ(restChord.GetPart()->GetType(), kItemChord);
  EXPECT_TRUE(restChord.GetPart()->IsRestChordPart());
  EXPECT_EQ(restChord.GetMemberCount(), 2);
  EXPECT_EQ(restChord.GetMember(0), first);
  ASSERT_TRUE(Attach(restChord, MemberNote(-7)));
  EXPECT_EQ(restChord.GetMemberCount(), 3);
}

TEST(RestChordTest, DetachingDownToOneNoteDissolvesThePartChord) {
  TRestChord restChord(kDurQuarter, 0);
  std::unique_ptr<TMusicNote> ownedA = MemberNote(-3);
  std::unique_ptr<TMusicNote> ownedB = MemberNote(-5);
  TMusicNote* a = ownedA.get();
  TMusicNote* b = ownedB.get();
  ASSERT_TRUE(Attach(restChord, std::move(ownedA)));
  ASSERT_TRUE(Attach(restChord, std::move(ownedB)));
  TMusicNote stranger(0, kDurQuarter, 0, kAccNone);
  // A note that was never attached is not found, so nothing is returned and the chord stays
  // intact.
  EXPECT_EQ(restChord.DetachNote(&stranger), nullptr);
  ownedB = restChord.DetachNote(b);
  ASSERT_EQ(ownedB.get(), b);
  EXPECT_FALSE(b->IsRestChordPart());
  // With one member left the chord dissolves and the remaining note becomes the part again, no
  // longer a chord member.
  EXPECT_EQ(restChord.GetPart(), a);
  EXPECT_FALSE(a->IsChordMember());
  EXPECT_TRUE(a->IsRestChordPart());
  ownedA = restChord.DetachNote(a);
  ASSERT_EQ(ownedA.get(), a);
  EXPECT_FALSE(restChord.HasNotes());
}

TEST(RestChordTest, LengtheningTheRestLengthensThePart) {
  TRestChord restChord(kDurQuarter, 0);
  ASSERT_TRUE(Attach(restChord, MemberNote(-3, kDurQuarter)));
  ASSERT_TRUE(Attach(restChord, MemberNote(-5, kDurQuarter)));
  // Lengthening to a half lengthens the part chord, and each member's notated duration becomes 384
  // ticks.
  restChord.SetDuration(kDurHalf);
  EXPECT_EQ(restChord.GetPart()->GetDurationCode(), kDurHalf);
  for (int i = 0; i < restChord.GetMemberCount(); ++i)
    EXPECT_EQ(restChord.GetMember(i)->GetNotatedDuration(), 384);
  EXPECT_FALSE(restChord.HasTwoDurations());
  // A shorter rest leaves the part alone.
  restChord.SetDuration(kDurEighth);
  EXPECT_EQ(restChord.GetPart()->GetDurationCode(), kDurHalf);
  // The rest now lasts an eighth while the part still lasts a half, which is what HasTwoDurations
  // reports.
  EXPECT_TRUE(restChord.HasTwoDurations());
}

TEST(RestChordTest, UpdateMovesArticulationsToThePart) {
  TRestChord restChord(kDurQuarter, kMaskStaccato | kMaskDotted | kMaskAccent);
  restChord.SetTickLength(4, 2);
  // Attaching moves the rest's staccato and accent onto the part and clears its articulation bits
  // and tick length, while the dot stays with the rest.
  ASSERT_TRUE(Attach(restChord, MemberNote(-3, kDurQuarter, kMaskDotted)));
  EXPECT_FALSE(restChord.HasTickLength());
  EXPECT_EQ(restChord.GetFlags() & kArticulationMask, 0);
  EXPECT_TRUE(restChord.IsDotted());
  EXPECT_TRUE(restChord.GetPart()->HasNoteFlag(kFlagStaccato));
  EXPECT_TRUE(restChord.GetPart()->HasNoteFlag(kFlagAccent));
}

TEST(RestChordTest, ApplyToContextTakesThePartsAccidentalsAndTheRestsDuration) {
  TRestChord restChord(kDurHalf, 0);
  ASSERT_TRUE(Attach(restChord, MemberNote(3, kDurHalf, 0, kStemAuto, kAccSharp)));  // F sharp
  TStaffContextState state;
  restChord.ApplyToContext(state);
  // The rest's duration, not the note's, advances the position: a half rest moves it from 0 to
  // 384.
  EXPECT_EQ(state.GetSongPosition(), 384);
  EXPECT_EQ(state.GetRunningAccidental(5), kAccSharp);
}

TEST(RestChordTest, PerformPlaysThePart) {
  TRestChord empty(kDurQuarter, 0);
  TStaffContextState state;
  TMidiFileBuf buffer;
  empty.Perform(state, &buffer);
  EXPECT_EQ(buffer.GetEventCount(), 0);
  TRestChord restChord(kDurQuarter, 0);
  ASSERT_TRUE(Attach(restChord, MemberNote(6)));
  restChord.Perform(state, &buffer);
  // The part at position 6 sounds key 60 at velocity 110 from tick 0 and is released at tick 160.
  const std::vector<test::TNoteEvent> expected = {{0, true, 60, 110}, {160, false, 60, 0}};
  EXPECT_EQ(test::NoteEvents(buffer), expected);
}

TEST(RestChordTest, TieDirectionsFollowThePartStem) {
  TRestChord restChord(kDurQuarter, 0);
  restChord.SetStemDir(kStemUp);
  std::unique_ptr<TMusicNote> owned = MemberNote(4, kDurQuarter, kMaskTieOut);
  TMusicNote* tied = owned.get();
  ASSERT_TRUE(Attach(restChord, std::move(owned)));
  // The rest's stem is up, so the attached note is forced down and its tie turns downward with it.
  EXPECT_EQ(tied->GetStemSetting(), kStemDown);
  EXPECT_TRUE(tied->IsTieDown());
}

TEST(RestChordTest, TransposeAndRespellWithoutAPartSucceed) {
  TRestChord restChord(kDurQuarter, 0);
  TStaffContextState state;
  // Without a part, Transpose still reports success, and a lyric attaches by default only once a
  // note is present.
  EXPECT_TRUE(restChord.Transpose(state, 3, 2, false));
  restChord.Respell(state);
  EXPECT_FALSE(restChord.TakesLyricByDefault());
  ASSERT_TRUE(Attach(restChord, MemberNote(6, kDurQuarter, 0, kStemAuto, kAccNatural)));
  EXPECT_TRUE(restChord.TakesLyricByDefault());
  EXPECT_TRUE(restChord.Transpose(state, 2, -1, false));
  // Position 6, which plays key 60 in the Perform test, reads 62 after this call.
  EXPECT_EQ(restChord.GetPart()->GetPitch(state), 62);
}

}  // namespace
}  // namespace kvt
