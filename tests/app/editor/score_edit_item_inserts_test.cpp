// Inserting items through the property dialog and from selectors: the automatic placement
// table, the starting values, Cancel, the room check for several items, figures at the edge of
// the staff positions and the "..." entries whose Cancel leaves the history as it was.

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/editor/item_placement.h"
#include "app/editor/selector_entries.h"
#include "app/editor/selector_source.h"
#include "app/editor/staff_commands.h"
#include "app/editor/undo_snapshot.h"
#include "notation/items/dynamic_level_data.h"
#include "notation/items/flow_direction.h"
#include "notation/items/item_cast.h"
#include "notation/items/music_note.h"
#include "notation/items/staff_sizer.h"
#include "notation/items/sustain_pedal.h"
#include "notation/items/tempo_variance.h"
#include "notation/items/text_expression.h"
#include "tests/app/editor/staff_commands_fixture.h"

namespace kvt::test {
namespace {

// --- automatic placement ---

std::unique_ptr<TNotatedItem> Dynamic(double pos) {
  // Builds a dynamic at a given vertical position. Every placement case uses the same level, so
  // only the kind and the starting position vary between the cases that use it.
  auto d = std::make_unique<TDynamicLevelData>(kDynP);
  d->SetPos(pos);
  return d;
}

// Placement of texts compares both the text and the font index with earlier texts, so all three
// arguments matter to the cases.
std::unique_ptr<TNotatedItem> Text(const char16_t* text, int font, double pos) {
  auto t = std::make_unique<TTextExpression>();
  t->SetText(text);
  t->SetFontIndex(font);
  t->SetPos(pos);
  return t;
}

// A plain note with fixed arguments. It stands after an earlier item so that item lies before the
// caret, and it fills staves toward capacity in the room tests.
std::unique_ptr<TNotatedItem> Note() { return std::make_unique<TMusicNote>(0, 2, 0, 0); }

// One row of the placement table: the name labels the generated test, fill builds staves 0 and 1,
// make creates the item to place, and expectedPos is the position PlaceAutomatically must leave on
// it.
struct TPlacementCase {
  const char* name;
  // Items of staff 0 and staff 1 (the caret stands at the end of staff 1, the active one).
  std::function<void(TMusicStaff&, TMusicStaff&)> fill;
  std::function<std::unique_ptr<TNotatedItem>()> make;
  // Compared with EXPECT_FLOAT_EQ, so positions such as 9.5 and 11.25 must come out exactly, not
  // merely close.
  float expectedPos;
};

class PlacementTest : public ::testing::TestWithParam<TPlacementCase> {};

// Each item a case makes must be one ItemAs can view as TNtnGeneralExpression, because the result
// is dereferenced unchecked when the position is read.
TEST_P(PlacementTest, PlacesTheNewItem) {
  const TPlacementCase& c = GetParam();
  TMusicScore score;
  score.AddStaff(std::make_unique<TMusicStaff>());
  score.AddStaff(std::make_unique<TMusicStaff>());
  TMusicStaff& other = *score.GetStaff(0);
  TMusicStaff& active = *score.GetStaff(1);
  c.fill(other, active);
  std::unique_ptr<TNotatedItem> item = c.make();
  // Staff index 1 is the active staff, and its last index puts the caret after everything fill
  // added. Earlier items therefore always lie before the caret.
  PlaceAutomatically(*item, score, 1, active.GetLastIndex());
  EXPECT_FLOAT_EQ(ItemAs<TNtnGeneralExpression>(item.get())->GetPos(), c.expectedPos);
}

// Inserting at the last index appends, so a case's items stand in the order they are added. The
// first added is the farthest from the caret.
void Add(TMusicStaff& staff, std::unique_ptr<TNotatedItem> item) {
  staff.InsertItem(std::move(item), staff.GetLastIndex());
}

// Each expected position traces to the rule its name gives. Where nothing earlier applies, the
// result comes from the boundary rule or from the item's own kind.
const TPlacementCase kPlacementCases[] = {
    {"EarlierOfTheKindInTheStaff",
     [](TMusicStaff&, TMusicStaff& a) {
       // The note follows the dynamic, so the dynamic is earlier than the caret. The new dynamic
       // takes its 9.5 instead of its own 0.
       Add(a, Dynamic(9.5));
       Add(a, Note());
     },
     [] { return Dynamic(0); }, 9.5f},
    {"TheNearestEarlierOne",
     [](TMusicStaff&, TMusicStaff& a) {
       // Both dynamics are earlier, and the later one at -15 is nearer the caret. That one wins
       // over 14.
       Add(a, Dynamic(14));
       Add(a, Dynamic(-15));
       Add(a, Note());
     },
     [] { return Dynamic(0); }, -15.0f},
    {"EarlierInAnotherStaff",
     [](TMusicStaff& o, TMusicStaff& a) {
       // The active staff holds only a note. The dynamic at 11.25 in staff 0 still counts as the
       // earlier one of the kind.
       Add(o, Dynamic(11.25));
       Add(o, Note());
       Add(a, Note());
     },
     [] { return Dynamic(0); }, 11.25f},
    {"TextMatchesTextAndFont",
     [](TMusicStaff&, TMusicStaff& a) {
       // Only the first text matches both "cresc." and italic. The bold one differs in font and
       // "dim." differs in text, so the new text takes -16, not -20 or -24.
       Add(a, Text(u"cresc.", kTextFontStaffItalic, -16));
       Add(a, Text(u"cresc.", kTextFontStaffBold, -20));
       Add(a, Text(u"dim.", kTextFontStaffItalic, -24));
     },
     [] { return Text(u"cresc.", kTextFontStaffItalic, 2); }, -16.0f},
    // Text keeps its own place when nothing matches, even inside the staff.
    {"TextWithoutAMatchStays",
     [](TMusicStaff&, TMusicStaff& a) { Add(a, Text(u"a", kTextFontStaffItalic, -16)); },
     [] { return Text(u"b", kTextFontStaffItalic, 2); }, 2.0f},
    // Default boundaries 12: inside -9..9 moves to 4 beyond on its side.
    {"InsideTheStaffGoesBelow", [](TMusicStaff&, TMusicStaff&) {}, [] { return Dynamic(8); },
     13.0f},
    {"InsideTheStaffGoesAbove", [](TMusicStaff&, TMusicStaff&) {}, [] { return Dynamic(-2); },
     -13.0f},
    {"OutsideStays", [](TMusicStaff&, TMusicStaff&) {}, [] { return Dynamic(9); }, 9.0f},
    {"BoundaryChangeInForce",
     [](TMusicStaff&, TMusicStaff& a) {
       // The new sizer changes the lower side to 16. By the same rule as the defaults, the inner
       // range there ends at 16 - 3 = 13, and the dynamic at 8 moves 4 beyond it to 17.
       auto sizer = std::make_unique<TStaffSizer>();
       sizer->SetStyle(kSizerNewSize);
       sizer->SetNewSize(20, 16);
       Add(a, std::move(sizer));
     },
     [] { return Dynamic(8); }, 17.0f},
    {"TempoVarianceOfTheSameStyleOnly",
     [](TMusicStaff&, TMusicStaff& a) {
       // A fermata at -20 is earlier in the staff. The caesura's expected -4 shows that a tempo
       // variance of another style is not matched.
       auto fermata = std::make_unique<TTempoVariance>(kTempoVarFermata);
       fermata->SetPos(-20);
       Add(a, std::move(fermata));
     },
     [] { return std::make_unique<TTempoVariance>(kTempoVarCaesura); }, -4.0f},
    {"TempoVarianceBreathMark", [](TMusicStaff&, TMusicStaff&) {},
     [] { return std::make_unique<TTempoVariance>(kTempoVarBreathMark); }, -8.0f},
    {"FlowCoda", [](TMusicStaff&, TMusicStaff&) {},
     [] { return std::make_unique<TFlowDirection>(kFlowCoda); }, -7.0f},
    {"FlowFine", [](TMusicStaff&, TMusicStaff&) {},
     [] { return std::make_unique<TFlowDirection>(kFlowFine); }, 8.0f},
    {"FlowDaCapo", [](TMusicStaff&, TMusicStaff&) {},
     [] { return std::make_unique<TFlowDirection>(kFlowDCalFine); }, -10.0f},
    {"FlowSegnoByBoundary", [](TMusicStaff&, TMusicStaff&) {},
     [] { return std::make_unique<TFlowDirection>(kFlowSegno); }, -13.0f},
};

// The generator turns each case's name into the test name. Names must therefore be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PlacementTest, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The pedal's flags are first set away from their defaults. Placement must put all three back to
// those of a freshly constructed pedal; its position is not checked here.
TEST(Placement, DefaultFlagsOfThePedal) {
  TMusicScore score;
  score.AddStaff(std::make_unique<TMusicStaff>());
  TSustainPedal pedal;
  pedal.SetWide(false);
  pedal.SetJustify(kJustifyRight);
  pedal.SetPlacement(kPlaceAtNextNote);
  // Staff 0 and caret 1 address the score's single empty staff.
  PlaceAutomatically(pedal, score, 0, 1);
  const TSustainPedal fresh;
  EXPECT_EQ(pedal.IsWide(), fresh.IsWide());
  EXPECT_EQ(pedal.GetJustify(), fresh.GetJustify());
  EXPECT_EQ(pedal.GetPlacement(), fresh.GetPlacement());
}

// --- inserts through the property dialog ---

const std::string kStaff = StaffLine("A") +
                           "|Clef|Type:Treble\r\n|Dynamic|Style:pp|Pos:10.5\r\n"
                           "|Note|Dur:4th|Pos:0\r\n|Note|Dur:4th|Pos:1\r\n";

using ItemInsertTest = StaffCommandsFixture;

// Items: 1 clef, 2 dynamic pp at 10.5, 3 and 4 notes. The caret at 4 puts the pp dynamic in force
// where the new one is inserted.
TEST_F(ItemInsertTest, DynamicStartsFromTheOneInForceAndIsPlacedLikeIt) {
  Open(kStaff);
  dialogs.MakeAvailable({TEditDialog::kItemProperties});
  // The insertion colour the dialog should show as the new item's starting colour.
  host.insertion.color = 3;
  view->SetCaretIndex(4, false);
  int shownLevel = -1;
  int shownColor = -1;
  // Records the level and colour the dialog is given, then sets colour 5. This checks that the
  // value chosen in the dialog is carried back.
  dialogs.onEditItem = [&](TNotatedItem& item) {
    shownLevel = ItemAs<TDynamicLevelData>(&item)->GetLevel();
    shownColor = item.GetColor();
    item.SetColor(5);
  };
  const std::string before = Text();
  // 149 is the dynamic insert, as the DialogInsertRowTest table pairs it with kItemDynamic.
  ASSERT_TRUE(Enabled(149));
  ASSERT_TRUE(Run(149));
  EXPECT_EQ(shownLevel, kDynPP);
  EXPECT_EQ(shownColor, 3);
  EXPECT_EQ(host.insertion.color, 5);  // the chosen colour becomes current
  const auto* inserted = ItemAs<TDynamicLevelData>(Staff(0).GetItem(4));
  ASSERT_NE(inserted, nullptr);
  // The new item lands at index 4, where the caret stood. It takes the 10.5 of the earlier dynamic
  // by the same rule as the placement table.
  EXPECT_FLOAT_EQ(inserted->GetPos(), ItemAs<TDynamicLevelData>(Staff(0).GetItem(2))->GetPos());
  EXPECT_EQ(view->Caret().caret, 5);
  const std::string after = Text();
  // Undo and redo are checked against the whole score text, so any leftover change of position or
  // colour would show.
  ASSERT_TRUE(view->Undo());
  EXPECT_EQ(Text(), before);
  ASSERT_TRUE(view->Redo());
  EXPECT_EQ(Text(), after);
}

// A command id and the item kind that command must insert.
struct TInsertCase {
  int command;
  TNotatedItemType kind;
};

class DialogInsertRowTest : public StaffCommandsFixture,
                            public ::testing::WithParamInterface<TInsertCase> {};

// The caret at 3 sits before the first note. Every command must insert exactly one item there and
// leave the caret after it.
TEST_P(DialogInsertRowTest, InsertsItsKindAtTheCaretAndUndoesAndRedoes) {
  Open(kStaff);
  // The user-object dialog is needed for command 166. The other rows only need the property
  // dialog.
  dialogs.MakeAvailable({TEditDialog::kItemProperties, TEditDialog::kUserObject});
  // Sets a text only when the item is a text. An empty text is refused, as AnEmptyTextIsRefused
  // shows, so the text row would otherwise insert nothing.
  dialogs.onEditItem = [](TNotatedItem& item) {
    if (auto* text = ItemAs<TTextExpression>(&item)) text->SetText(u"espr.");
  };
  view->SetCaretIndex(3, false);
  const std::string before = Text();
  ASSERT_TRUE(Enabled(GetParam().command));
  ASSERT_TRUE(Run(GetParam().command));
  // Seven is one more than the six the staff counts before any insert. This holds for every
  // command.
  ASSERT_EQ(Staff(0).GetItemCount(), 7);
  EXPECT_EQ(Staff(0).GetItem(3)->GetType(), GetParam().kind);
  EXPECT_EQ(view->Caret().caret, 4);
  // The newest undo entry must be an items entry tagged with the command that made it.
  EXPECT_EQ(undo.PeekUndo(0).kind, kUndoItems);
  EXPECT_EQ(undo.PeekUndo(0).command, GetParam().command);
  const std::string after = Text();
  ASSERT_TRUE(view->Undo());
  EXPECT_EQ(Text(), before);
  ASSERT_TRUE(view->Redo());
  EXPECT_EQ(Text(), after);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DialogInsertRowTest,
    ::testing::Values(TInsertCase{132, kItemSpacer}, TInsertCase{133, kItemBoundary},
                      TInsertCase{134, kItemMarker}, TInsertCase{144, kItemBarLine},
                      TInsertCase{145, kItemClef}, TInsertCase{146, kItemKey},
                      TInsertCase{147, kItemTimeSig}, TInsertCase{148, kItemTempo},
                      TInsertCase{149, kItemDynamic}, TInsertCase{150, kItemSustainPedal},
                      TInsertCase{151, kItemEnding}, TInsertCase{152, kItemFlow},
                      TInsertCase{153, kItemTempoVariance}, TInsertCase{154, kItemPerformanceStyle},
                      TInsertCase{155, kItemDynamicVariance}, TInsertCase{156, kItemText},
                      TInsertCase{157, kItemPatch}, TInsertCase{158, kItemGenericControl},
                      TInsertCase{161, kItemMultiBarRest}, TInsertCase{166, kItemUserObject}),
    [](const auto& info) { return std::to_string(info.param.command); });

// With automatic placement off, the dialog is shown the caret's vertical position, and the item
// keeps that position unchanged.
TEST_F(ItemInsertTest, WithoutAutomaticPlacementTheItemTakesTheCaretsPosition) {
  Open(kStaff);
  dialogs.MakeAvailable({TEditDialog::kItemProperties});
  host.options.smartInsertionPoint = false;
  // Moves the caret position 5 steps up. The expected value then differs from any default
  // position.
  view->MoveCaretVertically(-5, false);
  const int caretPos = view->Caret().caretPos;
  ASSERT_TRUE(Run(155));  // dynamic variance
  ASSERT_EQ(dialogs.shownItemPos.size(), 1u);
  EXPECT_EQ(dialogs.shownItemPos[0], caretPos);
  EXPECT_EQ(Staff(0).GetItem(1)->GetType(), kItemDynamicVariance);
  EXPECT_EQ(Staff(0).GetItem(1)->GetStaffPos(), caretPos);
}

// The result of Run is ignored because Cancel's return value is not part of what is checked. Only
// the text, the empty undo history and the one dialog request are checked.
TEST_F(ItemInsertTest, CancelInsertsNothing) {
  Open(kStaff);
  dialogs.MakeAvailable({TEditDialog::kItemProperties});
  dialogs.answerOk = false;
  const std::string before = Text();
  Run(145);
  EXPECT_EQ(Text(), before);
  EXPECT_FALSE(undo.CanUndo());
  EXPECT_EQ(dialogs.editedCommands, std::vector<int>{145});
}

// A text left empty has no text form to keep in the undo history: refused, not inserted.
TEST_F(ItemInsertTest, AnEmptyTextIsRefused) {
  Open(kStaff);
  dialogs.MakeAvailable({TEditDialog::kItemProperties});
  const std::string before = Text();
  Run(156);
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(Text(), before);
  EXPECT_FALSE(undo.CanUndo());
}

// The dialog's sizer starts from the staff's current boundaries. Its upper value is the staff's
// top boundary negated, and its lower value is the bottom boundary as it stands.
TEST_F(ItemInsertTest, BoundaryChangeStartsFromTheBoundariesAtTheCaret) {
  Open(kStaff);
  dialogs.MakeAvailable({TEditDialog::kItemProperties});
  int upper = -1;
  int lower = -1;
  dialogs.onEditItem = [&](TNotatedItem& item) {
    upper = ItemAs<TStaffSizer>(&item)->GetUpper();
    lower = ItemAs<TStaffSizer>(&item)->GetLower();
  };
  ASSERT_TRUE(Run(133));
  EXPECT_EQ(upper, -Staff(0).GetBoundaryTop());
  EXPECT_EQ(lower, Staff(0).GetBoundaryBottom());
}

// Whatever "Smart Properties Insert" says: that option governs the dialog's pages.
TEST_F(ItemInsertTest, TheLastInsertedItemIsTheNextTemplate) {
  // The first run inserts "dolce". The second run's dialog must start from that text, not from an
  // empty one.
  Open(kStaff);
  dialogs.MakeAvailable({TEditDialog::kItemProperties});
  dialogs.onEditItem = [](TNotatedItem& item) {
    ItemAs<TTextExpression>(&item)->SetText(u"dolce");
  };
  ASSERT_TRUE(Run(156));
  std::u16string shown;
  dialogs.onEditItem = [&](TNotatedItem& item) {
    shown = ItemAs<TTextExpression>(&item)->GetText();
  };
  ASSERT_TRUE(Run(156));
  EXPECT_EQ(shown, u"dolce");
}

// The staff is filled directly, not through the view. RelayoutShown brings the view up to date
// before the command checks for room.
TEST_F(ItemInsertTest, AFullStaffReportsAndKeepsTheScore) {
  Open(kStaff);
  dialogs.MakeAvailable({TEditDialog::kItemProperties});
  while (!Staff(0).IsFull()) Staff(0).InsertItem(Note(), Staff(0).GetLastIndex());
  view->RelayoutShown();
  Run(145);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Staff Capacity Test");
  EXPECT_FALSE(undo.CanUndo());
}

// --- selector inserts ---

constexpr int kSelector = 260;

// A selector of three entries: two notes, a single clef (with a caption and a bar line that
// are not inserted) and a "..." entry; the hidden group is no entry.
std::unique_ptr<TMusicScore> MakeSelector() {
  // Staves by index: 0 "Two notes", 1 "Clef", 2 the hidden group, 3 "Edit...". selectors.choice
  // names a staff by this index.
  return ReadScore(StaffLine("Two notes", "Menu") +
                   "|Note|Dur:4th|Pos:-2\r\n|Note|Dur:4th|Pos:1\r\n|Bar\r\n" +
                   StaffLine("Clef", "Menu") +
                   "|Clef|Type:Bass\r\n|Text|Text:\"caption\"|Font:PageSmallText|Pos:8\r\n" +
                   StaffLine("Hidden", "_") + "|Note|Dur:4th|Pos:0\r\n" +
                   StaffLine("Edit...", "Menu") + "|Note|Dur:8th|Pos:3\r\n|Note|Dur:8th|Pos:4\r\n");
}

// Enabled only while a source score exists for that id: 261 has none. A selection also disables
// it.
TEST_F(ItemInsertTest, SelectorEnablerFollowsTheSource) {
  Open(kStaff);
  EXPECT_FALSE(Enabled(kSelector));
  selectors.scores[kSelector] = MakeSelector();
  EXPECT_TRUE(Enabled(kSelector));
  EXPECT_FALSE(Enabled(kSelector + 1));
  view->SetCaretIndex(3, true);
  EXPECT_FALSE(Enabled(kSelector));
}

// Choice 0 inserts the two notes at index 2 and leaves the bar line behind.
TEST_F(ItemInsertTest, SelectorInsertsTheEntryShiftedToTheCaret) {
  Open(kStaff);
  selectors.scores[kSelector] = MakeSelector();
  selectors.choice = 0;
  view->SetCaretIndex(2, false);
  view->MoveCaretVertically(4, false);
  const int caretPos = view->Caret().caretPos;
  const std::string before = Text();
  ASSERT_TRUE(Run(kSelector));
  EXPECT_EQ(selectors.asked, std::vector<int>{kSelector});
  // The higher of the two lands on the caret's position, the other keeps its distance; the bar
  // line stays behind.
  const TMusicStaff& source = *selectors.scores[kSelector]->GetStaff(0);
  // Items 1 and 2 of the selector's first staff are the two notes, at -2 and 1.
  const int first = source.GetItem(1)->GetStaffPos();
  const int second = source.GetItem(2)->GetStaffPos();
  // The smaller position is the higher note. For example, a caret at 4 gives shift 4 - (-2) = 6,
  // and the notes land on 4 and 7.
  const int shift = caretPos - std::min(first, second);
  EXPECT_EQ(Staff(0).GetItem(2)->GetStaffPos(), first + shift);
  EXPECT_EQ(Staff(0).GetItem(3)->GetStaffPos(), second + shift);
  // Guards the check above: with equal positions, a swapped order would go unnoticed.
  EXPECT_NE(first, second);
  EXPECT_EQ(Staff(0).GetItemCount(), 8);
  // Two items were inserted at 2, so the caret moves past both to 4. The count goes from 6 to 8.
  EXPECT_EQ(view->Caret().caret, 4);
  EXPECT_EQ(undo.PeekUndo(0).kind, kUndoItems);
  EXPECT_EQ(undo.PeekUndo(0).command, kSelector);
  const std::string after = Text();
  ASSERT_TRUE(view->Undo());
  EXPECT_EQ(Text(), before);
  ASSERT_TRUE(view->Redo());
  EXPECT_EQ(Text(), after);
}

// The member staff positions of items first..last, in order.
std::vector<int> MemberPositions(const TMusicStaff& staff, int first, int last) {
  // A chord adds one entry per member. The figure test relies on this to get four positions from
  // one note and one three-note chord.
  std::vector<int> out;
  for (int i = first; i <= last; ++i) {
    const TNotatedItem* item = staff.GetItem(i);
    for (int m = 0; m < item->GetMemberCount(); ++m) out.push_back(item->GetMember(m)->GetStaffPos());
  }
  return out;
}

// One caret position tested against the selector figure, with whether the insertion must succeed.
struct TFigureAtEdgeCase {
  const char* name;
  Qt::Key toEdge;  // pressed with Ctrl until the caret stops at the edge of its range
  int back;        // then presses of the other key, without Ctrl
  // The caret position the key presses must reach. It is asserted before inserting, so a wrong
  // start fails early.
  int caretPos;
  bool inserted;
};

class SelectorFigureAtEdgeTest : public StaffCommandsFixture,
                                 public ::testing::WithParamInterface<TFigureAtEdgeCase> {};

// A figure 30 positions deep, a note above a spread chord, lands with its top on the caret.
// Where its lowest note would pass the last staff position the insertion is refused whole
// with a beep; clamping that note would have piled it onto its neighbour. Wherever it is
// inserted it keeps every interval.
TEST_P(SelectorFigureAtEdgeTest, InsertsTheWholeFigureOrNothing) {
  // The figure's members sit at 14, -16, -9 and 0: the top is -16 and the depth is 30. At caret 97
  // the shift is 113, and the lowest member lands on 127. At 98 it would reach 128, and the
  // insertion is refused.
  const TFigureAtEdgeCase& c = GetParam();
  Open(kStaff);
  selectors.scores[kSelector] = ReadScore(StaffLine("Spread", "Menu") +
                                          "|Note|Dur:4th|Pos:14\r\n"
                                          "|Chord|Dur:4th|Pos:-16,-9,0\r\n");
  // Typing 'h' runs the selector. With a single entry no menu is asked for.
  selectors.accelerators = {{u'h', kSelector}};
  // Plain presses of the opposite arrow then step back from the edge one position each. For
  // example, 3 presses from 100 give 97.
  const Qt::Key other = c.toEdge == Qt::Key_Up ? Qt::Key_Down : Qt::Key_Up;
  // Twenty Ctrl presses are enough to reach either end of the caret's range, -100 or 100 in these
  // cases.
  for (int i = 0; i < 20; ++i) QTest::keyClick(view.get(), c.toEdge, Qt::ControlModifier);
  for (int i = 0; i < c.back; ++i) QTest::keyClick(view.get(), other);
  ASSERT_EQ(view->Caret().caretPos, c.caretPos);
  const std::string before = Text();
  const int count = Staff(0).GetItemCount();

  QTest::keyClick(view.get(), Qt::Key_H);

  const TMusicStaff& source = *selectors.scores[kSelector]->GetStaff(0);
  std::vector<int> expected = MemberPositions(source, 1, 2);
  ASSERT_EQ(expected.size(), 4u);
  // The topmost member is the smallest position. Every expected position is shifted so that this
  // member lands on the caret.
  const int top = *std::min_element(expected.begin(), expected.end());
  for (int& pos : expected) pos += c.caretPos - top;
  // A successful insert adds two items that keep every interval. A refusal leaves the text, the
  // beep count and the undo history as the else branch checks.
  if (c.inserted) {
    ASSERT_EQ(Staff(0).GetItemCount(), count + 2);
    EXPECT_EQ(MemberPositions(Staff(0), 1, 2), expected);
    EXPECT_EQ(host.beeps, 0);
    EXPECT_EQ(undo.PeekUndo(0).command, kSelector);
  } else {
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_FALSE(undo.CanUndo());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Caret, SelectorFigureAtEdgeTest,
    ::testing::Values(TFigureAtEdgeCase{"FarUp", Qt::Key_Up, 0, -100, true},
                      TFigureAtEdgeCase{"LowestOnTheLastPosition", Qt::Key_Down, 3, 97, true},
                      TFigureAtEdgeCase{"LowestOnePastTheLast", Qt::Key_Down, 2, 98, false},
                      TFigureAtEdgeCase{"FarDown", Qt::Key_Down, 0, 100, false}),
    [](const ::testing::TestParamInfo<TFigureAtEdgeCase>& info) { return info.param.name; });

// The entries skip the hidden group and separators, take the label before the name, and come
// group by group even where the score interleaves the groups.
TEST(SelectorEntriesTest, EntriesComeByGroupWithoutHiddenStavesOrSeparators) {
  // Staves: 0 Up (group A), 1 Low (B), 2 labelled "Shown" (A), 3 separator (A), 4 hidden, 5
  // More... (B). Entries go A before B, and the labelled staff shows its label.
  const std::unique_ptr<TMusicScore> selector =
      ReadScore(StaffLine("Up", "A") + StaffLine("Low", "B") +
                "|AddStaff|Name:\"x\"|Label:\"Shown\"|Group:\"A\"\r\n" + StaffLine("---", "A") +
                StaffLine("Hidden", "_") + StaffLine("More...", "B"));
  std::vector<std::u16string> texts;
  std::vector<int> staves;
  std::vector<bool> dialogs;
  // row.staff is the staff's index in the score, not its place in the entries, so it reads 0, 2,
  // 1, 5.
  for (const TSelectorRow& row : SelectorEntries(*selector)) {
    texts.push_back(row.text);
    staves.push_back(row.staff);
    dialogs.push_back(row.opensDialog);
  }
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"Up", u"Shown", u"Low", u"More..."}));
  EXPECT_EQ(staves, (std::vector<int>{0, 2, 1, 5}));
  EXPECT_EQ(dialogs, (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(SelectorRows(*selector).size(), 5u);  // the separator is a row
}

TEST_F(ItemInsertTest, AChoiceOutsideTheEntriesInsertsNothing) {
  Open(kStaff);
  selectors.scores[kSelector] = MakeSelector();
  const std::string before = Text();
  // Each choice is run on the same score. The text must stay as before after every one of them.
  for (const int choice : {-1, 2, 99}) {  // nothing, the hidden staff, no staff
    selectors.choice = choice;
    Run(kSelector);
    EXPECT_EQ(Text(), before);
  }
  EXPECT_FALSE(undo.CanUndo());
}

// A typed character that no key table claims runs the selector whose accelerator it is; a
// character the view's own table has stays the view's.
TEST_F(ItemInsertTest, SelectorAcceleratorRunsTheSelector) {
  // 'h' with choice 1 inserts the clef at item 1, where the caret stands after opening.
  Open(kStaff);
  selectors.scores[kSelector] = MakeSelector();
  selectors.accelerators = {{u'h', kSelector}, {u'c', kSelector}};
  selectors.choice = 1;  // "Clef"
  QTest::keyClick(view.get(), Qt::Key_H);
  EXPECT_EQ(selectors.asked, std::vector<int>{kSelector});
  EXPECT_EQ(Staff(0).GetItem(1)->GetType(), kItemClef);
  // Neither Ctrl+H nor 'c' reaches the selector: the asked list keeps its one entry from the first
  // press.
  QTest::keyClick(view.get(), Qt::Key_H, Qt::ControlModifier);
  QTest::keyClick(view.get(), Qt::Key_C);  // the Clef dialog's key
  EXPECT_EQ(selectors.asked.size(), 1u);
}

// A score with one visible staff is inserted without asking. The clef goes in and the page-text
// caption does not, so the count goes from 6 to 7.
TEST_F(ItemInsertTest, ASingleEntrySelectorShowsNoMenu) {
  Open(kStaff);
  selectors.scores[kSelector] = ReadScore(StaffLine("Only") + "|Clef|Type:Bass\r\n" +
                                          "|Text|Text:\"caption\"|Font:PageText|Pos:8\r\n");
  ASSERT_TRUE(Run(kSelector));
  EXPECT_TRUE(selectors.asked.empty());
  EXPECT_EQ(Staff(0).GetItem(1)->GetType(), kItemClef);
  EXPECT_EQ(Staff(0).GetItemCount(), 7);  // the caption stays in the selector
}

// Both notes are counted before either goes in. Unchanged text shows the first note was not
// inserted alone.
TEST_F(ItemInsertTest, SelectorChecksRoomForAllItemsFirst) {
  Open(kStaff);
  selectors.scores[kSelector] = MakeSelector();
  selectors.choice = 0;
  // Room for one more item, not for two.
  while (Staff(0).GetItemCount() < kStaffFullCount)
    Staff(0).InsertItem(Note(), Staff(0).GetLastIndex());
  view->RelayoutShown();
  const std::string before = Text();
  Run(kSelector);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Staff Capacity Test");
  EXPECT_EQ(Text(), before);
  EXPECT_FALSE(undo.CanUndo());
}

// The "..." entry inserts its two eighth notes at 1 and 2. It then opens the property dialog on
// that range and leaves them selected.
TEST_F(ItemInsertTest, DialogEntrySelectsWhatItInserted) {
  Open(kStaff);
  selectors.scores[kSelector] = MakeSelector();
  selectors.choice = 3;  // "Edit..."
  ASSERT_TRUE(Run(kSelector));
  ASSERT_EQ(dialogs.editedRanges.size(), 1u);
  EXPECT_EQ(dialogs.editedRanges[0], std::make_pair(1, 2));
  EXPECT_EQ(view->Caret().SelectionStart(), 1);
  EXPECT_EQ(view->Caret().SelectionEnd(), 2);
  EXPECT_EQ(undo.Top(), 1);
}

// Cancel in the property dialog takes the insertion back and leaves the history as it was:
// no undo entry, no redo entry of its own, and the redo entry from before still there.
TEST_F(ItemInsertTest, DialogEntryCancelLeavesNoEntries) {
  // Muting and then undoing leaves one redo entry. The cancelled "..." insert must neither add an
  // entry nor clear that redo.
  Open(kStaff);
  selectors.scores[kSelector] = MakeSelector();
  ASSERT_TRUE(Run(kCmdMuteStaff));
  ASSERT_TRUE(view->Undo());
  ASSERT_EQ(undo.RedoCount(), 1);
  const std::string before = Text();
  selectors.choice = 3;  // "Edit..."
  dialogs.answerOk = false;
  Run(kSelector);
  ASSERT_EQ(dialogs.editedRanges.size(), 1u);
  EXPECT_EQ(Text(), before);
  EXPECT_FALSE(undo.CanUndo());
  EXPECT_EQ(undo.RedoCount(), 1);
  EXPECT_EQ(undo.PeekRedo(0).command, kCmdMuteStaff);
  EXPECT_FALSE(view->HasSelection());
}

}  // namespace
}  // namespace kvt::test
