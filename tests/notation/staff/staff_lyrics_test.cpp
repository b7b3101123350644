/*
 * Tests for TStaffLyrics. Lines are built from parsed words with Line and compared through their
 * edit text with LinesOf. The tests cover the defaults, the limit of eight lines, insertion that
 * clamps its index, removal that checks its bounds, and the settings, which are read back as they
 * were set. A refused call throws TPreconditionError and leaves the lines as they were, which each
 * refusal test checks by comparing LinesOf before and after.
 */
#include "notation/staff/staff_lyrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utils/precondition.h"

namespace kvt {
namespace {

std::unique_ptr<TLyricText> Line(const char16_t* words) {
  // Each line holds only its words, so WriteToEdit gives them back followed by "\r\n", as the
  // expected texts below show.
  auto line = std::make_unique<TLyricText>();
  line->ParseLine(words, false, true);
  return line;
}

// The text of every line, to show that a refused call left them as they were.
std::vector<std::u16string> LinesOf(const TStaffLyrics& lyrics) {
  std::vector<std::u16string> lines;
  for (int i = 0; i < lyrics.GetCount(); ++i) lines.push_back(lyrics.GetLine(i)->WriteToEdit());
  return lines;
}

TEST(StaffLyricsTest, Defaults) {
  const TStaffLyrics lyrics;
  EXPECT_EQ(lyrics.GetCount(), 0);
  EXPECT_EQ(lyrics.GetLastIndex(), -1);
  EXPECT_EQ(lyrics.GetPlacement(), kLyricsBottom);
  EXPECT_EQ(lyrics.GetOffset(), 0);
  EXPECT_EQ(lyrics.GetAlign(), kLyricsAlignNoteStart);
  EXPECT_TRUE(lyrics.GetUnderscoreAsSpace());
  EXPECT_EQ(lyrics.GetLine(0), nullptr);
}

TEST(StaffLyricsTest, HoldsAtMostEightLines) {
  TStaffLyrics lyrics;
  for (const char16_t* words :
       {u"one", u"two", u"three", u"four", u"five", u"six", u"seven", u"eight"})
    lyrics.Add(Line(words));
  // The snapshot of all eight lines, which shows afterwards that neither the refused Add nor the
  // refused InsertAt kept the ninth line.
  const std::vector<std::u16string> eight = LinesOf(lyrics);
  EXPECT_THROW(lyrics.Add(Line(u"ninth")), TPreconditionError);
  EXPECT_THROW(lyrics.InsertAt(Line(u"ninth"), 0), TPreconditionError);
  EXPECT_EQ(LinesOf(lyrics), eight);
}

TEST(StaffLyricsTest, InsertAndRemoveKeepOrder) {
  TStaffLyrics lyrics;
  lyrics.Add(Line(u"one"));
  lyrics.Add(Line(u"three"));
  lyrics.InsertAt(Line(u"two"), 1);
  lyrics.InsertAt(Line(u"zero"), -5);  // clamped to the front
  lyrics.InsertAt(Line(u"four"), 99);  // clamped to the end
  // "two" went in at index 1, between "one" and "three", before the two clamped inserts put "zero"
  // first and "four" last.
  const char16_t* want[] = {u"zero\r\n", u"one\r\n", u"two\r\n", u"three\r\n", u"four\r\n"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lyrics.GetLine(i)->WriteToEdit(), want[i]) << i;

  // RemoveAt hands back the removed line and moves the later lines down, so index 2 then holds
  // "three" and the count falls from 5 to 4.
  std::unique_ptr<TLyricText> removed = lyrics.RemoveAt(2);
  EXPECT_EQ(removed->WriteToEdit(), u"two\r\n");
  EXPECT_EQ(lyrics.GetCount(), 4);
  EXPECT_EQ(lyrics.GetLine(2)->WriteToEdit(), u"three\r\n");
  // GetLine answers an index outside the lines on either side with nullptr, while RemoveAt throws
  // for the same indexes.
  EXPECT_EQ(lyrics.GetLine(4), nullptr);
  EXPECT_EQ(lyrics.GetLine(-1), nullptr);
}

TEST(StaffLyricsTest, RemovingOutsideTheLinesIsAPreconditionFailure) {
  TStaffLyrics lyrics;
  lyrics.Add(Line(u"one"));
  // With one line, only index 0 is valid, so both -1 and the count itself fail.
  EXPECT_THROW(lyrics.RemoveAt(-1), TPreconditionError);
  EXPECT_THROW(lyrics.RemoveAt(1), TPreconditionError);
  EXPECT_EQ(LinesOf(lyrics), std::vector<std::u16string>{u"one\r\n"});
}

TEST(StaffLyricsTest, Settings) {
  TStaffLyrics lyrics;
  lyrics.SetPlacement(kLyricsTop);
  // A negative offset is accepted and read back unchanged.
  lyrics.SetOffset(-6);
  lyrics.SetAlign(kLyricsAlignStandard);
  lyrics.SetUnderscoreAsSpace(false);
  EXPECT_EQ(lyrics.GetPlacement(), kLyricsTop);
  EXPECT_EQ(lyrics.GetOffset(), -6);
  EXPECT_EQ(lyrics.GetAlign(), kLyricsAlignStandard);
  EXPECT_FALSE(lyrics.GetUnderscoreAsSpace());
}

}  // namespace
}  // namespace kvt
