// The scores of File > New and Paste as New File: templates read silently, a browsed template
// emptied of its music, the clipboard's score in each format, and the numbered titles.
#include "app/shell/new_score.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/editor/clipboard_service.h"
#include "notation/items/lyric_text.h"
#include "notation/items/notated_item.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "notation/staff/staff_lyrics.h"
#include "platform/clipboard_stream.h"
#include "tests/utils/temp_folder.h"

namespace kvt {
namespace {

// A score of two staves: music with lyrics, and a staff of settings alone.
constexpr char kTemplateScoreText[] =
    "!TarlowmedeRazadove(2.75)\n"
    "|SongInfo|Title:\"Tune\"|Author:\"Me\"\n"
    "|AddStaff|Name:\"Melody\"|Label:\"M\"|Group:\"Standard\"\n"
    "|Lyrics|Placement:Bottom|Align:Start of Accidental/Note|Offset:0\n"
    "|Lyric1|Text:\"la la la\\n\"\n"
    "|Clef|Type:Treble\n"
    "|Key|Signature:C|Tonic:C\n"
    "|TimeSig|Signature:4/4\n"
    "|Note|Dur:4th|Pos:0\n"
    "|Note|Dur:4th|Pos:1\n"
    "|Bar\n"
    "|Rest|Dur:Half\n"
    "|Tempo|Tempo:96|Pos:10\n"
    "|AddStaff|Name:\"Empty\"|Label:\"E\"|Group:\"Standard\"\n"
    "|Clef|Type:Bass\n"
    "!TarlowmedeRazadove-End\n";

// The string's characters as raw bytes, with no terminator, for filling clipboard formats.
std::vector<uint8_t> NewScoreBytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// The item types of a staff, in staff order.
std::vector<TNotatedItemType> NewScoreItemTypes(const TMusicStaff& staff) {
  std::vector<TNotatedItemType> types;
  for (int i = 0; i < staff.GetItemCount(); ++i) types.push_back(staff.GetItem(i)->GetType());
  return types;
}

TEST(NewScore, TemplateLoadsByItsNameAndAFailureGivesNothing) {
  TTempFolder folder;
  ASSERT_TRUE(folder.IsValid());
  // A text template whose extension is in capitals, checking that the extension is matched without
  // regard to case.
  const std::string text = folder / "Song.KVTTXT";
  std::ofstream(text) << kTemplateScoreText;
  std::unique_ptr<TMusicScore> score = LoadTemplateScore(text, TServices());
  ASSERT_NE(score, nullptr) << "a text template in capitals is still text";
  EXPECT_EQ(score->GetStaffCount(), 2);
  EXPECT_EQ(std::u16string(score->GetSongInfoText(kSongTitle)), u"Tune");

  // Plain text saved under the binary extension, so it must fail to load and give null.
  const std::string binaryName = folder / "Text.kvt";  // text under a binary name
  std::ofstream(binaryName) << "not a score";
  EXPECT_EQ(LoadTemplateScore(binaryName, TServices()), nullptr);
  // A missing file gives null under either extension.
  EXPECT_EQ(LoadTemplateScore(folder / "missing.kvt", TServices()), nullptr);
  EXPECT_EQ(LoadTemplateScore(folder / "missing.kvttxt", TServices()), nullptr);
}

TEST(NewScore, BrowsedTemplateKeepsItsSettingsButNotItsMusic) {
  TMemoryClipboard clipboard;
  // The template is read through the clipboard text format to obtain a score object for
  // EmptyBrowsedTemplate.
  clipboard.SetFormat(kClipboardFormatText, NewScoreBytes(kTemplateScoreText));
  std::unique_ptr<TMusicScore> score = ReadClipboardScore(clipboard, TServices());
  ASSERT_NE(score, nullptr);
  // The second staff holds only a clef; its types are taken before emptying to show that a staff
  // with no music comes through unchanged.
  const std::vector<TNotatedItemType> settingsOnly = NewScoreItemTypes(*score->GetStaff(1));
  EmptyBrowsedTemplate(*score);
  // The template's first staff was clef, key, time signature, two notes, a bar, a rest and a
  // tempo. After emptying, only the clef, key and time signature remain, with a bar line on either
  // side.
  EXPECT_EQ(NewScoreItemTypes(*score->GetStaff(0)),
            (std::vector<TNotatedItemType>{kItemBarLine, kItemClef, kItemKey, kItemTimeSig,
                                           kItemBarLine}));
  EXPECT_EQ(NewScoreItemTypes(*score->GetStaff(1)), settingsOnly) << "no music, nothing goes";
  const TStaffLyrics* lyrics = score->GetStaff(0)->GetLyrics();
  ASSERT_NE(lyrics, nullptr);
  // The lyric line survives, but with zero syllables; the song info, such as the author, is kept.
  ASSERT_EQ(lyrics->GetCount(), 1) << "the line stays, empty";
  EXPECT_EQ(lyrics->GetLine(0)->GetSyllableCount(), 0);
  EXPECT_EQ(std::u16string(score->GetSongInfoText(kSongAuthor)), u"Me");
}

TEST(NewScore, ClipboardScoreComesFromTheFirstFormatThatHoldsIt) {
  // The same score with the first "Tune" (four characters) replaced by "Else", so each case's
  // title shows which bytes were read.
  const std::string other = std::string(kTemplateScoreText)
                                .replace(std::string(kTemplateScoreText).find("Tune"), 4, "Else");
  struct Case {
    const char* name;
    std::function<void(TMemoryClipboard&)> fill;
    // A null title means no score may be read from that clipboard.
    const char16_t* title;  // null: no score
  } cases[] = {
      {"own stored clip while owned",
       [&](TMemoryClipboard& c) {
         // The application offers its own clip and the score format is then replaced. The expected
         // "Tune" shows that the owned clip wins over the format's bytes.
         c.OfferClip(NewScoreBytes(kTemplateScoreText));
         c.ReplaceFormat(kClipboardFormatScore, NewScoreBytes(other));
       },
       u"Tune"},
      {"another program's score format",
       [&](TMemoryClipboard& c) { c.SetFormat(kClipboardFormatScore, NewScoreBytes(other)); },
       u"Else"},
      {"plain text",
       [&](TMemoryClipboard& c) { c.SetFormat(kClipboardFormatText, NewScoreBytes(other)); },
       u"Else"},
      {"text that is no score",
       [](TMemoryClipboard& c) { c.SetFormat(kClipboardFormatText, NewScoreBytes("hello\n")); },
       nullptr},
      {"damaged score format",
       [](TMemoryClipboard& c) {
         // A few bytes in the score format that do not form a readable score.
         c.SetFormat(kClipboardFormatScore, {0x1F, 0x8B, 0x08, 0x00, 0x01, 0x02});
       },
       nullptr},
      {"empty clipboard", [](TMemoryClipboard&) {}, nullptr},
  };
  // Each case gets a fresh clipboard; SCOPED_TRACE names the case in any failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryClipboard clipboard;
    c.fill(clipboard);
    std::unique_ptr<TMusicScore> score = ReadClipboardScore(clipboard, TServices());
    // For the no-score cases only the null result is checked, not ClipboardOffersScore.
    if (c.title == nullptr) {
      EXPECT_EQ(score, nullptr);
      continue;
    }
    EXPECT_TRUE(ClipboardOffersScore(clipboard));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(std::u16string(score->GetSongInfoText(kSongTitle)), c.title);
  }
}

TEST(NewScore, TitlesCountFromOneForEachKind) {
  // Interleaved calls show that each counter numbers its own prefix from 1 and shares no count
  // with the other.
  TTitleCounter songs("SONG");
  TTitleCounter clips("CLIP");
  EXPECT_EQ(songs.Next(), "SONG1");
  EXPECT_EQ(clips.Next(), "CLIP1");
  EXPECT_EQ(clips.Next(), "CLIP2");
  EXPECT_EQ(songs.Next(), "SONG2");
}

}  // namespace
}  // namespace kvt
