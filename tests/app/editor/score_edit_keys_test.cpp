// The keys of the editing view: the accelerator tables as data, typed characters and keys with
// modifiers on an offscreen view (caret, anchor, vertical position, active staff), and the
// edits the keys make directly (Delete, Backspace, Insert, Ctrl+Shift+Up/Down).

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <optional>
#include <string>

#include "app/editor/edit_key_table.h"
#include "app/editor/insertion_state.h"
#include "draw/layout/score_draw_info.h"
#include "draw/music_font_profile.h"
#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "notation/items/song_note.h"
#include "tests/app/editor/edit_fixture.h"
#include "tests/app/editor/staff_commands_fixture.h"

namespace kvt::edit_test {
namespace {

// One key-table row: key, modifiers and event text go to MatchEditKey. The expected id and table
// must come back, or nothing when id is 0.
struct TKeyRow {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
  const char* text;
  int id;  // 0: no entry
  TKeyTable table;
};

class KeyTableTest : public ::testing::TestWithParam<TKeyRow> {};

TEST_P(KeyTableTest, Matches) {
  const TKeyRow& row = GetParam();
  // The text is what the key event would carry. For example, Ctrl+S carries "\x13", and
  // Alt+Shift+Plus carries no text at all.
  const std::optional<TKeyHit> hit =
      MatchEditKey(row.key, row.modifiers, QString::fromLatin1(row.text));
  if (row.id == 0) {
    EXPECT_FALSE(hit.has_value());
    return;
  }
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(*hit, (TKeyHit{row.id, row.table}));
}

// Shorthands that keep the row table readable.
constexpr auto kEdit = TKeyTable::kEditMenu;
constexpr auto kApp = TKeyTable::kApplication;

INSTANTIATE_TEST_SUITE_P(
    Rows, KeyTableTest,
    ::testing::Values(
        TKeyRow{"LessTypedWithShift", Qt::Key_Less, Qt::ShiftModifier, "<", 230, kEdit},
        TKeyRow{"ExclamationIsShiftOne", Qt::Key_Exclam, Qt::ShiftModifier, "!", 116, kEdit},
        TKeyRow{"LowerCaseLetter", Qt::Key_R, Qt::NoModifier, "r", 15, kEdit},
        TKeyRow{"UpperCaseLetter", Qt::Key_R, Qt::ShiftModifier, "R", 15, kEdit},
        TKeyRow{"KeypadDigit", Qt::Key_3, Qt::KeypadModifier, "3", 103, kEdit},
        TKeyRow{"CtrlLetterIsNotTheCharacter", Qt::Key_S, Qt::ControlModifier, "\x13", 4, kEdit},
        TKeyRow{"AltZ", Qt::Key_Z, Qt::AltModifier, "z", 19, kEdit},
        TKeyRow{"AltPlusWithoutText", Qt::Key_Plus, Qt::AltModifier | Qt::ShiftModifier, "", 48,
                kEdit},
        TKeyRow{"CtrlZ", Qt::Key_Z, Qt::ControlModifier, "\x1a", 40, kEdit},
        TKeyRow{"Enter", Qt::Key_Return, Qt::NoModifier, "\r", 128, kEdit},
        TKeyRow{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, "\r", 128, kEdit},
        TKeyRow{"CtrlEnter", Qt::Key_Return, Qt::ControlModifier, "", 130, kEdit},
        TKeyRow{"Space", Qt::Key_Space, Qt::NoModifier, " ", 129, kEdit},
        TKeyRow{"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", 131, kEdit},
        TKeyRow{"ShiftUp", Qt::Key_Up, Qt::ShiftModifier, "", 111, kEdit},
        TKeyRow{"CtrlBackspace", Qt::Key_Backspace, Qt::ControlModifier, "", 212, kEdit},
        TKeyRow{"Backslash", Qt::Key_Backslash, Qt::NoModifier, "\\", 289, kEdit},
        TKeyRow{"AltF8", Qt::Key_F8, Qt::AltModifier, "", 17, kEdit},
        TKeyRow{"CtrlShiftF8", Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier, "", 18, kEdit},
        TKeyRow{"CtrlAltF8", Qt::Key_F8, Qt::ControlModifier | Qt::AltModifier, "", 18, kEdit},
        TKeyRow{"CtrlV", Qt::Key_V, Qt::ControlModifier, "\x16", 34, kApp},
        TKeyRow{"ShiftInsert", Qt::Key_Insert, Qt::ShiftModifier, "", 34, kApp},
        TKeyRow{"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", 83, kApp},
        TKeyRow{"CtrlShiftV", Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, "", 54, kApp},
        TKeyRow{"CtrlQIsNone", Qt::Key_Q, Qt::ControlModifier, "\x11", 0, kEdit},
        TKeyRow{"PlainLeftIsNone", Qt::Key_Left, Qt::NoModifier, "", 0, kEdit},
        TKeyRow{"PlainDeleteIsNone", Qt::Key_Delete, Qt::NoModifier, "\x7f", 0, kEdit}),
    [](const ::testing::TestParamInfo<TKeyRow>& info) { return std::string(info.param.name); });

// Id 4 is absent here even though it is the edit-table id of Ctrl+S. KeysPassedOnToTheApplication
// still expects it to reach the host.
TEST(KeyTableTest, ApplicationKeysOwnTheirCommands) {
  for (const int id : {34, 54, 81, 83, 167, 2, 3, 192})
    EXPECT_TRUE(IsApplicationKeyCommand(id)) << id;
  for (const int id : {4, 32, 33, 128}) EXPECT_FALSE(IsApplicationKeyCommand(id)) << id;
}

// Type sends one KeyPress with an explicit text, so a row can pair Shift with "!" or "<". Key
// sends a full press and release through QTest, with the text QTest derives.
class KeysTest : public EditFixture {
protected:
  void Type(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(view.get(), &press);
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(view.get(), static_cast<Qt::Key>(key), modifiers);
  }
};

// The caret starts at 2, after the clef. Return and Space insert a note and a rest, Tab a bar
// line, and Up raises the second note one step to Pos:1. The other characters set the tools the
// inserted items take.
TEST_F(KeysTest, TypedPhraseEntersNotesRestsAndBars) {
  Open("|Clef|Type:Treble\n", 2);
  Type(Qt::Key_3, Qt::NoModifier, "3");
  Type(Qt::Key_Return, Qt::NoModifier, "\r");
  Type(Qt::Key_Exclam, Qt::ShiftModifier, "!");
  Key(Qt::Key_Up);
  Type(Qt::Key_Return, Qt::NoModifier, "\r");
  Type(Qt::Key_Tab, Qt::NoModifier, "\t");
  Type(Qt::Key_Less, Qt::ShiftModifier, "<");
  Type(Qt::Key_5, Qt::NoModifier, "5");
  Type(Qt::Key_Space, Qt::NoModifier, " ");
  EXPECT_EQ(Text(),
            "|Clef|Type:Treble\n|Note|Dur:4th|Pos:0\n|Note|Dur:4th,Accent|Pos:1\n|Bar\n"
            "|Rest|Dur:16th|Opts:Crescendo\n");
  // The default persistent tools drop the accent after its note and keep the hairpin.
  EXPECT_EQ(host.insertion.attributes, kMaskCrescendo);
}

// An eighth note, the tools reset to a quarter, the caret two steps up and Ctrl+Enter: a
// quarter joins the eighth as the other voice of a split chord, and the view draws it with the
// quarter's stem, not the eighth's flag.
TEST_F(KeysTest, AChordMemberOfAnotherDurationDrawsItsOwnStem) {
  // The caret stands at 2. After the eighth and the tool reset, two Up presses reach position 2
  // for the chord's second voice.
  Open("|Clef|Type:Treble\n", 2);
  Type(Qt::Key_4, Qt::NoModifier, "4");
  Type(Qt::Key_Return, Qt::NoModifier, "\r");
  Type(Qt::Key_0, Qt::NoModifier, "0");
  Key(Qt::Key_Up);
  Key(Qt::Key_Up);
  Key(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(Text(), "|Clef|Type:Treble\n|Chord|Dur:8th|Pos:0|Opts:Stem=Down|Dur2:4th|Pos2:2\n");
  // A recording context keeps the drawing operations so glyphs can be counted. The fonts must be
  // bracketed by BeginDrawing and EndDrawing around Draw.
  TRecordingContext dc(96, 96);
  TMusicFonts& fonts = view->Layout().Fonts();
  fonts.BeginDrawing(&dc, &dc);
  view->Layout().Draw(1 << 20, 0, 0);
  fonts.EndDrawing();
  int eighthFlags = 0;
  for (const TRecordedOp& op : dc.Ops())
    if (op.kind == TRecordedOp::TKind::kGlyph)
      for (const int flag : {11, 15})  // an eighth's flag on a stem down, on a stem up
        if (MusicGlyphAt(flag) && MusicGlyphAt(flag)->codePoint == op.codePoint) ++eighthFlags;
  // Exactly one flag means the eighth drew its own, and the quarter member added none.
  EXPECT_EQ(eighthFlags, 1);
}

TEST_F(KeysTest, KeysPassedOnToTheApplication) {
  Open("", 1);
  // Both keys leave the view, and host.appCommands keeps their ids in the order typed.
  Type(Qt::Key_S, Qt::ControlModifier, "\x13");  // save: the application's command
  Type(Qt::Key_V, Qt::ControlModifier, "\x16");  // paste: the application's table
  EXPECT_EQ(host.appCommands, (std::vector<int>{4, 34}));
}

TEST_F(KeysTest, ViewClaimsItsKeysBeforeMenuShortcuts) {
  Open("", 1);
  for (const auto& [key, text] : {std::pair{Qt::Key_A, "a"}, std::pair{Qt::Key_Left, ""}}) {
    // Each event starts ignored, so acceptance can only come from the view claiming it. Ctrl+Q,
    // which no table row matches, stays unclaimed.
    QKeyEvent override(QEvent::ShortcutOverride, key, Qt::NoModifier, QString::fromLatin1(text));
    override.ignore();
    QApplication::sendEvent(view.get(), &override);
    EXPECT_TRUE(override.isAccepted()) << text;
  }
  QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_Q, Qt::ControlModifier, QString());
  other.ignore();
  QApplication::sendEvent(view.get(), &other);
  EXPECT_FALSE(other.isAccepted());
}

// Opening with caret 2 puts the caret before the second note.
constexpr char kBars[] =
    "|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n|Bar\n|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n"
    "|Bar\n|Note|Dur:4th|Pos:0\n";  // items 1..7, bar lines at 3 and 6, last index 8

// Ctrl arrows stop just after a bar line (2 to 4, then 7) or at the start (1). A plain arrow on a
// selection collapses it toward the arrow's side: to 1 on the left, to 5 on the right.
TEST_F(KeysTest, ArrowsMoveTheCaretByItemAndByBar) {
  TScoreEdit& edit = Open(kBars, 2);
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(edit.Caret().caret, 4);  // after the bar line at 3
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(edit.Caret().caret, 7);
  Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(edit.Caret().caret, 4);
  Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(edit.Caret().caret, 1);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(edit.Caret().anchor, 1);
  EXPECT_EQ(edit.Caret().caret, 3);
  Key(Qt::Key_Left);  // the first press only collapses, at the arrow's side
  EXPECT_FALSE(edit.HasSelection());
  EXPECT_EQ(edit.Caret().caret, 1);
  edit.SetCaretIndex(5, false);
  edit.SetCaretIndex(3, true);
  Key(Qt::Key_Right);
  EXPECT_EQ(edit.Caret().caret, 5);
  EXPECT_FALSE(edit.HasSelection());
  Key(Qt::Key_End);
  EXPECT_EQ(edit.Caret().caret, 8);
  Key(Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_EQ(edit.Caret().caret, 1);
  EXPECT_EQ(edit.Caret().anchor, 8);
}

// From 0, Up gives -1. Ctrl+Down and Ctrl+Up move between -1 and 6, a step of 7 in each direction
// here.
TEST_F(KeysTest, UpAndDownMoveTheVerticalPosition) {
  TScoreEdit& edit = Open(kBars, 2);
  Key(Qt::Key_Up);
  EXPECT_EQ(edit.Caret().caretPos, -1);
  Key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(edit.Caret().caretPos, 6);
  Key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(edit.Caret().caretPos, -1);
  Key(Qt::Key_Up, Qt::ShiftModifier);  // Shift+Up is the stem tool
  EXPECT_EQ(edit.Caret().caretPos, -1);
  EXPECT_EQ(host.insertion.stem, kStemUp);
}

// Caret 1 and anchor 2 select the first note, and Ctrl+Shift+Up raises it from Pos:0 to Pos:1.
// With no selection, Ctrl+Shift+Down changes the duration tool instead.
TEST_F(KeysTest, CtrlShiftUpMovesTheSelectionOrStepsTheDuration) {
  TScoreEdit& edit = Open("|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:2\n", 1, 2);
  Key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Text(), "|Note|Dur:4th|Pos:1\n|Note|Dur:4th|Pos:2\n");
  ASSERT_TRUE(edit.Undo());
  EXPECT_EQ(Text(), "|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:2\n");
  ASSERT_TRUE(edit.Redo());
  EXPECT_EQ(Text(), "|Note|Dur:4th|Pos:1\n|Note|Dur:4th|Pos:2\n");
  edit.SetCaretIndex(1, false);
  Key(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(host.insertion.duration, kDurEighth);
}

// The staff positions a note can stand on end at the top and bottom; a move that would take
// any selected note past them is refused for the whole selection, so a chord keeps its shape
// and the items keep their distance, and what is saved reads back as it stands.
TEST_F(KeysTest, CtrlShiftUpAndDownStopAtTheLastStaffPositions) {
  // Every refused press beeps once. Going up gives 200 - 118 = 82 beeps; going down gives 400 -
  // 245 = 155. The note ends at 128 - 245 = -117.
  TScoreEdit& edit = Open("|Note|Dur:4th|Pos:10\n|Chord|Dur:4th|Pos:0,2,4\n", 1, 3);
  const auto press = [this](int key, int times) {
    for (int i = 0; i < times; ++i) Key(key, Qt::ControlModifier | Qt::ShiftModifier);
  };
  press(Qt::Key_Up, 200);  // the note reaches the top after 118 moves
  EXPECT_EQ(Text(), "|Note|Dur:4th|Pos:128\n|Chord|Dur:4th|Pos:118,120,122\n");
  EXPECT_EQ(host.beeps, 82);
  press(Qt::Key_Down, 400);  // the chord's lowest note reaches the bottom after 245 moves
  EXPECT_EQ(Text(), "|Note|Dur:4th|Pos:-117\n|Chord|Dur:4th|Pos:-127,-125,-123\n");
  EXPECT_EQ(host.beeps, 82 + 155);
  EXPECT_TRUE(edit.HasSelection());
  ASSERT_TRUE(edit.Undo());  // the refused moves left no entry: this undoes the last move made
  EXPECT_EQ(Text(), "|Note|Dur:4th|Pos:-116\n|Chord|Dur:4th|Pos:-126,-124,-122\n");
  ASSERT_TRUE(edit.Redo());

  // Saving and reading back must give the same items, so notes at the extreme positions load
  // without being clamped or rejected.
  const std::string saved = test::WriteScore(*score);
  TKRVFlatRamStream stream(const_cast<char*>(saved.data()), static_cast<int>(saved.size()),
                           static_cast<int>(saved.size()));
  const TScoreLoadResult reread = ReadScoreText(stream, TServices{});
  ASSERT_NE(reread.score, nullptr);
  EXPECT_EQ(reread.status, TLoadStatus::kLoaded);
  EXPECT_EQ(ItemsText(*reread.score->GetStaff(0)), Text());
}

// Backspace at the first index and Delete after the last item both beep. Neither changes the text
// or adds an undo entry.
TEST_F(KeysTest, BackspaceAtTheStartAndDeleteAtTheEndBeep) {
  TScoreEdit& edit = Open("|Note|Dur:4th|Pos:0\n", 1);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(host.beeps, 1);
  edit.SetCaretIndex(2, false);
  Key(Qt::Key_Delete);
  EXPECT_EQ(host.beeps, 2);
  EXPECT_FALSE(undo.CanUndo());
  EXPECT_EQ(Text(), "|Note|Dur:4th|Pos:0\n");
}

// A delete row: the key, the caret and anchor to open with, and the text and caret expected
// afterwards.
struct TDeleteRow {
  const char* name;
  int key;
  int caret, anchor;
  const char* after;
  int caretAfter;
};

class DeleteKeyTest : public KeysTest, public ::testing::WithParamInterface<TDeleteRow> {};

// Each row must delete without a beep. One undo must bring back kBars exactly, and redo must
// repeat the same deletion.
TEST_P(DeleteKeyTest, DeletesAndUndoes) {
  const TDeleteRow& row = GetParam();
  TScoreEdit& edit = Open(kBars, row.caret, row.anchor);
  Key(row.key);
  EXPECT_EQ(Text(), row.after);
  EXPECT_EQ(edit.Caret().caret, row.caretAfter);
  EXPECT_EQ(host.beeps, 0);
  ASSERT_TRUE(edit.Undo());
  EXPECT_EQ(Text(), kBars);
  ASSERT_TRUE(edit.Redo());
  EXPECT_EQ(Text(), row.after);
}

// Delete at 3 removes the bar line and Backspace at 8 removes note 7. The selections from 4 to 6
// lose items 4 and 5, whichever end the caret is on.
INSTANTIATE_TEST_SUITE_P(
    Rows, DeleteKeyTest,
    ::testing::Values(
        TDeleteRow{"DeleteTheItemAtTheCaret", Qt::Key_Delete, 3, 3,
                   "|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n"
                   "|Note|Dur:4th|Pos:0\n|Bar\n|Note|Dur:4th|Pos:0\n",
                   3},
        TDeleteRow{"BackspaceTheItemBeforeTheCaret", Qt::Key_Backspace, 8, 8,
                   "|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n|Bar\n|Note|Dur:4th|Pos:0\n"
                   "|Note|Dur:4th|Pos:0\n|Bar\n",
                   7},
        TDeleteRow{"DeleteTheSelection", Qt::Key_Delete, 4, 6,
                   "|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n|Bar\n|Bar\n|Note|Dur:4th|Pos:0\n",
                   4},
        TDeleteRow{"BackspaceTheSelection", Qt::Key_Backspace, 6, 4,
                   "|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:0\n|Bar\n|Bar\n|Note|Dur:4th|Pos:0\n",
                   4}),
    [](const ::testing::TestParamInfo<TDeleteRow>& info) { return std::string(info.param.name); });

// The first Insert adds a spacer of width 50, and the second widens it to 75. Each press is its
// own undo step, and with a selection Insert only beeps.
TEST_F(KeysTest, InsertAddsASpacerThenWidensIt) {
  TScoreEdit& edit = Open("|Note|Dur:4th|Pos:0\n", 2);
  Key(Qt::Key_Insert);
  EXPECT_EQ(Text(), "|Note|Dur:4th|Pos:0\n|Spacer|Width:50\n");
  Key(Qt::Key_Insert);
  EXPECT_EQ(Text(), "|Note|Dur:4th|Pos:0\n|Spacer|Width:75\n");
  ASSERT_TRUE(edit.Undo());
  EXPECT_EQ(Text(), "|Note|Dur:4th|Pos:0\n|Spacer|Width:50\n");
  ASSERT_TRUE(edit.Undo());
  EXPECT_EQ(Text(), "|Note|Dur:4th|Pos:0\n");
  ASSERT_TRUE(edit.Redo());
  ASSERT_TRUE(edit.Redo());
  EXPECT_EQ(Text(), "|Note|Dur:4th|Pos:0\n|Spacer|Width:75\n");
  edit.SetCaretIndex(1, true);
  Key(Qt::Key_Insert);  // not with a selection
  EXPECT_EQ(host.beeps, 1);
}

// Typed, undone with Ctrl+Z and redone with Ctrl+Y: a note, as a bar line, leaves the caret
// after itself again, where typing goes on.
TEST_F(KeysTest, RedoLeavesTheCaretAfterTheEnteredItem) {
  // Each case reopens kBars with the caret at 4, so the cases do not share a score. The undo and
  // redo go through the keys, not through direct calls.
  struct Case {
    const char* name;
    int key;
    const char* text;
  };
  for (const Case& c : {Case{"note", Qt::Key_Return, "\r"}, Case{"bar line", Qt::Key_Tab, "\t"}}) {
    SCOPED_TRACE(c.name);
    TScoreEdit& edit = Open(kBars, 4);
    Type(c.key, Qt::NoModifier, QString::fromLatin1(c.text));
    ASSERT_EQ(edit.Caret().caret, 5);
    const std::string entered = Text();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), kBars);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Text(), entered);
    EXPECT_EQ(edit.Caret().caret, 5);
    EXPECT_FALSE(edit.HasSelection());
  }
}

}  // namespace
}  // namespace kvt::edit_test
