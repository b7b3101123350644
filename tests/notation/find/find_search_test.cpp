// The find searches over a staff and the score, and the find dialog's live count.

#include "notation/find/find_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "notation/files/text/score_text_writer.h"
#include "notation/find/find_expression.h"
#include "notation/items/dynamic_level_data.h"
#include "notation/items/rest_chord.h"
#include "notation/items/text_expression.h"
#include "notation/staff/music_score.h"
#include "tests/notation/score_text_items.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

using test::TStaffBuilder;

TKVTFindExpression& FindExprOf(TKVTFindExpression& expr, const char* text) {
  EXPECT_EQ(expr.Compile(text), std::nullopt) << text;
  return expr;
}

TMusicStaff& AddFindStaff(TMusicScore& score) {
  score.AddStaff(std::make_unique<TMusicStaff>());
  return *score.GetStaff(score.GetLastIndex());
}

TEST(FindSearch, StaffWalkNeverTestsTheBoundaryBarLineAhead) {
  TMusicScore score;
  TMusicStaff& staff = AddFindStaff(score);
  TStaffBuilder b(staff);
  b.Note(0);                              // 1
  b.Bar();                                // 2
  b.Rest();                               // 3
  const int last = staff.GetLastIndex();  // 4, the closing bar line
  TKVTFindExpression expr;
  FindExprOf(expr, "|Bar|*");
  struct Case {
    int start, dir, found;
  };
  for (const Case& c :
       {Case{1, 1, 2}, Case{3, 1, -1}, Case{last, 1, -1}, Case{99, 1, -1}, Case{last, -1, last},
        Case{3, -1, 2}, Case{1, -1, -1}, Case{-5, -1, -1}, Case{-5, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.dir);
    EXPECT_EQ(FindNextMatch(staff, c.start, c.dir, expr), c.found);
  }
}

TEST(FindSearch, ShortFindTextOrFullRecordByTheExpression) {
  TMusicScore score;
  TMusicStaff& staff = AddFindStaff(score);
  TStaffBuilder b(staff);
  b.Note(0);
  auto text = std::make_unique<TTextExpression>();
  text->SetText(u"Molto rit.");
  b.Add(std::move(text));
  const int textIndex = b.Last();
  b.Add(std::make_unique<TDynamicLevelData>(7));
  b.Add(std::make_unique<TRestChord>(kDurQuarter, 0));
  const int restChord = b.Last();
  TKVTFindExpression expr;
  EXPECT_EQ(FindNextMatch(staff, 1, 1, FindExprOf(expr, "rit.")), textIndex);
  // A record field is not in the short text, and a short text is not a record.
  EXPECT_EQ(FindNextMatch(staff, 1, 1, FindExprOf(expr, "Text:")), -1);
  EXPECT_EQ(FindNextMatch(staff, 1, 1, FindExprOf(expr, "|Text|*rit.")), textIndex);
  EXPECT_EQ(FindNextMatch(staff, 1, 1, FindExprOf(expr, "|Rest*|*")), restChord);
  // A selected item's quoted record finds that item and no other.
  expr.Compile(QuoteRecordForFind(FormatItemLine(*staff.GetItem(textIndex), kTextModeLone)));
  EXPECT_EQ(FindNextMatch(staff, 1, 1, expr), textIndex);
  EXPECT_EQ(FindNextMatch(staff, textIndex + 1, 1, expr), -1);
}

// Staff 0: notes at 0 and 192, a rest at 384, a note at 576. Staff 1: a half rest, then a note
// at 384. Staff 2: a note at 0.
class FindScoreTest : public testing::Test {
protected:
  void SetUp() override {
    TStaffBuilder top(AddFindStaff(score));
    top.Note(0);  // 1 @0
    top.Note(1);  // 2 @192
    top.Rest();   // 3 @384
    top.Note(2);  // 4 @576
    TStaffBuilder middle(AddFindStaff(score));
    middle.Rest(kDurHalf);  // 1 @0
    middle.Note(3);         // 2 @384
    TStaffBuilder bottom(AddFindStaff(score));
    bottom.Note(4);  // 1 @0
    expr.Compile("|Note*");
  }
  std::optional<TFindPlace> Find(TFindOrigin from, int dir, int scope) {
    return FindInScore(score, from, dir, scope, expr);
  }

  TMusicScore score;
  TKVTFindExpression expr;
};

TEST_F(FindScoreTest, ScopesOrderTheStavesAndTimes) {
  using P = TFindPlace;
  struct Case {
    TFindOrigin from;
    int dir, scope;
    std::optional<P> found;
  };
  const Case cases[] = {
      // Caret before the rest at 384 on the top staff.
      {{0, 3, 3}, 1, kFindStaffOnly, P{0, 4}},
      {{0, 3, 3}, 1, kFindRightThenDown, P{0, 4}},
      // The note below at the caret's time comes before the later one on the active staff.
      {{0, 3, 3}, 1, kFindDownThenRight, P{1, 2}},
      {{1, 2, 2}, 1, kFindDownThenRight, P{1, 2}},
      // At the bottom staff's end (192): the top staff's note at 192 came before the caret.
      {{2, 2, 2}, 1, kFindDownThenRight, P{1, 2}},
      {{0, 5, 5}, 1, kFindRightThenDown, P{1, 2}},
      {{0, 5, 5}, 1, kFindStaffOnly, std::nullopt},
      {{2, 2, 2}, 1, kFindRightThenDown, std::nullopt},
      // Backward.
      {{1, 2, 2}, -1, kFindStaffOnly, std::nullopt},
      {{1, 2, 2}, -1, kFindRightThenDown, P{0, 4}},
      {{1, 2, 2}, -1, kFindDownThenRight, P{0, 2}},
      {{0, 1, 1}, -1, kFindDownThenRight, std::nullopt},
      {{2, 2, 2}, -1, kFindDownThenRight, P{2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "staff " << c.from.staff << " caret " << c.from.caret
                                    << " dir " << c.dir << " scope " << c.scope);
    EXPECT_EQ(Find(c.from, c.dir, c.scope), c.found);
  }
}

TEST_F(FindScoreTest, OneSelectedHitIsSteppedOver) {
  // The note at index 2 selected (anchor 2, caret 3): forward goes on, backward goes back.
  EXPECT_EQ(Find({0, 3, 2}, 1, kFindStaffOnly), (TFindPlace{0, 4}));
  EXPECT_EQ(Find({0, 3, 2}, -1, kFindStaffOnly), (TFindPlace{0, 1}));
  // Without the selection backward finds the note before the caret.
  EXPECT_EQ(Find({0, 3, 3}, -1, kFindStaffOnly), (TFindPlace{0, 2}));
}

TEST_F(FindScoreTest, CountsSplitAheadAndBehind) {
  struct Case {
    TFindOrigin from;
    int scope;
    bool selectionOnly;
    TFindCounts counts;
  };
  const Case cases[] = {
      {{0, 3, 3}, kFindStaffOnly, false, {1, 2, 0, 0}},
      {{1, 2, 2}, kFindRightThenDown, false, {2, 3, 0, 0}},
      // At 384 on the middle staff: the top staff's notes up to 384 behind, the one at 576
      // ahead; the bottom staff's note at 0 behind.
      {{1, 2, 2}, kFindDownThenRight, false, {2, 3, 0, 0}},
      // One selected note is not counted.
      {{0, 3, 2}, kFindStaffOnly, false, {1, 1, 0, 1}},
      // A selection of three items holds two notes.
      {{0, 1, 4}, kFindStaffOnly, false, {3, 0, 2, 3}},
      {{0, 1, 4}, kFindStaffOnly, true, {2, 0, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "staff " << c.from.staff << " caret " << c.from.caret << " scope " << c.scope);
    EXPECT_EQ(CountMatches(score, c.from, c.scope, c.selectionOnly, expr), c.counts);
  }
}

TEST_F(FindScoreTest, MatchingItemsOfASelectionForTheFilter) {
  const TMusicStaff& top = *score.GetStaff(0);
  using V = std::vector<int>;
  EXPECT_EQ(MatchingItems(top, 2, 5, expr), (V{2, 4}));
  EXPECT_EQ(MatchingItems(top, 0, 99, expr), (V{1, 2, 4}));  // never the bounding bar lines
  EXPECT_EQ(MatchingItems(top, 3, 4, expr), V{});
  TKVTFindExpression rests;
  ASSERT_EQ(rests.Compile("|Rest*|*"), std::nullopt);
  EXPECT_EQ(MatchingItems(top, 1, 5, rests), V{3});
}

TEST(FindSearch, AccidentalSearchFindsMisreadNotesOnUnmutedStaves) {
  TMusicScore score;
  TMusicStaff& staff = AddFindStaff(score);
  TStaffBuilder b(staff);
  b.Key(1);                                 // F sharp
  b.Note(-4, kDurQuarter, 0, kAccNatural);  // 2: F natural, written
  b.Note(3);                                // 3: the other F, natural by the bar, sharp by the key
  b.Bar();
  b.Note(3);  // 5: sharp by the key, as read
  TKVTFindExpression expr;
  ASSERT_EQ(expr.Compile(kOctaveAccidentalSearch), std::nullopt);
  EXPECT_TRUE(expr.IsAccidentalSearch());
  EXPECT_EQ(FindNextMatch(staff, 1, 1, expr), 3);
  EXPECT_EQ(FindNextMatch(staff, 4, 1, expr), -1);
  EXPECT_EQ(FindNextMatch(staff, staff.GetLastIndex(), -1, expr), 3);
  EXPECT_EQ(FindNextMatch(staff, 2, -1, expr), -1);
  EXPECT_EQ(CountMatches(score, {0, 1, 1}, kFindStaffOnly, false, expr).ahead, 0);
  EXPECT_EQ(MatchingItems(staff, 1, staff.GetLastIndex(), expr), std::vector<int>{3});
  staff.SetMuted(true);
  EXPECT_EQ(FindNextMatch(staff, 1, 1, expr), -1);
}

// Filtered Properties gathers every warning of the range in one walk, the running accidentals
// still taken from the staff's start.
TEST(FindSearch, AccidentalFilterGathersEveryWarningOfTheRange) {
  TMusicScore score;
  TMusicStaff& staff = AddFindStaff(score);
  TStaffBuilder b(staff);
  b.Key(1);
  for (int bar = 0; bar < 3; ++bar) {  // warnings at 3, 6 and 9
    b.Note(-4, kDurQuarter, 0, kAccNatural);
    b.Note(3);
    b.Bar();
  }
  TKVTFindExpression expr;
  ASSERT_EQ(expr.Compile(kOctaveAccidentalSearch), std::nullopt);
  struct TRangeCase {
    int first, end;
    std::vector<int> found;
  };
  const TRangeCase cases[] = {
      {0, 99, {3, 6, 9}}, {4, 9, {6}}, {6, 7, {6}}, {7, 9, {}}, {9, 10, {9}}, {5, 5, {}},
  };
  for (const TRangeCase& c : cases)
    EXPECT_EQ(MatchingItems(staff, c.first, c.end, expr), c.found) << c.first << ".." << c.end;
  staff.SetMuted(true);
  EXPECT_EQ(MatchingItems(staff, 1, 99, expr), std::vector<int>{});
}

// "Right then down" over staves long enough to be searched in pieces side by side finds what
// walking them one after the other finds: the active staff from the start, then each staff in
// the direction from its end.
TEST(FindSearch, LongStavesSearchedInPiecesFindTheFirstHitInOrder) {
  TMusicScore score;
  const std::vector<std::vector<int>> rests = {
      {3, 700, 705, 1400}, {20, 25, 1100}, {}, {600, 1999}};
  for (const std::vector<int>& at : rests) {
    TStaffBuilder b(AddFindStaff(score));
    for (int i = 1; i < 2000; ++i) {
      if (std::find(at.begin(), at.end(), i) != at.end())
        b.Rest();
      else
        b.Note(i % 7);
    }
  }
  TKVTFindExpression expr;
  ASSERT_EQ(expr.Compile("|Rest|*"), std::nullopt);
  const auto walk = [&](const TFindOrigin& from, int dir) -> std::optional<TFindPlace> {
    const int near =
        FindNextMatch(*score.GetStaff(from.staff), FindStartIndex(from, dir), dir, expr);
    if (near >= 0) return TFindPlace{from.staff, near};
    for (int s = from.staff + dir; s >= 0 && s < score.GetStaffCount(); s += dir) {
      const TMusicStaff& staff = *score.GetStaff(s);
      const int hit = FindNextMatch(staff, dir > 0 ? 1 : staff.GetLastIndex(), dir, expr);
      if (hit >= 0) return TFindPlace{s, hit};
    }
    return std::nullopt;
  };
  for (int staff = 0; staff < score.GetStaffCount(); ++staff) {
    for (const int caret : {1, 4, 600, 701, 1100, 1101, 1401, 1999, 2000}) {
      for (const int dir : {1, -1}) {
        SCOPED_TRACE(testing::Message() << staff << " " << caret << " " << dir);
        const TFindOrigin from{staff, caret, caret};
        EXPECT_EQ(FindInScore(score, from, dir, kFindRightThenDown, expr), walk(from, dir));
      }
    }
  }
  // Spot checks of the walk itself: past the last rest of staff 0 the next is staff 1's first;
  // backward from staff 3's start the nearest is staff 1's last.
  EXPECT_EQ(walk({0, 1401, 1401}, 1), (TFindPlace{1, 20}));
  EXPECT_EQ(walk({3, 1, 1}, -1), (TFindPlace{1, 1100}));
  EXPECT_EQ(walk({3, 2000, 2000}, 1), std::nullopt);
}

// The searches with the pattern run as machine code and with the prefilters agree with the
// interpreter testing every item's subject: on every item kind (accented texts among them) and
// on texts that drive a pattern into the match limit or past the depth limit.
TEST(FindSearch, MachineCodeAndInterpreterFindTheSameItems) {
  TMusicScore score;
  TMusicStaff& staff = AddFindStaff(score);
  TStaffBuilder b(staff);
  for (const score_text_test::TItemCase& c : score_text_test::kItemCases) b.Add(c.make());
  const auto addText = [&](std::u16string_view text) {
    auto item = std::make_unique<TTextExpression>();
    item->SetText(text);
    b.Add(std::move(item));
    return b.Last();
  };
  addText(u"aaaaa!");
  addText(u"Tromb\u00f3n \u20ac 3/4 Allegro");
  const int runaway = addText(std::u16string(40, u'a') + u"!");
  const int deep = addText(std::u16string(200, u'a') + u"b");
  const int last = staff.GetLastIndex();

  struct Case {
    const char* text;
    int limited;  // an item whose match hits a limit, so it is never found; -1 for none
  };
  const Case cases[] = {
      {"|Note*", -1},
      {"|(Note*Chord*RestChord)", -1},
      {"|Rest*|*", -1},
      {"|Text|*Tromb\xC3\xB3n*", -1},
      {"|Bar|*", -1},
      {"|Note|*Dur:8th", -1},
      {"Allegro*", -1},
      {"\xE2\x82\xAC", -1},
      {"/Pos:-?[1-9]", -1},
      {"/Dur:(4th|8th)\\|", -1},
      {"/\\x{e9}", -1},
      {"/(?i)TREBLE", -1},
      {"/^\\|[A-Z][a-z]+\\|Type", -1},
      {"/(?:a|aa)+!c|!", runaway},
      {"/(((((((((((((((((((((((((((((((((a)))))))))))))))))))))))))))))))))*$", deep},
      {"/(a)*b", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TKVTFindExpression fast;
    TKVTFindExpression plain(TFindEngine::kInterpreter);
    ASSERT_EQ(fast.Compile(c.text), std::nullopt);
    ASSERT_EQ(plain.Compile(c.text), std::nullopt);
    std::vector<int> expected;
    std::string subject;
    for (int i = 1; i < last; ++i) {
      FormatFindSubject(subject, *staff.GetItem(i), plain);
      if (plain.Match(subject)) expected.push_back(i);
    }
    EXPECT_FALSE(expected.empty());
    if (c.limited >= 0) {
      EXPECT_EQ(std::count(expected.begin(), expected.end(), c.limited), 0);
    }
    EXPECT_EQ(MatchingItems(staff, 1, last, fast), expected);
    EXPECT_EQ(CountMatches(score, {0, 1, 1}, kFindStaffOnly, false, fast).ahead,
              int(expected.size()));
    EXPECT_EQ(FindNextMatch(staff, 1, 1, fast), expected.front());
    EXPECT_EQ(FindNextMatch(staff, last - 1, -1, fast), expected.back());
  }
}

}  // namespace
}  // namespace kvt
