// The lyrics editor's form: lines added and removed, untouched lines kept exactly, long lines
// never cut, and the vertical sizes following the lyric lines.

#include "notation/lyrics/staff_lyrics_form.h"

#include <gtest/gtest.h>

#include <memory>

#include "notation/items/lyric_text.h"
#include "notation/staff/music_staff.h"

namespace kvt {
namespace {

std::unique_ptr<TLyricText> FormLyricLine(std::u16string_view words) {
  auto line = std::make_unique<TLyricText>();
  line->ReadFromEdit(words, true);
  return line;
}

// A staff with two lines placed at the top, boundaries -12 and 12.
class LyricsFormTest : public testing::Test {
protected:
  void SetUp() override {
    TStaffLyrics& lyrics = staff.MakeLyrics();
    lyrics.Add(FormLyricLine(u"sing-ing home"));
    lyrics.Add(FormLyricLine(u"a-gain and"));
    lyrics.SetPlacement(kLyricsTop);
    lyrics.SetAlign(kLyricsAlignNoteStart);
    staff.SetBoundaries(-12, 12);
  }
  TMusicStaff staff;
};

TEST_F(LyricsFormTest, ReadsTheStaffAndDefaultsWithoutLyrics) {
  const TLyricsForm form = TLyricsForm::From(staff);
  EXPECT_EQ(form.lineCount, 2);
  EXPECT_EQ(form.placement, kLyricsTop);
  EXPECT_EQ(form.align, kLyricsAlignNoteStart);
  EXPECT_EQ(form.upper, 12);
  EXPECT_EQ(form.lower, 12);
  TMusicStaff plain;
  const TLyricsForm none = TLyricsForm::From(plain);
  EXPECT_EQ(none.lineCount, 0);
  EXPECT_EQ(none.align, kLyricsAlignStandard);
  EXPECT_TRUE(none.underscoreAsSpace);
  EXPECT_EQ(none.placement, kLyricsBottom);
}

TEST_F(LyricsFormTest, LinesAddedRemovedOrDeletedAndUntouchedOnesKept) {
  const std::u16string first = *LyricLineEditText(staff, 0);
  TLyricsForm form = TLyricsForm::From(staff);
  form.lineCount = 4;
  form.typed[1] = u"new words";
  form.WriteTo(staff);
  ASSERT_EQ(staff.GetLyrics()->GetCount(), 4);
  EXPECT_EQ(*LyricLineEditText(staff, 0), first);
  EXPECT_EQ(*LyricLineEditText(staff, 1), u"new words");
  EXPECT_TRUE(staff.GetLyrics()->GetLine(3)->IsEmpty());

  form = TLyricsForm::From(staff);
  form.lineCount = 1;
  form.WriteTo(staff);
  EXPECT_EQ(staff.GetLyrics()->GetCount(), 1);

  form.lineCount = 0;
  form.WriteTo(staff);
  EXPECT_EQ(staff.GetLyrics(), nullptr);
}

TEST_F(LyricsFormTest, ALineLongerThanTheFieldIsNeverCut) {
  std::u16string words;
  while (words.size() < 100 * 1024) words += u"la-la ";
  staff.GetLyrics()->GetLine(1)->ReadFromEdit(words, true);
  const TLyricText before = [&] {
    TLyricText copy;
    copy.ReadFromEdit(words, true);
    return copy;
  }();
  // Not offered as text, and kept whole when the form is written.
  EXPECT_EQ(LyricLineEditText(staff, 1), std::nullopt);
  TLyricsForm form = TLyricsForm::From(staff);
  form.typed[0] = u"changed";
  EXPECT_EQ(form.TooLongLine(), -1);
  form.WriteTo(staff);
  EXPECT_TRUE(*staff.GetLyrics()->GetLine(1) == before);
  // The same text typed is refused, not cut.
  form.typed[1] = words;
  EXPECT_EQ(form.TooLongLine(), 1);
}

TEST_F(LyricsFormTest, SizesFollowTheLinesAtTheTop) {
  constexpr int kHeight = 4;
  struct Case {
    int lineCount, placement, offset, upper, lower;
  };
  const Case cases[] = {
      {3, kLyricsTop, 0, 16, 12},     // one more line above
      {1, kLyricsTop, 0, 12, 12},     // one fewer: 8, raised to the staff's 12 (over 5 + 5)
      {0, kLyricsTop, 0, 12, 12},     // raised back to the staff's size
      {2, kLyricsBottom, 0, 12, 20},  // moved below: nothing to take away above
      {2, kLyricsTop, 3, 15, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lineCount << " " << c.placement << " " << c.offset);
    TLyricsForm form = TLyricsForm::From(staff);
    form.lineCount = c.lineCount;
    form.placement = c.placement;
    form.offset = c.offset;
    form.AdjustSizes(staff, kHeight);
    EXPECT_EQ(form.upper, c.upper);
    EXPECT_EQ(form.lower, c.lower);
  }
  // A staff grown for three lines shrinks back when one goes, down to the line count + 5.
  staff.SetBoundaries(-30, 12);
  staff.GetLyrics()->Add(FormLyricLine(u"three"));
  TLyricsForm form = TLyricsForm::From(staff);
  form.lineCount = 2;
  form.AdjustSizes(staff, kHeight);
  EXPECT_EQ(form.upper, 26);
  form.lineCount = 0;
  form.offset = -40;
  form.AdjustSizes(staff, kHeight);
  EXPECT_EQ(form.upper, 18);
}

TEST_F(LyricsFormTest, EditOffsetsCountLineFeedsOnly) {
  staff.GetLyrics()->GetLine(0)->ReadFromEdit(u"one two\r\nthree", true);
  const std::u16string text = *LyricLineEditText(staff, 0);
  EXPECT_EQ(text, u"one two\nthree");
  EXPECT_EQ(LyricLineEditOffset(staff, 0, 2), int(text.find(u"three")));
  EXPECT_EQ(LyricLineEditOffset(staff, 0, 1), 4);
}

}  // namespace
}  // namespace kvt
