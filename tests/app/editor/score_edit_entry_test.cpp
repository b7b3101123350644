// Note entry and the note tools of the editing view, run by command id on small staves: the
// staff's text after each command, then undone (as before) and redone (as after); the insertion
// state without a selection, the persistent-tools reset and the entered note's sound.

#include <gtest/gtest.h>

#include <QScrollBar>
#include <memory>
#include <string>
#include <vector>

#include "app/editor/insertion_state.h"
#include "app/editor/note_entry_commands.h"
#include "app/editor/note_tool_commands.h"
#include "notation/items/patch_data.h"
#include "notation/items/rest_note.h"
#include "notation/items/song_note.h"
#include "tests/app/editor/edit_fixture.h"
#include "tools/command_enabler.h"
#include "tools/command_table.h"

namespace kvt::edit_test {
namespace {

// Items 1 clef, 2 quarter note, 3 eighth note, 4 half rest; index 5 is the closing bar line.
constexpr char kBase[] =
    "|Clef|Type:Treble\n|Note|Dur:4th|Pos:0\n|Note|Dur:8th|Pos:-2\n|Rest|Dur:Half\n";

// One row of the parametrised command test: the name given to the generated test, the staff text
// to open, the caret, anchor and vertical caret position passed to Open, the command id, and the
// staff text expected once the command has run.
struct TCommandRow {
  const char* name;
  const char* before;
  // caret and anchor are item indices. Equal values leave nothing selected. Otherwise the items
  // between them are selected, in either order: ShorterOnTheSelection passes 4, 2 and still
  // changes items 2 and 3. A caretPos of -3 comes out as Pos:3 in the entered note.
  int caret, anchor, caretPos;
  int command;
  const char* after;
};

// EditFixture supplies the Open, Text, Staff, host and undo used below; the row arrives through
// GetParam.
class EntryCommandTest : public EditFixture, public ::testing::WithParamInterface<TCommandRow> {};

// Each row makes the same round trip: before text, command enabled, command run, after text, then
// Undo back to before and Redo forward to after.
TEST_P(EntryCommandTest, ChangesTheStaffAndUndoesAndRedoes) {
  const TCommandRow& row = GetParam();
  TScoreEdit& edit = Open(row.before, row.caret, row.anchor, row.caretPos);
  // The opened text must match the row exactly, so a malformed row fails here rather than being
  // blamed on the command.
  ASSERT_EQ(Text(), row.before);
  // Stops early because running a disabled command would make every later check meaningless.
  ASSERT_TRUE(edit.Commands().IsEnabled(row.command));
  EXPECT_TRUE(edit.ExecuteCommand(row.command));
  EXPECT_EQ(Text(), row.after);
  // A beep is how a command reports that it could not act, as the tests further down show, so
  // every row must succeed silently.
  EXPECT_EQ(host.beeps, 0);
  // A single Undo must restore the before text, so the whole command is undone as one step; the
  // Redo then replays that same step.
  ASSERT_TRUE(edit.Undo());
  EXPECT_EQ(Text(), row.before);
  ASSERT_TRUE(edit.Redo());
  EXPECT_EQ(Text(), row.after);
}

// The lambda names each generated test after its row, so row names must be unique and valid test
// names. As a worked case, in kBase a caret of 5 stands before the closing bar line, so the note
// is appended last. In ChordMemberJoinsTheNoteBeforeTheCaret the caret is 3, so item 2 gains
// position 4 and becomes a chord.
INSTANTIATE_TEST_SUITE_P(
    Rows, EntryCommandTest,
    ::testing::Values(
        TCommandRow{"NoteAtTheCaretsPosition", kBase, 5, 5, -3, 128,
                    "|Clef|Type:Treble\n|Note|Dur:4th|Pos:0\n|Note|Dur:8th|Pos:-2\n"
                    "|Rest|Dur:Half\n|Note|Dur:4th|Pos:3\n"},
        TCommandRow{"Rest", kBase, 2, 2, 0, 129,
                    "|Clef|Type:Treble\n|Rest|Dur:4th\n|Note|Dur:4th|Pos:0\n|Note|Dur:8th|Pos:-2\n"
                    "|Rest|Dur:Half\n"},
        TCommandRow{"BarLine", kBase, 4, 4, 0, 131,
                    "|Clef|Type:Treble\n|Note|Dur:4th|Pos:0\n|Note|Dur:8th|Pos:-2\n|Bar\n"
                    "|Rest|Dur:Half\n"},
        TCommandRow{"ChordMemberJoinsTheNoteBeforeTheCaret", kBase, 3, 3, -4, 130,
                    "|Clef|Type:Treble\n|Chord|Dur:4th|Pos:0,4\n|Note|Dur:8th|Pos:-2\n"
                    "|Rest|Dur:Half\n"},
        TCommandRow{"RemoveChordNote", "|Chord|Dur:4th|Pos:0,4\n", 2, 2, -4, 212,
                    "|Note|Dur:4th|Pos:0\n"},
        TCommandRow{"DurationOnTheSelection", kBase, 2, 4, 0, 105,
                    "|Clef|Type:Treble\n|Note|Dur:16th|Pos:0\n|Note|Dur:16th|Pos:-2\n"
                    "|Rest|Dur:Half\n"},
        TCommandRow{"LongerOnTheSelection", kBase, 2, 4, 0, 108,
                    "|Clef|Type:Treble\n|Note|Dur:Half|Pos:0\n|Note|Dur:4th|Pos:-2\n"
                    "|Rest|Dur:Half\n"},
        TCommandRow{"ShorterOnTheSelection", kBase, 4, 2, 0, 109,
                    "|Clef|Type:Treble\n|Note|Dur:8th|Pos:0\n|Note|Dur:16th|Pos:-2\n"
                    "|Rest|Dur:Half\n"},
        TCommandRow{"SharpOnTheSelection", kBase, 2, 3, 0, 97,
                    "|Clef|Type:Treble\n|Note|Dur:4th|Pos:#0\n|Note|Dur:8th|Pos:-2\n"
                    "|Rest|Dur:Half\n"},
        TCommandRow{"StaccatoOnTheSelection", kBase, 2, 4, 0, 117,
                    "|Clef|Type:Treble\n|Note|Dur:4th,Staccato|Pos:0\n"
                    "|Note|Dur:8th,Staccato|Pos:-2\n|Rest|Dur:Half\n"},
        TCommandRow{"StaccatoTakenOffWhenOneHasIt",
                    "|Note|Dur:4th,Staccato|Pos:0\n|Note|Dur:4th|Pos:1\n", 1, 3, 0, 117,
                    "|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:1\n"},
        TCommandRow{"TieOnTheSelection", "|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n", 1, 3, 0, 121,
                    "|Note|Dur:4th|Pos:0^\n|Note|Dur:4th|Pos:0\n"},
        TCommandRow{"TieOnOneSelectedNote", "|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n", 1, 2, 0,
                    121, "|Note|Dur:4th|Pos:0^\n|Note|Dur:4th|Pos:0\n"},
        TCommandRow{"TieTakenOffOneSelectedNote", "|Note|Dur:4th|Pos:0^\n|Note|Dur:4th|Pos:0\n", 2,
                    1, 0, 121, "|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n"},
        TCommandRow{"TieOnOneSelectedChordAtTheEnd", "|Chord|Dur:4th|Pos:0,2\n", 1, 2, 0, 121,
                    "|Chord|Dur:4th|Pos:0^,2^\n"},
        TCommandRow{"BeamOnTheSelection", "|Note|Dur:8th|Pos:0\n|Note|Dur:8th|Pos:1\n", 1, 3, 0,
                    113,
                    "|Note|Dur:8th|Pos:0|Opts:Stem=Down,Beam=First\n"
                    "|Note|Dur:8th|Pos:1|Opts:Stem=Down,Beam=End\n"},
        TCommandRow{"BeamTakenOff",
                    "|Note|Dur:8th|Pos:0|Opts:Stem=Down,Beam=First\n"
                    "|Note|Dur:8th|Pos:1|Opts:Stem=Down,Beam=End\n",
                    1, 3, 0, 113,
                    // The stems the beam gave stay.
                    "|Note|Dur:8th|Pos:0|Opts:Stem=Down\n|Note|Dur:8th|Pos:1|Opts:Stem=Down\n"},
        TCommandRow{"StemUpOnTheSelection", kBase, 2, 3, 0, 111,
                    "|Clef|Type:Treble\n|Note|Dur:4th|Pos:0|Opts:Stem=Up\n"
                    "|Note|Dur:8th|Pos:-2\n|Rest|Dur:Half\n"},
        TCommandRow{"NoteHeadOnTheSelection", kBase, 2, 3, 0, 242,
                    "|Clef|Type:Treble\n|Note|Dur:4th|Pos:0x\n|Note|Dur:8th|Pos:-2\n"
                    "|Rest|Dur:Half\n"},
        TCommandRow{"ClearDeletesTheSelection", kBase, 2, 4, 0, 35,
                    "|Clef|Type:Treble\n|Rest|Dur:Half\n"}),
    [](const ::testing::TestParamInfo<TCommandRow>& info) { return std::string(info.param.name); });

using EntryTest = EditFixture;

// With nothing selected, the entered note takes the duration, attribute mask and accidental from
// host.insertion, and it is sounded exactly once.
TEST_F(EntryTest, NoteTakesTheInsertionStateAndSoundsBriefly) {
  // The caret is at 2, just after the clef. The anchor is also 2, so nothing is selected, and the
  // vertical position is 0.
  TScoreEdit& edit = Open("|Clef|Type:Treble\n", 2, 2, 0);
  host.insertion.duration = kDurEighth;
  host.insertion.attributes = kMaskDotted | kMaskAccent;
  host.insertion.accidental = kInsertFlat;
  ASSERT_TRUE(edit.ExecuteCommand(128));
  EXPECT_EQ(Text(), "|Clef|Type:Treble\n|Note|Dur:8th,Dotted,Accent|Pos:b0\n");
  // The caret moves past the new item, from 2 to 3, so notes entered one after another follow in
  // order.
  EXPECT_EQ(edit.Caret().caret, 3);
  // Asserted before calls[0] is read, so that a missing call fails instead of indexing an empty
  // vector.
  ASSERT_EQ(host.playedNotes.calls.size(), 1u);
  // The middle line of the treble staff is B4; the flat makes it B flat.
  EXPECT_EQ(host.playedNotes.calls[0],
            (TNullEnteredNoteOutput::TCall{0, 0, 70, kEnteredNoteVelocity, kEnteredNoteMs}));
}

// The entered note sounds with the patch of the last Instrument item before the caret, or -1 when
// there is none. In the third case the caret is at 2, between the two instruments, so 40 is heard
// and the later 73 is not.
TEST_F(EntryTest, EnteredNoteSoundsWithTheInstrumentInForce) {
  const struct {
    const char* lines;
    int caret;
    int patch;
  } cases[] = {
      {"|Clef|Type:Treble\n", 2, -1},  // the staff's own: none
      {"|Clef|Type:Treble\n|Instrument|Patch:73|Bank:N\n", 3, 73},
      {"|Instrument|Patch:40|Bank:N\n|Instrument|Patch:73|Bank:N\n", 2, 40},
  };
  // The host outlives each Open in this loop, so the recorded patches are cleared to keep one
  // patch per case.
  for (const auto& c : cases) {
    host.playedNotes.patches.clear();
    TScoreEdit& edit = Open(c.lines, c.caret);
    // Streaming the case's lines labels any failure with the staff it came from.
    ASSERT_TRUE(edit.ExecuteCommand(128)) << c.lines;
    EXPECT_EQ(host.playedNotes.patches, std::vector<int>{c.patch}) << c.lines;
  }
}

// With playAddedNotes off, entry still succeeds but nothing is sent to the note output.
TEST_F(EntryTest, EnteredNotesAreSilentWhenTheOptionIsOff) {
  host.options.playAddedNotes = false;
  // On an empty staff, index 1 is the only caret place.
  TScoreEdit& edit = Open("", 1);
  ASSERT_TRUE(edit.ExecuteCommand(128));
  EXPECT_TRUE(host.playedNotes.calls.empty());
}

// Four bars of quarter notes on the middle line: item 5k is the kth bar line (k from 1), and the
// caret at index 21 stands before the closing bar line.
constexpr char kFourBars[] =
    "|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n|Bar\n"
    "|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n|Bar\n"
    "|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n|Bar\n"
    "|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n";

// The view keeps what it walked of the staff for the next entry: an instrument change put in
// before the kept bar lines is heard at the next entry after them.
TEST_F(EntryTest, EnteredNoteSoundsWithAnInstrumentChangeMadeAfterTheLastEntry) {
  // The caret at 21 is before the closing bar line. The first entry walks the whole staff and,
  // with no instrument, is heard with -1.
  TScoreEdit& edit = Open(kFourBars, 21);
  ASSERT_TRUE(edit.ExecuteCommand(128));
  EXPECT_EQ(host.playedNotes.patches, std::vector<int>{-1});
  TInstrumentDef instrument;
  instrument.SetPatch(73);
  // Index 6 is just after the first bar line (item 5), ahead of every bar line the first entry
  // walked past.
  edit.SetCaretIndex(6, false);
  // The instrument change with patch 73 goes in through the view's own InsertItem, as one item,
  // with the id passed alongside it.
  ASSERT_TRUE(edit.InsertItem(std::make_unique<TPatchData>(&instrument), 157));
  // Back to the last index, so the second entry lies after the new instrument change.
  edit.SetCaretIndex(Staff().GetLastIndex(), false);
  ASSERT_TRUE(edit.ExecuteCommand(128));
  // Hearing 73 shows that what the view kept from the first walk was dropped by the earlier
  // insertion. Had it been reused, the second entry would again sound -1.
  EXPECT_EQ(host.playedNotes.patches, (std::vector<int>{-1, 73}));
}

// The scroll range reaches the staff's end after an edit that makes a note longer where it
// stands: no bar line moves, so only the change the view is told of shows the longer staff.
TEST_F(EntryTest, ScrollRangeFollowsANoteMadeLongerInPlace) {
  TScoreEdit& edit = Open(kFourBars, 21);
  ASSERT_TRUE(edit.ExecuteCommand(128));
  // The scroll maximum is the staff's duration up to its last index, as GetDurationBetween reports
  // it.
  ASSERT_EQ(edit.horizontalScrollBar()->maximum(),
            Staff().GetDurationBetween(Staff().GetLastIndex(), 0, 0));
  // Caret to 1, then extended to 2: only the first quarter note is selected.
  edit.SetCaretIndex(1, false);
  edit.SetCaretIndex(2, true);
  // The note becomes a half note in place. The first 21 characters are exactly its line: 6 for
  // "|Note|", 9 for "Dur:Half|", 5 for "Pos:0" and 1 for the newline.
  ASSERT_TRUE(edit.ExecuteCommand(108));
  ASSERT_EQ(Text().substr(0, 21), "|Note|Dur:Half|Pos:0\n");
  // Recomputed after the edit, the duration has grown by a quarter, and the scroll maximum must
  // have followed it.
  EXPECT_EQ(edit.horizontalScrollBar()->maximum(),
            Staff().GetDurationBetween(Staff().GetLastIndex(), 0, 0));
}

// One persistent-tools case: the persistentNoteTools mask and the whole insertion state expected
// after one entry.
struct TMaskRow {
  const char* name;
  int mask;
  TInsertionState want;
};

class PersistentToolsTest : public EditFixture, public ::testing::WithParamInterface<TMaskRow> {};

// Every tool set before an entry; the mask decides what stays.
TEST_P(PersistentToolsTest, EntryResetsWhatTheMaskDoesNotKeep) {
  host.options.persistentNoteTools = GetParam().mask;
  TScoreEdit& edit = Open("", 1);
  // Aggregate order of TInsertionState: two leading fields, duration, attribute mask, accidental,
  // stem, then a final flag. Every tool is set so that the mask alone decides what stays.
  host.insertion = {5,
                    3,
                    kDurHalf,
                    static_cast<uint16_t>(kMaskAccent | kMaskDotted | kMaskSlur | kMaskTieOut |
                                          kMaskGrace | kMaskCrescendo),
                    kInsertSharp,
                    kStemUp,
                    false};
  // A rest entry also applies the reset; the checks read host.insertion, which the entry rewrites.
  ASSERT_TRUE(edit.ExecuteCommand(129));
  EXPECT_EQ(host.insertion, GetParam().want);
}

// Duration survives in every row. The 0x3FF row sets the ten low bits and keeps everything. With
// 952, the slur, grace and crescendo bits and the stem stay, while accent, dot, tie-out and the
// sharp go. Keeping only the accidental and dots bits keeps the sharp and the dot but drops
// accent, slur, tie-out, grace and crescendo.
INSTANTIATE_TEST_SUITE_P(
    Masks, PersistentToolsTest,
    ::testing::Values(
        TMaskRow{"NothingKept", 0, {0, 0, kDurHalf, 0, kInsertNoAccidental, kStemAuto, false}},
        TMaskRow{"EverythingKept",
                 0x3FF,
                 {5, 3, kDurHalf,
                  static_cast<uint16_t>(kMaskAccent | kMaskDotted | kMaskSlur | kMaskTieOut |
                                        kMaskGrace | kMaskCrescendo),
                  kInsertSharp, kStemUp, false}},
        TMaskRow{"TheDefaultKeepsColourHeadSlurStemGraceHairpin",
                 952,
                 {5, 3, kDurHalf, static_cast<uint16_t>(kMaskSlur | kMaskGrace | kMaskCrescendo),
                  kInsertNoAccidental, kStemUp, false}},
        TMaskRow{"AccidentalAndDotsOnly",
                 (1 << kKeepAccidental) | (1 << kKeepDots),
                 {0, 0, kDurHalf, kMaskDotted, kInsertSharp, kStemAuto, false}}),
    [](const ::testing::TestParamInfo<TMaskRow>& info) { return std::string(info.param.name); });

// ExecuteCommand still returns true, because the command was handled, but it only beeps. The staff
// and the undo stack are untouched.
TEST_F(EntryTest, ChordMemberWithoutANoteBeforeTheCaretBeepsAndLeavesNoEntry) {
  // Only a clef stands before caret 2, so there is no note for the chord member to join.
  TScoreEdit& edit = Open("|Clef|Type:Treble\n", 2, 2, 3);
  EXPECT_TRUE(edit.ExecuteCommand(130));
  EXPECT_EQ(host.beeps, 1);
  EXPECT_FALSE(undo.CanUndo());
  EXPECT_EQ(Text(), "|Clef|Type:Treble\n");
}

// A lone note has no chord member to remove, so the command beeps and records nothing.
TEST_F(EntryTest, RemoveChordNoteFromALoneNoteBeeps) {
  TScoreEdit& edit = Open("|Note|Dur:4th|Pos:0\n", 2, 2, 0);
  EXPECT_TRUE(edit.ExecuteCommand(212));
  EXPECT_EQ(host.beeps, 1);
  EXPECT_FALSE(undo.CanUndo());
}

// A selection edit that fails must leave the redo stack alone. An undone staccato makes Redo
// available, and the failing tie must neither move Top nor clear that Redo.
TEST_F(EntryTest, SelectionEditThatCannotActBeepsAndKeepsTheRedo) {
  TScoreEdit& edit = Open("|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:1\n", 1, 3);
  ASSERT_TRUE(edit.ExecuteCommand(117));
  ASSERT_TRUE(edit.Undo());
  ASSERT_TRUE(undo.CanRedo());
  // Top marks the undo stack's position, so a change to it would show that something was recorded.
  const int top = undo.Top();
  // Notes of two pitches have nothing to tie to.
  EXPECT_TRUE(edit.ExecuteCommand(121));
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(undo.Top(), top);
  EXPECT_TRUE(undo.CanRedo());
  EXPECT_EQ(Text(), "|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:1\n");
}

// The same redo-preserving rule holds when the staff is full: a single capacity message, no change
// to the text or the undo stack, and Redo still available.
TEST_F(EntryTest, FullStaffReportsAndLeavesNoEntry) {
  TScoreEdit& edit = Open("|Note|Dur:4th|Pos:0\n", 2);
  ASSERT_TRUE(edit.ExecuteCommand(129));
  ASSERT_TRUE(edit.Undo());
  ASSERT_TRUE(undo.CanRedo());
  const int top = undo.Top();
  // The staff is filled directly with quarter rests appended before the last index, one at a time
  // until IsFull reports true.
  TMusicStaff& staff = Staff();
  // Full below the free count's room: the insertion must not reach the staff's precondition.
  while (!staff.IsFull())
    staff.InsertItem(std::make_unique<TRestNote>(kDurQuarter, 0), staff.GetLastIndex());
  // The view is relaid out after the direct staff edits, so that it reflects them before the
  // command runs.
  edit.RelayoutShown();
  const std::string before = Text();
  // The command counts as handled and returns true; the failure shows only as the host message.
  EXPECT_TRUE(edit.ExecuteCommand(128));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Staff Capacity Test");
  EXPECT_EQ(undo.Top(), top);
  EXPECT_TRUE(undo.CanRedo());
  EXPECT_EQ(Text(), before);
}

// The boundary: with kStaffFullCount items the staff still takes one more. Only the insertion
// after IsFull turns true is refused.
TEST_F(EntryTest, LastItemBeforeTheStaffIsFullGoesIn) {
  TScoreEdit& edit = Open("", 1);
  TMusicStaff& staff = Staff();
  while (staff.GetItemCount() < kStaffFullCount)
    staff.InsertItem(std::make_unique<TRestNote>(kDurQuarter, 0), staff.GetLastIndex());
  edit.RelayoutShown();
  EXPECT_TRUE(edit.ExecuteCommand(131));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(staff.IsFull());
  EXPECT_TRUE(edit.ExecuteCommand(131));
  // Exactly one message: the first bar line raised none.
  EXPECT_EQ(host.messages, std::vector<std::string>{"Staff Capacity Test"});
}

// --- the insertion state without a selection ---

struct TDurationStep {
  // from is the starting insertion duration, command is the stepping command, and to is the
  // duration expected afterwards.
  int from, command, to;
};

class DurationStepTest : public EditFixture, public ::testing::WithParamInterface<TDurationStep> {};

// With no selection, only the insertion duration steps. Nothing reaches the staff or the undo
// stack.
TEST_P(DurationStepTest, StepsAndWraps) {
  TScoreEdit& edit = Open("", 1);
  host.insertion.duration = GetParam().from;
  ASSERT_TRUE(edit.ExecuteCommand(GetParam().command));
  EXPECT_EQ(host.insertion.duration, GetParam().to);
  EXPECT_FALSE(undo.CanUndo());
}

// 108 goes longer and 109 shorter, and both wrap: whole goes to 64th under 108, and 64th goes to
// whole under 109.
INSTANTIATE_TEST_SUITE_P(Steps, DurationStepTest,
                         ::testing::Values(TDurationStep{kDurWhole, 108, kDur64th},
                                           TDurationStep{kDur64th, 109, kDurWhole},
                                           TDurationStep{kDurQuarter, 108, kDurHalf},
                                           TDurationStep{kDurQuarter, 109, kDurEighth}));

// before and after are attribute masks, while bit is the flag index that ToggleInsertionAttribute
// toggles.
struct TToggleRow {
  const char* name;
  uint16_t before;
  int bit;
  uint16_t after;
};

// No fixture is needed, because ToggleInsertionAttribute works on plain values without a staff.
class AttributeToggleTest : public ::testing::TestWithParam<TToggleRow> {};

TEST_P(AttributeToggleTest, Exclusions) {
  EXPECT_EQ(ToggleInsertionAttribute(GetParam().before, GetParam().bit), GetParam().after);
}

// Setting one member of a pair clears the other. Accent or marcato together with staccato or
// staccatissimo clears tenuto. Tenuto clears staccato only when accent is present, and toggling a
// bit that is already set clears just that bit.
INSTANTIATE_TEST_SUITE_P(
    Rows, AttributeToggleTest,
    ::testing::Values(
        TToggleRow{"AccentClearsMarcato", kMaskMarcato, kFlagAccent, kMaskAccent},
        TToggleRow{"MarcatoClearsAccent", kMaskAccent, kFlagMarcato, kMaskMarcato},
        TToggleRow{"DotClearsDoubleDot", kMaskDblDotted, kFlagDotted, kMaskDotted},
        TToggleRow{"DoubleDotClearsDot", kMaskDotted, kFlagDblDotted, kMaskDblDotted},
        TToggleRow{"StaccatoClearsStaccatissimo", kMaskStaccatissimo, kFlagStaccato, kMaskStaccato},
        TToggleRow{"CrescendoClearsDiminuendo", kMaskDiminuendo, kFlagCrescendo, kMaskCrescendo},
        TToggleRow{"MarkBClearsMarkA", kMaskMarkA, kFlagMarkB, kMaskMarkB},
        TToggleRow{"AccentWithStaccatoClearsTenuto", kMaskStaccato | kMaskTenuto, kFlagAccent,
                   kMaskAccent | kMaskStaccato},
        TToggleRow{"StaccatissimoWithMarcatoClearsTenuto", kMaskMarcato | kMaskTenuto,
                   kFlagStaccatissimo, kMaskMarcato | kMaskStaccatissimo},
        TToggleRow{"TenutoWithAccentClearsStaccato", kMaskAccent | kMaskStaccato, kFlagTenuto,
                   kMaskAccent | kMaskTenuto},
        TToggleRow{"TenutoWithoutAccentKeepsStaccato", kMaskStaccato, kFlagTenuto,
                   kMaskStaccato | kMaskTenuto},
        TToggleRow{"ASetBitIsCleared", kMaskAccent | kMaskSlur, kFlagSlur, kMaskAccent}),
    [](const ::testing::TestParamInfo<TToggleRow>& info) { return std::string(info.param.name); });

// The exclusion holds through the command as well: marcato becomes accent, and a second toggle
// leaves 0. No undo entry appears, because nothing was selected.
TEST_F(EntryTest, AttributeCommandsToggleTheInsertionState) {
  TScoreEdit& edit = Open("", 1);
  host.insertion.attributes = kMaskMarcato;
  ASSERT_TRUE(edit.ExecuteCommand(116));
  EXPECT_EQ(host.insertion.attributes, kMaskAccent);
  ASSERT_TRUE(edit.ExecuteCommand(116));
  EXPECT_EQ(host.insertion.attributes, 0);
  EXPECT_FALSE(undo.CanUndo());
}

// Unpaired, the dot key toggles the dot on and off. Paired, it cycles none, dot, double dot, none.
TEST_F(EntryTest, DotKeyStepsToTheDoubleDotOnlyWithPairedButtons) {
  TScoreEdit& edit = Open("", 1);
  ASSERT_TRUE(edit.ExecuteCommand(14));
  EXPECT_EQ(host.insertion.attributes, kMaskDotted);
  ASSERT_TRUE(edit.ExecuteCommand(14));
  EXPECT_EQ(host.insertion.attributes, 0);
  host.options.dotButtonsPaired = true;
  ASSERT_TRUE(edit.ExecuteCommand(14));
  EXPECT_EQ(host.insertion.attributes, kMaskDotted);
  ASSERT_TRUE(edit.ExecuteCommand(14));
  EXPECT_EQ(host.insertion.attributes, kMaskDblDotted);
  ASSERT_TRUE(edit.ExecuteCommand(14));
  EXPECT_EQ(host.insertion.attributes, 0);
}

// The vertical position starts at 4 here so that the reset can be seen bringing it back to 0.
TEST_F(EntryTest, ToolsWithoutSelectionSetTheInsertionState) {
  TScoreEdit& edit = Open("", 1, 1, 4);
  ASSERT_TRUE(edit.ExecuteCommand(104));
  ASSERT_TRUE(edit.ExecuteCommand(98));
  ASSERT_TRUE(edit.ExecuteCommand(245));
  ASSERT_TRUE(edit.ExecuteCommand(112));
  EXPECT_EQ(host.insertion.duration, kDurEighth);
  EXPECT_EQ(host.insertion.accidental, kInsertFlat);
  EXPECT_EQ(host.insertion.noteHead, 4);
  EXPECT_EQ(host.insertion.stem, kStemDown);
  ASSERT_TRUE(edit.ExecuteCommand(240));  // the cycle of the first four heads wraps
  EXPECT_EQ(host.insertion.noteHead, 0);
  ASSERT_TRUE(edit.ExecuteCommand(110));
  EXPECT_EQ(host.insertion, TInsertionState{});
  // The full reset covers the caret's vertical position as well as the insertion state.
  EXPECT_EQ(edit.Caret().caretPos, 0);
  EXPECT_FALSE(undo.CanUndo());
}

// host.colorAnswer scripts the chooser. With the note selected, the chooser sets the current
// colour and colours the note as one undoable edit. An answer of -1 leaves both alone.
TEST_F(EntryTest, ColourChooserSetsTheCurrentColourAndColoursTheSelection) {
  TScoreEdit& edit = Open("|Note|Dur:4th|Pos:0\n", 1, 2);
  host.colorAnswer = 3;
  ASSERT_TRUE(edit.ExecuteCommand(289));
  EXPECT_EQ(host.insertion.color, 3);
  EXPECT_EQ(Text(), "|Note|Dur:4th|Pos:0|Color:3\n");
  ASSERT_TRUE(edit.Undo());
  EXPECT_EQ(Text(), "|Note|Dur:4th|Pos:0\n");
  host.colorAnswer = -1;  // cancelled: nothing changes
  ASSERT_TRUE(edit.ExecuteCommand(289));
  EXPECT_EQ(host.insertion.color, 3);
  EXPECT_EQ(Text(), "|Note|Dur:4th|Pos:0\n");
}

// --- enablers ---

TCommandEnabler Enabler(TScoreEdit& edit, int id) {
  // The view fills in the enabler for id, and the enabler is returned by value. Callers pick the
  // value_or default that fails the check, so an enabled state left unset never passes.
  TCommandEnabler enabler(id);
  edit.EnableCommand(enabler);
  return enabler;
}

// With items 2 to 3 selected, the entry commands are disabled and 35 is enabled. With a bare caret
// it is the other way round, and an inactive view disables entry altogether.
TEST_F(EntryTest, EntryCommandsNeedNoSelection) {
  TScoreEdit& edit = Open(kBase, 2, 3);
  for (const int id : {128, 129, 130, 131, 159, 212})
    EXPECT_FALSE(Enabler(edit, id).enabled.value_or(true)) << id;
  EXPECT_TRUE(Enabler(edit, 35).enabled.value_or(false));
  edit.SetCaretIndex(2, false);
  for (const int id : {128, 129, 130, 131, 159, 212})
    EXPECT_TRUE(Enabler(edit, id).enabled.value_or(false)) << id;
  EXPECT_FALSE(Enabler(edit, 35).enabled.value_or(true));
  edit.SetActive(false);
  EXPECT_FALSE(Enabler(edit, 128).enabled.value_or(true));
}

// With no selection, the checks mirror host.insertion: a half duration checks 102. Once a quarter
// note is selected, they mirror the selection instead and 103 is checked.
TEST_F(EntryTest, ToolsAreCheckedFromTheInsertionStateOrTheSelection) {
  TScoreEdit& edit = Open(kBase, 2);
  host.insertion.duration = kDurHalf;
  EXPECT_EQ(Enabler(edit, 102).check, kChecked);
  EXPECT_EQ(Enabler(edit, 103).check, kUnchecked);
  EXPECT_FALSE(Enabler(edit, 113).enabled.value_or(true));  // beams need a selection
  // Extending from 2 to 3 selects item 2, the quarter note.
  edit.SetCaretIndex(3, true);                              // the quarter note
  // The checks read the selection summary, so it is refreshed after every selection change.
  edit.RefreshSelectionSummary();
  EXPECT_EQ(Enabler(edit, 103).check, kChecked);
  EXPECT_EQ(Enabler(edit, 102).check, kUnchecked);
  EXPECT_TRUE(Enabler(edit, 116).enabled.value_or(false));
  edit.SetCaretIndex(1, false);
  edit.SetCaretIndex(2, true);  // the clef
  edit.RefreshSelectionSummary();
  for (const int id : {101, 97, 116, 241, 111})
    EXPECT_FALSE(Enabler(edit, id).enabled.value_or(true)) << id;
}

// 85 pops up the ids 101 to 107 in order. 84 returns false when the clef is selected.
TEST_F(EntryTest, SelectorsPopUpTheirTools) {
  TScoreEdit& edit = Open(kBase, 2);
  ASSERT_TRUE(edit.ExecuteCommand(85));
  ASSERT_EQ(host.popups.size(), 1u);
  EXPECT_EQ(host.popups[0], (std::vector<int>{101, 102, 103, 104, 105, 106, 107}));
  // Extending from 2 back to 1 selects item 1, the clef.
  edit.SetCaretIndex(1, true);  // the clef offers no accidentals
  edit.RefreshSelectionSummary();
  EXPECT_FALSE(edit.ExecuteCommand(84));
}

// Select-all runs from item 1 to kBase's closing bar line at index 5.
TEST_F(EntryTest, SelectAllSelectsTheWholeStaff) {
  TScoreEdit& edit = Open(kBase, 3);
  ASSERT_TRUE(edit.ExecuteCommand(39));
  EXPECT_EQ(edit.Caret().caret, 1);
  EXPECT_EQ(edit.Caret().anchor, 5);
}

}  // namespace
}  // namespace kvt::edit_test
