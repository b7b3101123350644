// kvt2 under a real (virtual) display: Ctrl+F with "|Note*" and Return selects the first note
// and F3 twice the third; Ctrl+L, a line of syllables typed on the "Lyric 1" page and OK, then
// a save: the file read again holds the syllables. (Item 1 is the clef: the third note is item
// 4, so the selection is saved as caret 5 and anchor 4.)

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "notation/files/text/score_text_file.h"
#include "notation/items/lyric_text.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "notation/staff/staff_lyrics.h"
#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFindLyricsScore =
    "!TarlowmedeRazadove(2.75)\r\n"
    "|AddStaff|Name:\"Tune\"|Group:\"Standard\"\r\n"
    "|Lyrics|Placement:Bottom|Align:Standard Rules|Offset:0\r\n"
    "|Lyric1|Text:\"old\"\r\n"
    "|Clef|Type:Treble\r\n"
    "|Note|Dur:4th|Pos:0\r\n|Note|Dur:4th|Pos:1\r\n|Note|Dur:4th|Pos:2\r\n"
    "|Note|Dur:4th|Pos:3\r\n"
    "!TarlowmedeRazadove-End\r\n";

class Kvt2FindLyricsDisplayTest : public test::TKvt2DisplayFixture {
protected:
  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable()) GTEST_SKIP() << "Xvfb and xdotool are needed";
    StartDisplay("find_lyrics_home");
  }
};

TEST_F(Kvt2FindLyricsDisplayTest, FindStepsToTheThirdNoteAndTypedLyricsAreSaved) {
  const fs::path song = home / "findlyrics.kvttxt";
  std::ofstream(song, std::ios::binary) << kFindLyricsScore;

  test::TProcessResult run;
  std::thread runner([&] {
    run =
        test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE, song.string()}, Environment());
  });
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove - \\[findlyrics ", 200);
  std::string find, lyrics;
  bool selectedThird = false, lyricsSaved = false;
  if (!frame.empty()) {
    find = KeysUntilWindow(frame, {"ctrl+f"}, "^Find$");
    if (!find.empty()) {
      PressKeys(find, {"ctrl+a"});
      screen.Xdotool({"type", "|Note*"});
      screen.Xdotool({"key", "Return"});
      EXPECT_TRUE(screen.WaitForNoWindow("^Find$")) << "the Find dialog stayed open";
      PressKeys(frame, {"F3", "F3", "ctrl+s"});
      selectedThird = WaitForFileText(song, [](const std::string& text) {
        return text.find("|CaretIndex:5|SelectIndex:4|") != std::string::npos;
      });
    }
    lyrics = KeysUntilWindow(frame, {"ctrl+l"}, "^Staff Lyrics$");
    if (!lyrics.empty()) {
      PressKeys(lyrics, {"ctrl+Tab"});  // the "Lyric 1" page
      // Into the page's text field, and OK, by the mouse (the click comes after the page key
      // in the program's queue).
      screen.Xdotool({"mousemove", "--window", lyrics, "280", "200", "click", "1"});
      screen.Xdotool({"key", "ctrl+a"});
      screen.Xdotool({"type", "la-la home"});
      screen.Xdotool({"mousemove", "--window", lyrics, "412", "398", "click", "1"});
      EXPECT_TRUE(screen.WaitForNoWindow("^Staff Lyrics$"))
          << "the Staff Lyrics dialog stayed open";
      PressKeys(frame, {"ctrl+s"});
      lyricsSaved = WaitForFileText(song, [](const std::string& text) {
        return text.find("la-la home") != std::string::npos;
      });
    }
    QuitFrame(frame);
  }
  runner.join();
  ASSERT_FALSE(frame.empty()) << "the score was not shown: " << run.err;
  EXPECT_FALSE(find.empty()) << "no Find dialog";
  EXPECT_TRUE(selectedThird) << test::ReadWholeFile(song.string());
  ASSERT_FALSE(lyrics.empty()) << "no Staff Lyrics dialog";
  EXPECT_TRUE(lyricsSaved) << test::ReadWholeFile(song.string());

  // The file read again holds the typed syllables on the staff's lyric line.
  const TScoreLoadResult reopened = LoadTextScoreFile(song.string(), TServices());
  ASSERT_TRUE(reopened.score);
  const TStaffLyrics* lines = reopened.score->GetStaff(0)->GetLyrics();
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->GetCount(), 1);
  EXPECT_EQ(lines->GetLine(0)->WriteToEdit(), u"la-la home\r\n");
}

}  // namespace
}  // namespace kvt
