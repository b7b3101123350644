// The score review's table: cells in their display forms, sorting, the column choice and the
// full report.

#include "notation/review/score_review_table.h"

#include <gtest/gtest.h>

#include <memory>

#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

using test::TStaffBuilder;

// Staff 0 "Bass": muted, one bar with a misread accidental; staff 1 "Alto": repeats, not shown.
class ReviewTableTest : public testing::Test {
protected:
  // The bass has one sharp in the key and a natural on its first note. The two later notes at 3
  // carry no accidental and count as two warnings; quarter, quarter and half fill one bar.
  void SetUp() override {
    for (const char16_t* name : {u"Bass", u"Alto"}) {
      auto staff = std::make_unique<TMusicStaff>();
      staff->SetName(name);
      score.AddStaff(std::move(staff));
    }
    TStaffBuilder bass(*score.GetStaff(0));
    bass.Key(1);
    bass.Note(-4, kDurQuarter, 0, kAccNatural);
    bass.Note(3);
    bass.Note(3, kDurHalf);
    TStaffBuilder alto(*score.GetStaff(1));
    // The alto's single repeated whole bar is written once but played twice, which gives the view
    // and play spans below.
    alto.Bar(kBarMasterRepeatOpen);
    alto.Note(0, kDurWhole);
    alto.Bar(kBarMasterRepeatClose, 2);
    score.GetStaff(1)->SetChannel(9);
    score.GetStaff(1)->GetInstrument().SetTransposition(5);
    score.SetStaffIncluded(1, false);
  }
  std::u16string Text(const TScoreReviewTable& table, int staff, int field) {
    return table.CellText(staff, field);
  }

  TMusicScore score;
};

TEST_F(ReviewTableTest, CellsShowTheStaffAndItsStatistics) {
  // The port lookup names only port 0. Any other port yields empty text, which the cell shows as
  // "<unavailable>".
  const TScoreReviewTable table(score, [](int port) { return port == 0 ? "Synth" : ""; });
  struct Case {
    int staff, field;
    const char16_t* text;
  };
  // The channel is shown one-based (9 reads "10") and a transposition gets its sign. The excluded
  // staff reads "Y" under Hide. The alto expects empty warning text, while a zero transposition
  // still reads "0".
  const Case cases[] = {
      {0, kReviewId, u"0"},
      {1, kReviewName, u"Alto"},
      {0, kReviewWarn, u"2"},
      {1, kReviewWarn, u""},
      {0, kReviewHide, u""},
      {1, kReviewHide, u"Y"},
      {1, kReviewChannel, u"10"},
      {1, kReviewTranspose, u"+5"},
      {0, kReviewTranspose, u"0"},
      {0, kReviewDevice, u"Synth"},
      {1, kReviewViewSpan, u"001.000"},
      {1, kReviewPlaySpan, u"002.000"},
      {0, kReviewViewSpan, u"001.000"},
      {0, kReviewBendRange, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.staff << " " << ReviewFieldName(c.field));
    EXPECT_EQ(Text(table, c.staff, c.field), c.text);
  }
  // The table was built before this change, so the test expects cells to read the score when
  // asked, not a copy made at construction.
  score.GetStaff(0)->SetDevice(3);
  EXPECT_EQ(Text(table, 0, kReviewDevice), u"<unavailable>");
  EXPECT_TRUE(table.CanFindWarnings(0));
  EXPECT_FALSE(table.CanFindWarnings(1));
}

// A second SortBy on the same field reverses the order, and kReviewNone returns rows to staff
// order, so rows and staves map one to one again.
TEST_F(ReviewTableTest, SortsAscendingThenDescending) {
  TScoreReviewTable table(score, {});
  table.SortBy(kReviewName);
  EXPECT_EQ(table.StaffOfRow(0), 1);  // Alto first
  table.SortBy(kReviewName);
  EXPECT_EQ(table.StaffOfRow(0), 0);
  table.SortBy(kReviewNone);
  EXPECT_EQ(table.StaffOfRow(0), 0);
  EXPECT_EQ(table.RowOfStaff(1), 1);
}

// The table is sorted by name, yet the report still lists Bass first, so the report ignores the
// sort. Eighteen tabs mean nineteen fields, and three line ends mean a header and two rows.
TEST_F(ReviewTableTest, FullReportHasEveryFieldInStaffOrder) {
  TScoreReviewTable table(score, {});
  table.SortBy(kReviewName);
  const std::u16string report = table.FullReport();
  const std::u16string header = report.substr(0, report.find(u"\r\n"));
  EXPECT_EQ(header.substr(0, 12), u"ID\tName\tWarn");
  EXPECT_EQ(std::count(header.begin(), header.end(), u'\t'), 18);
  EXPECT_EQ(std::count(report.begin(), report.end(), u'\n'), 3);
  EXPECT_LT(report.find(u"Bass"), report.find(u"Alto"));
}

// Unknown names and repeats are dropped; Id and Name lead regardless of where they appear, then
// the others follow in first-seen order.
TEST(ReviewColumns, ChoiceReadsKnownFieldsAndMovesColumns) {
  using V = std::vector<int>;
  EXPECT_EQ(ReviewColumns("Warn|Nonsense|Bars|Warn|Name"),
            (V{kReviewId, kReviewName, kReviewWarn, kReviewBars}));
  EXPECT_EQ(ReviewChoiceText(ReviewColumns(kReviewFieldsDefault)), kReviewFieldsDefault);
  const V start = {kReviewId, kReviewName, kReviewWarn, kReviewBars, kReviewHide};
  struct Case {
    int clicked, field;
    V result;
  };
  // Bars clicked at its own index is removed, and Hide clicked at 2 moves there. Index 9 appends,
  // index 0 inserts after the leading Id and Name, and choosing Name changes nothing.
  const Case cases[] = {
      {3, kReviewBars, {kReviewId, kReviewName, kReviewWarn, kReviewHide}},
      {2, kReviewHide, {kReviewId, kReviewName, kReviewHide, kReviewWarn, kReviewBars}},
      {9,
       kReviewMuted,
       {kReviewId, kReviewName, kReviewWarn, kReviewBars, kReviewHide, kReviewMuted}},
      {0,
       kReviewMuted,
       {kReviewId, kReviewName, kReviewMuted, kReviewWarn, kReviewBars, kReviewHide}},
      {2, kReviewName, start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clicked << " " << c.field);
    EXPECT_EQ(ChooseReviewColumn(start, c.clicked, c.field), c.result);
  }
  // An empty choice holds two columns; adding every later field caps the list at those two plus
  // kReviewMaxChosenAfterInsert.
  V all = ReviewColumns("");
  for (int f = kReviewWarn; f < kReviewFieldCount; ++f) all = ChooseReviewColumn(all, 99, f);
  EXPECT_EQ(all.size(), 2 + kReviewMaxChosenAfterInsert);
}

}  // namespace
}  // namespace kvt
