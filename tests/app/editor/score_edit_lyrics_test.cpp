// Lyrics through the scripted dialog service: one undo step that undo takes back exactly,
// nothing on Cancel or an untouched editor, and the selected notes' syllables handed over.

#include <gtest/gtest.h>

#include "app/editor/undo_snapshot.h"
#include "notation/staff/staff_lyrics.h"
#include "tests/app/editor/staff_commands_fixture.h"

namespace kvt::test {
namespace {

using LyricsCommandTest = StaffCommandsFixture;

// One lyric line, whose text holds three syllables when split at the hyphen and the space, over
// three quarter notes: the fixture every test here opens.
const std::string kLyricScore = StaffLine("Tune") +
                                "|Lyrics|Placement:Bottom|Align:Standard Rules|Offset:0\r\n"
                                "|Lyric1|Text:\"sing-ing home\"\r\n"
                                "|Note|Dur:4th|Pos:0\r\n|Note|Dur:4th|Pos:1\r\n"
                                "|Note|Dur:4th|Pos:2\r\n";

TEST_F(LyricsCommandTest, OneUndoStepThatUndoTakesBackExactly) {
  Open(kLyricScore);
  dialogs.MakeAvailable({TEditDialog::kLyrics});
  ASSERT_TRUE(Enabled(kCmdLyrics));
  dialogs.onLyrics = [](TLyricsForm& form) {
    // Raising the count to 2 and typing only the second line adds a line while the first keeps its
    // text, which the second check after the run confirms.
    form.lineCount = 2;
    form.typed[1] = u"a-gain";
  };
  const std::string before = Text();
  ASSERT_TRUE(Run(kCmdLyrics));
  const std::string after = Text();
  EXPECT_NE(after.find("a-gain"), std::string::npos);
  EXPECT_NE(after.find("sing-ing home"), std::string::npos);
  // The edit is recorded as a snapshot of the whole staff, which is why undo can bring the written
  // text back to the same bytes.
  EXPECT_EQ(undo.PeekUndo(0).kind, kUndoWholeStaff);
  ASSERT_TRUE(view->Undo());
  EXPECT_EQ(Text(), before);
  // The command pushed exactly one step, so once it is undone the stack is empty.
  EXPECT_FALSE(undo.CanUndo());
  ASSERT_TRUE(view->Redo());
  EXPECT_EQ(Text(), after);
}

TEST_F(LyricsCommandTest, CancelOrAnUntouchedEditorChangesNothing) {
  Open(kLyricScore);
  dialogs.MakeAvailable({TEditDialog::kLyrics});
  const std::string before = Text();
  // The first run is answered Cancel and the second OK with the form left as shown; neither may
  // change the text or push an undo step.
  dialogs.answerOk = false;
  ASSERT_TRUE(Run(kCmdLyrics));
  dialogs.answerOk = true;
  ASSERT_TRUE(Run(kCmdLyrics));
  EXPECT_EQ(Text(), before);
  EXPECT_FALSE(undo.CanUndo());
  ASSERT_EQ(dialogs.shownLyrics.size(), 2u);
  // The form opens with the score's single existing lyric line.
  EXPECT_EQ(dialogs.shownLyrics[0].form.lineCount, 1);
}

TEST_F(LyricsCommandTest, TheSelectedNotesSyllablesAreHandedOver) {
  Open(kLyricScore);
  dialogs.MakeAvailable({TEditDialog::kLyrics});
  dialogs.answerOk = false;
  view->SetCaretIndex(2, false);
  view->SetCaretIndex(4, true);  // the second and third notes
  ASSERT_TRUE(Run(kCmdLyrics));
  ASSERT_EQ(dialogs.shownLyrics.size(), 1u);
  // Syllable indexes count from zero with an exclusive end: the second note gets syllable 1, and
  // the third note's syllable 2 ends the range at 3.
  EXPECT_EQ(dialogs.shownLyrics[0].firstSyllable, 1);
  EXPECT_EQ(dialogs.shownLyrics[0].endSyllable, 3);
}

TEST_F(LyricsCommandTest, NoneDeletesTheLyrics) {
  Open(kLyricScore);
  dialogs.MakeAvailable({TEditDialog::kLyrics});
  // A line count of 0 removes the Lyrics item and its text, and undo brings back both.
  dialogs.onLyrics = [](TLyricsForm& form) { form.lineCount = 0; };
  ASSERT_TRUE(Run(kCmdLyrics));
  EXPECT_EQ(Staff(0).GetLyrics(), nullptr);
  EXPECT_EQ(Text().find("|Lyrics|"), std::string::npos);
  EXPECT_EQ(Text().find("sing-ing"), std::string::npos);
  ASSERT_TRUE(view->Undo());
  EXPECT_NE(Text().find("sing-ing home"), std::string::npos);
}

}  // namespace
}  // namespace kvt::test
