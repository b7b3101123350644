// Undo snapshots of every kind: an edit made after SaveUndoState is taken back by Undo and made
// again by Redo, compared as whole score texts; entries that no longer fit change nothing.

#include "app/editor/undo_snapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/editor/undo_action_mgr.h"
#include "notation/edits/staff_edits.h"
#include "notation/files/text/score_text_writer.h"
#include "notation/items/item_cast.h"
#include "notation/items/music_note.h"
#include "notation/items/staff_spacer.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "notation/staff/staff_lyrics.h"
#include "notation/staff/staff_range.h"
#include "tests/app/example_score.h"
#include "utils/bool_array.h"
#include "utils/flat_ram_stream.h"

namespace kvt {
namespace {

// The score is written out whole as score text, so one string comparison covers every staff and
// every score-wide setting the writer emits. Rewind is needed because writing leaves the stream at
// its end.
std::string ScoreText(const TMusicScore& score) {
  TKRVFlatRamStream out(0, 64 * 1024);
  WriteScoreText(out, score);
  std::string text(static_cast<size_t>(out.Size()), '\0');
  out.Rewind();
  out.Read(text.data(), static_cast<int>(text.size()));
  return text;
}

// The first note at or after index i.
int NoteFrom(const TMusicStaff& staff, int i) {
  // Searches from index i up to GetLastIndex, not including it, and answers -1 when no note is
  // found there.
  for (; i < staff.GetLastIndex(); ++i)
    if (ItemAs<TMusicNote>(staff.GetItem(i))) return i;
  return -1;
}

// kind picks the snapshot form that SaveUndoState records. command is the command id. extra
// carries a per-command value: the target index for staff moves, the staff for review properties,
// 6 for the spacer case.
struct TSnapshotCase {
  const char* name;
  int kind;
  int command;
  int extra;
  TEditorCaret at;  // staff -1: the right hand's staff with the caret on its first note
  // The edit; answers the index of an added staff (or -1).
  std::function<int(TMusicScore&, TMusicStaff&, const TEditorCaret&)> edit;
};

// Each case starts from a fresh example score, so no edit carries into the next case.
class UndoSnapshotTest : public ::testing::TestWithParam<TSnapshotCase> {
protected:
  void SetUp() override { score = example::MakeExampleScore(); }
  std::unique_ptr<TMusicScore> score;
  TUndoActionMgr undo{10, 1000};
};

TEST_P(UndoSnapshotTest, UndoRestoresAndRedoRepeats) {
  const TSnapshotCase& c = GetParam();
  TEditorCaret at = c.at;
  // Staff -1 resolves to staff 1 with caret and anchor on its first note at or after index 1,
  // which is an empty selection.
  if (at.staff < 0) {
    at.staff = 1;
    at.caret = at.anchor = NoteFrom(*score->GetStaff(1), 1);
  }
  const std::string before = ScoreText(*score);
  TScoreUndo undoer(*score, undo);
  // The snapshot is saved before the edit and closed after it. EndUndoState gets the index of any
  // added staff, or -1.
  ASSERT_TRUE(undoer.SaveUndoState(c.kind, c.command, c.extra, at));
  const int added = c.edit(*score, *score->GetStaff(at.staff), at);
  undoer.EndUndoState(added);
  const std::string after = ScoreText(*score);
  // Without this check, an edit that changed nothing would let the undo and redo comparisons pass
  // trivially.
  ASSERT_NE(before, after) << "the edit changed nothing";

  TUndoApplyResult result = undoer.Undo(at);
  ASSERT_TRUE(result.applied);
  EXPECT_EQ(ScoreText(*score), before);
  result = undoer.Redo(at);
  ASSERT_TRUE(result.applied);
  EXPECT_EQ(ScoreText(*score), after);
  // A second Undo after the Redo shows the redone entry can be taken back again.
  ASSERT_TRUE(undoer.Undo(at).applied);
  EXPECT_EQ(ScoreText(*score), before);
}

TMusicNote& NoteAt(TMusicStaff& staff, int i) { return *ItemAs<TMusicNote>(staff.GetItem(i)); }

INSTANTIATE_TEST_SUITE_P(
    Kinds, UndoSnapshotTest,
    ::testing::Values(
        TSnapshotCase{"ItemChangedInPlace",
                      kUndoItems,
                      130,
                      0,
                      {-1},
                      [](TMusicScore&, TMusicStaff& staff, const TEditorCaret& at) {
                        // The note's position changes while the item count stays the same, so this
                        // is an in-place change.
                        NoteAt(staff, at.caret).MoveStaffPos(3);
                        return -1;
                      }},
        // Clear with a selection: the caller announces nothing, the staff's length tells.
        TSnapshotCase{
            "SelectionCleared",
            kUndoItems,
            35,
            0,
            {-1},
            [](TMusicScore&, TMusicStaff& staff, const TEditorCaret& at) {
              TStaffRange(&staff, at.SelectionStart(), at.SelectionEnd()).DeleteAndAudit();
              return -1;
            }},
        TSnapshotCase{
            "ItemsInserted",
            kUndoItems,
            34,
            0,
            {-1},
            [](TMusicScore&, TMusicStaff& staff, const TEditorCaret& at) {
              // Both notes go in at the same caret, so the second lands before the first and two
              // new items precede the old caret item.
              staff.InsertItemAndAudit(std::make_unique<TMusicNote>(2, 3, 0, 0), at.caret);
              staff.InsertItemAndAudit(std::make_unique<TMusicNote>(4, 3, 0, 0), at.caret);
              return -1;
            }},
        TSnapshotCase{"DeleteBackward",
                      kUndoEditorAction,
                      kUndoDeleteBackward,
                      0,
                      {-1},
                      [](TMusicScore&, TMusicStaff& staff, const TEditorCaret& at) {
                        // Removes the item just before the caret's first note.
                        staff.DetachItemAndAudit(at.caret - 1);
                        return -1;
                      }},
        // The item before the caret: the right hand's first note.
        TSnapshotCase{"NoteheadChange",
                      kUndoEditorAction,
                      kUndoNoteheadChange,
                      0,
                      {1, 6, 6, 0},
                      [](TMusicScore&, TMusicStaff& staff, const TEditorCaret& at) {
                        // A one-item range on the item before the caret. With caret 6 that is item
                        // 5.
                        TStaffRange(&staff, at.caret - 1, at.caret - 1).SetNoteHead(3);
                        return -1;
                      }},
        TSnapshotCase{"TransposeStaff",
                      kUndoWholeStaff,
                      kCmdTransposeStaff,
                      0,
                      {-1},
                      [](TMusicScore&, TMusicStaff& staff, const TEditorCaret&) {
                        // Transposing can touch every item of the staff, so the case uses the
                        // whole-staff form.
                        Transpose(staff, 2, 0, true, TServices());
                        return -1;
                      }},
        TSnapshotCase{"WholeStaffEdit",
                      kUndoWholeStaff,
                      71,
                      0,
                      {-1},
                      [](TMusicScore&, TMusicStaff& staff, const TEditorCaret&) {
                        // Removes a block starting at index 2 whose size grows with the staff's
                        // length.
                        staff.DeleteItems(2, staff.GetLastIndex() / 2);
                        return -1;
                      }},
        TSnapshotCase{"Lyrics",
                      kUndoWholeStaff,
                      kCmdLyrics,
                      0,
                      {0, 1, 1, 0},
                      [](TMusicScore&, TMusicStaff& staff, const TEditorCaret&) {
                        staff.GetLyrics()->GetLine(0)->ReadFromEdit(u"la la la", false);
                        // The lyrics edit also widens the staff's boundaries, by 4 at the top and
                        // 6 at the bottom. The whole-staff snapshot must bring these back as well
                        // as the text.
                        staff.SetBoundaries(staff.GetBoundaryTop() - 4,
                                            staff.GetBoundaryBottom() + 6);
                        return -1;
                      }},
        TSnapshotCase{"DeleteStaff",
                      kUndoStaffPresence,
                      kCmdDeleteStaff,
                      0,
                      {0, 1, 1, 0},
                      [](TMusicScore& score, TMusicStaff&, const TEditorCaret&) {
                        // Undo must put the detached staff back at index 0 for the texts to match.
                        score.DetachStaff(0);
                        return -1;
                      }},
        TSnapshotCase{"NewStaff",
                      kUndoStaffPresence,
                      kCmdNewStaff,
                      0,
                      {0, 1, 1, 0},
                      [](TMusicScore& score, TMusicStaff&, const TEditorCaret&) {
                        auto staff = std::make_unique<TMusicStaff>();
                        staff->SetName(u"Added");
                        score.InsertStaff(std::move(staff), 2);
                        // Returning 2 tells EndUndoState where the new staff sits, so Undo can
                        // remove it.
                        return 2;
                      }},
        TSnapshotCase{"MoveStaffDown",
                      kUndoStaffMove,
                      223,
                      2,
                      {0, 1, 1, 0},
                      [](TMusicScore& score, TMusicStaff&, const TEditorCaret&) {
                        // Staff 0 goes to index 2, and extra holds that target, 2.
                        score.InsertStaff(score.DetachStaff(0), 2);
                        return -1;
                      }},
        TSnapshotCase{"MoveStaffUp",
                      kUndoStaffMove,
                      226,
                      1,
                      {2, 1, 1, 0},
                      [](TMusicScore& score, TMusicStaff&, const TEditorCaret&) {
                        // Staff 2 goes to index 1, and extra holds 1.
                        score.InsertStaff(score.DetachStaff(2), 1);
                        return -1;
                      }},
        TSnapshotCase{"StaffProperties",
                      kUndoStaffProperties,
                      kCmdStaffProperties,
                      0,
                      {1, 1, 1, 0},
                      [](TMusicScore&, TMusicStaff& staff, const TEditorCaret&) {
                        // Two properties change at once, and both must come back.
                        staff.SetName(u"Renamed");
                        staff.SetMuted(true);
                        return -1;
                      }},
        TSnapshotCase{"Zoom",
                      kUndoScore,
                      48,
                      0,
                      {0, 1, 1, 0},
                      [](TMusicScore& score, TMusicStaff&, const TEditorCaret&) {
                        score.SetZoom(score.GetZoom() + 2);
                        return -1;
                      }},
        TSnapshotCase{"ScoreInfo",
                      kUndoScore,
                      11,
                      0,
                      {0, 1, 1, 0},
                      [](TMusicScore& score, TMusicStaff&, const TEditorCaret&) {
                        score.SetSongInfoText(kSongTitle, u"Another title");
                        score.SetTitlePage(false);
                        return -1;
                      }},
        TSnapshotCase{"MuteList",
                      kUndoScore,
                      kCmdMuteList,
                      0,
                      {0, 1, 1, 0},
                      [](TMusicScore& score, TMusicStaff&, const TEditorCaret&) {
                        // The flag array has room for every possible staff. Only staff 1 is set,
                        // so every other staff's mute flag is cleared.
                        TKVBoolArray flags(TMusicScore::MaxScoreStaffs);
                        flags.Set(1, true);
                        score.SetStaffFlags(kStaffFlagMuted, flags);
                        return -1;
                      }},
        TSnapshotCase{"LayeringTool",
                      kUndoScore,
                      kCmdLayeringTool,
                      0,
                      {0, 1, 1, 0},
                      [](TMusicScore& score, TMusicStaff&, const TEditorCaret&) {
                        TKVBoolArray flags(TMusicScore::MaxScoreStaffs);
                        flags.Set(0, true);
                        // Sets the layer-with-next flag only on staff 0 and clears it on the rest.
                        score.SetStaffFlags(kStaffFlagLayerWithNext, flags);
                        return -1;
                      }},
        // Staff properties changed from the score review name their staff in `extra`.
        TSnapshotCase{"ReviewStaffProperties",
                      kUndoScore,
                      kCmdStaffProperties,
                      2,
                      {0, 1, 1, 0},
                      [](TMusicScore& score, TMusicStaff&, const TEditorCaret&) {
                        // The caret is on staff 0, yet staff 2 changes. The score-wide snapshot
                        // with extra 2 must restore that staff's name.
                        score.GetStaff(2)->SetName(u"Bass");
                        return -1;
                      }}),
    [](const ::testing::TestParamInfo<TSnapshotCase>& info) {
      // Each instance is named after its case's name field.
      return std::string(info.param.name);
    });

class UndoSnapshotFixture : public ::testing::Test {
protected:
  TMusicStaff& Staff(int i) { return *score->GetStaff(i); }

  // score is declared before undoer, so it is built first; undoer binds to *score when the fixture
  // is constructed.
  std::unique_ptr<TMusicScore> score = example::MakeExampleScore();
  TUndoActionMgr undo{10, 1000};
  TScoreUndo undoer{*score, undo};
};

TEST_F(UndoSnapshotFixture, SelectionCaretAndAnchorComeBack) {
  TMusicStaff& staff = Staff(1);
  const int first = NoteFrom(staff, 1);
  // Caret first+3 with anchor first is a three-item selection. Undo must bring back all four
  // fields.
  const TEditorCaret at{1, first + 3, first, 4};
  ASSERT_TRUE(undoer.SaveUndoState(kUndoItems, 35, 0, at));
  TStaffRange(&staff, at.SelectionStart(), at.SelectionEnd()).DeleteAndAudit();
  undoer.EndUndoState();
  // Undo is given the collapsed caret left after the delete, and the result must carry the caret
  // saved before the edit.
  const TUndoApplyResult result = undoer.Undo({1, first, first, 4});
  ASSERT_TRUE(result.applied);
  EXPECT_EQ(result.caret, at);
}

TEST_F(UndoSnapshotFixture, RangeAtTheFirstCaretCoversTheFirstBar) {
  TMusicStaff& staff = Staff(1);
  ASSERT_TRUE(undoer.SaveUndoState(kUndoItems, 130, 0, {1, 1, 1, 0}));
  // The record is read before EndUndoState. It starts with four shorts: staff, first item, the
  // in-place value and the count of saved items.
  TKRVStream& s = *undo.CurrentPushStream();
  s.Rewind();
  EXPECT_EQ(s.ReadShort(), 1);      // staff
  EXPECT_EQ(s.ReadShort(), 1);      // first: the staff's first item
  s.ReadShort();                    // in place
  const int saved = s.ReadShort();  // saved count: the whole first bar
  // The saved items end right before a bar line, and no bar line lies inside them, so the saved
  // range is exactly the first bar.
  EXPECT_EQ(staff.GetItem(1 + saved)->GetType(), kItemBarLine);
  for (int i = 1; i < 1 + saved; ++i) EXPECT_NE(staff.GetItem(i)->GetType(), kItemBarLine) << i;
}

TEST_F(UndoSnapshotFixture, EntryThatNoLongerFitsChangesNothing) {
  TMusicStaff& staff = Staff(1);
  const int last = staff.GetLastIndex();
  ASSERT_TRUE(undoer.SaveUndoState(kUndoItems, 130, 0, {1, last - 1, last - 1, 0}));
  undoer.EndUndoState();
  // An edit that bypassed the history leaves the entry pointing past the staff's end.
  staff.DeleteItems(1, last - 1);
  const std::string text = ScoreText(*score);
  // Undo refuses the entry and leaves the text as it was. The entry stays in the history and no
  // redo appears.
  EXPECT_FALSE(undoer.Undo({1, 1, 1, 0}).applied);
  EXPECT_EQ(ScoreText(*score), text);
  EXPECT_TRUE(undo.CanUndo());
  EXPECT_FALSE(undo.CanRedo());
}

TEST_F(UndoSnapshotFixture, DamagedEntryChangesNothing) {
  TKRVStream& s = undo.Push(kUndoItems, 130);
  s.WriteShort(1);  // staff
  s.WriteShort(1);  // first
  s.WriteShort(0);  // in place
  // The record claims two saved items, but only one item string follows, so reading runs out
  // early.
  s.WriteShort(2);  // saved: two items, but the record ends early
  s.WriteShort(1);
  s.WriteShort(1);
  s.WriteShort(2);
  s.WriteString("|Note|Dur:4th|Pos:1");
  undo.EndPush();
  const std::string text = ScoreText(*score);
  // Undo of the short record fails and leaves the score text unchanged.
  EXPECT_FALSE(undoer.Undo({1, 1, 1, 0}).applied);
  EXPECT_EQ(ScoreText(*score), text);
}

TEST_F(UndoSnapshotFixture, LastStaffIsNeverRemoved) {
  while (score->GetStaffCount() > 1) score->DetachStaff(score->GetLastIndex());
  // With one staff left, the new-staff entry names staff 0 as the added one.
  ASSERT_TRUE(undoer.SaveUndoState(kUndoStaffPresence, kCmdNewStaff, 0, {0, 1, 1, 0}));
  undoer.EndUndoState(0);
  // Undoing it would remove the only staff, so Undo refuses and the count stays 1.
  EXPECT_FALSE(undoer.Undo({0, 1, 1, 0}).applied);
  EXPECT_EQ(score->GetStaffCount(), 1);
}

TEST_F(UndoSnapshotFixture, NewStaffIsFoundWhenTheCallerNamesAnOldOne) {
  ASSERT_TRUE(undoer.SaveUndoState(kUndoStaffPresence, kCmdNewStaff, 0, {0, 1, 1, 0}));
  auto added = std::make_unique<TMusicStaff>();
  const TMusicStaff* pointer = added.get();
  score->InsertStaff(std::move(added), 1);
  // The staff was added at index 1, but the call names index 0. Undo must still find and remove
  // the added staff, not the old first one.
  undoer.EndUndoState(0);  // names the old first staff
  TMusicStaff* first = score->GetStaff(0);
  ASSERT_TRUE(undoer.Undo({0, 1, 1, 0}).applied);
  // The count returns to 3, staff 0 is still the old first staff, and the inserted staff is gone
  // from every index.
  EXPECT_EQ(score->GetStaffCount(), 3);
  EXPECT_EQ(score->GetStaff(0), first);
  for (int i = 0; i < score->GetStaffCount(); ++i) EXPECT_NE(score->GetStaff(i), pointer);
}

TEST_F(UndoSnapshotFixture, NewStaffEntryWithoutANewStaffIsDropped) {
  ASSERT_TRUE(undoer.SaveUndoState(kUndoStaffPresence, kCmdNewStaff, 0, {0, 1, 1, 0}));
  // No staff was added before EndUndoState, so the entry is dropped and the change counter stays
  // 0.
  undoer.EndUndoState(0);
  EXPECT_FALSE(undo.CanUndo());
  EXPECT_EQ(undo.ChangeCounter(), 0);
}

TEST_F(UndoSnapshotFixture, CancelledSaveLeavesNoEntry) {
  ASSERT_TRUE(undoer.SaveUndoState(kUndoItems, 130, 0, {1, 2, 2, 0}));
  // CancelUndoState leaves no undo entry and keeps the change counter at 0.
  undoer.CancelUndoState();
  EXPECT_FALSE(undo.CanUndo());
  EXPECT_EQ(undo.ChangeCounter(), 0);
}

TEST_F(UndoSnapshotFixture, MissingStaffPushesNothing) {
  // There is no staff 7, so the save fails and nothing is pushed.
  EXPECT_FALSE(undoer.SaveUndoState(kUndoItems, 130, 0, {7, 1, 1, 0}));
  EXPECT_FALSE(undo.CanUndo());
}

TEST_F(UndoSnapshotFixture, SpacerChangeIsTakenBack) {
  TMusicStaff& staff = Staff(0);
  // The spacer goes in outside the history, so it is part of the before text.
  staff.InsertItem(std::make_unique<TStaffSpacer>(10), 3);
  const std::string before = ScoreText(*score);
  // The spacer-change entry carries 6 in extra, with the caret at 4.
  ASSERT_TRUE(undoer.SaveUndoState(kUndoEditorAction, kUndoSpacerChange, 6, {0, 4, 4, 0}));
  ASSERT_EQ(staff.AdjustSpacer(6, 4), 6);
  undoer.EndUndoState();
  const std::string after = ScoreText(*score);
  ASSERT_TRUE(undoer.Undo({0, 4, 4, 0}).applied);
  EXPECT_EQ(ScoreText(*score), before);
  ASSERT_TRUE(undoer.Redo({0, 4, 4, 0}).applied);
  EXPECT_EQ(ScoreText(*score), after);
}

// Page settings wider than the file layout's 16 bits come back whole from a score-wide undo.
TEST_F(UndoSnapshotFixture, WidePageSettingsSurviveAScoreUndo) {
  // Both values are set before the save. Only the page numbers change afterwards, so Redo must
  // bring back 3 and still keep the starting bar at 40000.
  score->SetPageNumbers(50000);
  score->SetStartingBar(40000);
  ASSERT_TRUE(undoer.SaveUndoState(kUndoScore, 48, 0, {0, 1, 1, 0}));
  score->SetZoom(score->GetZoom() + 2);
  score->SetPageNumbers(3);
  undoer.EndUndoState();
  ASSERT_TRUE(undoer.Undo({0, 1, 1, 0}).applied);
  EXPECT_EQ(score->GetPageNumbers(), 50000);
  EXPECT_EQ(score->GetStartingBar(), 40000);
  ASSERT_TRUE(undoer.Redo({0, 1, 1, 0}).applied);
  EXPECT_EQ(score->GetPageNumbers(), 3);
  EXPECT_EQ(score->GetStartingBar(), 40000);
}

// One flag byte per staff: a score of more than eight staves gets every flag back.
TEST_F(UndoSnapshotFixture, StaffFlagsOfManyStavesComeBack) {
  while (score->GetStaffCount() < 11) score->AddStaff(std::make_unique<TMusicStaff>());
  // Both flag kinds run through the same save, change, undo and redo steps, each under its own
  // command.
  for (TStaffFlagKind which : {kStaffFlagMuted, kStaffFlagLayerWithNext}) {
    const int command = which == kStaffFlagMuted ? kCmdMuteList : kCmdLayeringTool;
    TKVBoolArray before(TMusicScore::MaxScoreStaffs);
    // Staves 8 and 9 lie past the first eight, so their flags show whether the flags of later
    // staves come back.
    for (int i : {0, 8, 9}) before.Set(i, true);
    score->SetStaffFlags(which, before);
    ASSERT_TRUE(undoer.SaveUndoState(kUndoScore, command, 0, {0, 1, 1, 0}));
    TKVBoolArray after(TMusicScore::MaxScoreStaffs);
    // The after set shares no staff with the before set, so any lost or stale bit shows up in one
    // of the comparisons.
    for (int i : {1, 10}) after.Set(i, true);
    score->SetStaffFlags(which, after);
    undoer.EndUndoState();
    ASSERT_TRUE(undoer.Undo({0, 1, 1, 0}).applied);
    TKVBoolArray now(TMusicScore::MaxScoreStaffs);
    score->GetStaffFlags(which, now);
    // All eleven staves are compared, not just the ones that were set.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(now.Get(i), before.Get(i)) << command << " " << i;
    ASSERT_TRUE(undoer.Redo({0, 1, 1, 0}).applied);
    score->GetStaffFlags(which, now);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(now.Get(i), after.Get(i)) << command << " " << i;
  }
}

}  // namespace
}  // namespace kvt
