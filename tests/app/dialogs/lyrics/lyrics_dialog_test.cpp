// The lyrics editor offscreen: line tabs following the count, pages that were never shown or
// changed leaving their lines alone, the size adjustment, the highlighted syllables and the
// refusal of a text too long for a line.

#include "app/dialogs/lyrics/lyrics_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>

#include "notation/items/lyric_text.h"
#include "notation/staff/music_staff.h"
#include "tests/tools/recording_message_box.h"
#include "tools/edit_number.h"
#include "tools/property_tab.h"

namespace kvt {
namespace {

// The fixture gives a staff two lyric lines read from edit text, places the lyrics on top, sets
// the staff's boundaries to -12 and 12, and fills a TLyricsRequest with the staff, its TLyricsForm
// and a line height of 4. Each test builds TMainLyricDlg and calls Create before touching its
// pages, drives it with SelectPage and EvCommand, and reads the outcome from result() and Form().
// Page 0 holds the data controls, and LinePage(i) is shown on page i + 1. Message boxes go to a
// recording service so that a refusal can be checked.
class LyricsDialogTest : public testing::Test {
protected:
  void SetUp() override {
    TStaffLyrics& lyrics = staff.MakeLyrics();
    for (const char16_t* words : {u"sing-ing home a-gain", u"one two"}) {
      auto line = std::make_unique<TLyricText>();
      line->ReadFromEdit(words, true);
      lyrics.Add(std::move(line));
    }
    lyrics.SetPlacement(kLyricsTop);
    staff.SetBoundaries(-12, 12);
    request.staff = &staff;
    request.form = TLyricsForm::From(staff);
    request.lineHeight = 4;
  }
  QComboBox& LineCount(TMainLyricDlg& dialog) {
    return *static_cast<QComboBox*>(dialog.DataPage().Control(TLyricDataPage::kLineCountId));
  }
  TEditNumber& Number(TMainLyricDlg& dialog, int id) {
    return *static_cast<TEditNumber*>(dialog.DataPage().Control(id));
  }

  TMusicStaff staff;
  TLyricsRequest request;
};

TEST_F(LyricsDialogTest, LineTabsFollowTheCountAndTheSizesFollowTheLines) {
  TMainLyricDlg dialog(nullptr, request);
  dialog.Create();
  EXPECT_EQ(dialog.windowTitle(), "Staff Lyrics");
  ASSERT_EQ(dialog.GetPageCount(), 9);
  EXPECT_TRUE(dialog.Tab()->IsTabEnabled(2));
  // With two lines, tab 2 is enabled and tab 3 is not.
  EXPECT_FALSE(dialog.Tab()->IsTabEnabled(3));
  EXPECT_EQ(LineCount(dialog).currentText(), "2 Lyric Lines");
  // Index 3 means three lines, with index 0 being <None>. Tab 3 opens, and the upper value moves
  // by the line height of 4 for each line: 16 with three lines, 12 with two.
  LineCount(dialog).setCurrentIndex(3);
  EXPECT_TRUE(dialog.Tab()->IsTabEnabled(3));
  EXPECT_EQ(Number(dialog, TLyricDataPage::kUpperId).GetValue(), 16);
  LineCount(dialog).setCurrentIndex(2);
  EXPECT_EQ(Number(dialog, TLyricDataPage::kUpperId).GetValue(), 12);
  LineCount(dialog).setCurrentIndex(0);
  EXPECT_FALSE(dialog.Tab()->IsTabEnabled(1));
  EXPECT_EQ(LineCount(dialog).currentText(), "<None>");
  dialog.EvCommand(IDOK);
  EXPECT_EQ(dialog.result(), IDOK);
  // OK with <None> gives a line count of 0.
  EXPECT_EQ(dialog.Form().lineCount, 0);
}

TEST_F(LyricsDialogTest, OnlyChangedLinePagesCarryAText) {
  TMainLyricDlg dialog(nullptr, request);
  dialog.Create();
  dialog.SelectPage(1);  // shown, left as it is
  dialog.SelectPage(2);
  dialog.LinePage(1).Field()->selectAll();
  // Only this page's text changes, so the form carries it at index 1 and nullopt for every other
  // line, whether shown or not.
  dialog.LinePage(1).Field()->insertPlainText(QStringLiteral("three four"));
  dialog.EvCommand(IDOK);
  ASSERT_EQ(dialog.result(), IDOK);
  EXPECT_EQ(dialog.Form().typed[0], std::nullopt);
  EXPECT_EQ(dialog.Form().typed[1], std::u16string(u"three four"));
  for (size_t i = 2; i < dialog.Form().typed.size(); ++i)
    EXPECT_EQ(dialog.Form().typed[i], std::nullopt);
}

TEST_F(LyricsDialogTest, TheSelectedNotesSyllablesAreHighlighted) {
  // Syllables 1 up to 3, end excluded, of "sing-ing home a-gain" are "ing" and "home".
  request.firstSyllable = 1;
  request.endSyllable = 3;
  TMainLyricDlg dialog(nullptr, request);
  dialog.Create();
  dialog.SelectPage(1);
  EXPECT_EQ(dialog.LinePage(0).Field()->textCursor().selectedText(), "ing home");
  dialog.EvCommand(IDCANCEL);
}

TEST_F(LyricsDialogTest, ATextTooLongForALineIsRefusedNotCut) {
  test::TRecordingMessageBoxService boxes;
  TMainLyricDlg dialog(nullptr, request);
  dialog.Create();
  dialog.SelectPage(1);
  // Ten units more than kLyricMaxEditUnits.
  const QString tooLong(kLyricMaxEditUnits + 10, QChar(u'a'));
  dialog.LinePage(0).Field()->insertPlainText(tooLong);
  dialog.EvCommand(IDOK);
  // The dialog stays open and the box names the line, Lyric 1, instead of cutting the text.
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_TRUE(boxes.boxes[0].text.contains("Lyric 1"));
  dialog.EvCommand(IDCANCEL);
}

TEST_F(LyricsDialogTest, ALineLongerThanThePageIsShownReadOnlyAndKept) {
  std::u16string words;
  while (words.size() < 100 * 1024) words += u"la-la ";
  // The first line gets at least 100 * 1024 units of repeated syllables.
  staff.GetLyrics()->GetLine(0)->ReadFromEdit(words, true);
  TMainLyricDlg dialog(nullptr, request);
  dialog.Create();
  dialog.SelectPage(1);
  // Too long to edit, the line is shown read-only, and OK leaves it unchanged: typed[0] is
  // nullopt.
  EXPECT_TRUE(dialog.LinePage(0).Field()->isReadOnly());
  dialog.EvCommand(IDOK);
  ASSERT_EQ(dialog.result(), IDOK);
  EXPECT_EQ(dialog.Form().typed[0], std::nullopt);
}

}  // namespace
}  // namespace kvt
