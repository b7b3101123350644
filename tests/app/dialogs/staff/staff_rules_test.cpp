// The staff dialogs' rules: names, size against lines, connection bits, the layering tool's
// pairs and the mute list's groups.

#include "app/dialogs/staff/staff_rules.h"

#include <gtest/gtest.h>

#include <memory>

#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"

namespace kvt {
namespace {

std::unique_ptr<TMusicScore> NamedStaves(std::initializer_list<const char16_t*> names) {
  auto score = std::make_unique<TMusicScore>();
  for (const char16_t* name : names) {
    auto staff = std::make_unique<TMusicStaff>();
    staff->SetName(name);
    score->AddStaff(std::move(staff));
  }
  return score;
}

// Whitespace (including tab, CR and LF) is trimmed from both ends, inner spaces are kept, and
// anything past 31 characters is cut off.
TEST(StaffRulesTest, NameIsTrimmedAndCut) {
  EXPECT_EQ(CleanStaffName(u" \t Violin\r\n"), u"Violin");
  EXPECT_EQ(CleanStaffName(u"  \t\r\n "), u"");
  EXPECT_EQ(CleanStaffName(u"A b"), u"A b");
  EXPECT_EQ(CleanStaffName(std::u16string(40, u'x')), std::u16string(31, u'x'));
}

// The index is the staff being renamed, so a staff keeping its own name is not a clash. Comparison
// is case-sensitive.
TEST(StaffRulesTest, NameMustBeGivenAndUnique) {
  auto score = NamedStaves({u"Violin", u"Viola", u"Cello"});
  struct {
    int index;
    const char16_t* name;
    TStaffNameProblem problem;
  } cases[] = {
      {0, u"", TStaffNameProblem::kEmpty},
      {0, u"Viola", TStaffNameProblem::kInUse},
      {2, u"Violin", TStaffNameProblem::kInUse},
      {0, u"Violin", TStaffNameProblem::kNone},  // its own name
      {0, u"viola", TStaffNameProblem::kNone},   // case counts
      {1, u"Bass", TStaffNameProblem::kNone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckStaffName(*score, c.index, c.name), c.problem) << c.index;
  EXPECT_STREQ(StaffNameMessage(TStaffNameProblem::kEmpty),
               "Please specify a name for this staff.");
}

TEST(StaffRulesTest, VerticalSizeMustReachTheLines) {
  // Both of the first two values must reach the third. If either is below it, the check fails, and
  // equal values pass.
  EXPECT_FALSE(SizeFitsLines(4, 12, 5));
  EXPECT_FALSE(SizeFitsLines(12, 4, 5));
  EXPECT_TRUE(SizeFitsLines(5, 5, 5));
  EXPECT_TRUE(SizeFitsLines(1, 1, 0));
}

TEST(StaffRulesTest, DotBitIsKeptWhereItsBoxIsNotOffered) {
  // When the last flag is false the dot box is not offered, so old bit 0x10 is kept and the
  // dialog's bits are added (0x10 + 0x03 = 0x13), with the third flag ignored. When the box is
  // offered, the third flag alone decides 0x10: 0x03 stays 0x03, and 0x0F becomes 0x1F.
  EXPECT_EQ(DialogConnectionBits(0x10, 0x03, false, false), 0x13);
  EXPECT_EQ(DialogConnectionBits(0x10, 0x03, false, true), 0x03);
  EXPECT_EQ(DialogConnectionBits(0x00, 0x0F, true, true), 0x1F);
  // The dot box is not offered here and old 0x0F has no 0x10, so the result is just the dialog's
  // 0x00.
  EXPECT_EQ(DialogConnectionBits(0x0F, 0x00, true, false), 0x00);
}

std::vector<bool> Bits(std::initializer_list<int> bits) {
  return std::vector<bool>(bits.begin(), bits.end());
}

TEST(StaffRulesTest, MakeLayerJoinsRunsAndCutsTheirEdges) {
  struct {
    // links has one entry fewer than selected. The rewritten list holds i+1 for each link i that
    // changed, which is each entry whose indent changes.
    std::vector<bool> links;  // staff i with i+1
    std::vector<bool> selected;
    std::vector<bool> after;
    std::vector<int> rewritten;
  } cases[] = {
      // Staves 2 and 3 of 1..4: layered together, links from 1 and to 4 cut.
      {Bits({1, 0, 1}), Bits({0, 1, 1, 0}), Bits({0, 1, 0}), {1, 2, 3}},
      {Bits({0, 0, 0}), Bits({1, 1, 1, 0}), Bits({1, 1, 0}), {1, 2}},
      {Bits({0, 0, 0}), Bits({1, 0, 1, 0}), Bits({0, 0, 0}), {}},
      {Bits({1, 1, 1}), Bits({0, 0, 0, 1}), Bits({1, 1, 0}), {3}},
  };
  for (auto& c : cases) {
    std::vector<bool> links = c.links;
    EXPECT_EQ(MakeLayer(links, c.selected), c.rewritten);
    EXPECT_EQ(links, c.after);
  }
}

TEST(StaffRulesTest, UnlayerAndTheButtons) {
  std::vector<bool> links = Bits({1, 1, 0});
  const std::vector<bool> selected = Bits({1, 0, 1, 1});
  EXPECT_TRUE(CanUnlayer(links, selected));
  EXPECT_TRUE(CanMakeLayer(links, selected));
  // Unlayering a selected entry cuts its link to the entry above. Staff 2 loses link 1, and staff
  // 3's link 2 is already clear. Staff 0 has no entry above it, so link 0 stays.
  EXPECT_EQ(Unlayer(links, selected), std::vector<int>({2}));
  EXPECT_EQ(links, Bits({1, 0, 0}));
  EXPECT_FALSE(CanUnlayer(links, selected));
  EXPECT_TRUE(CanMakeLayer(links, selected));  // 3 and 4 are adjacent
  // A selected first entry alone enables neither.
  EXPECT_FALSE(CanUnlayer(Bits({1, 1}), Bits({1, 0, 0})));
  EXPECT_FALSE(CanMakeLayer(Bits({1, 1}), Bits({1, 0, 0})));
  EXPECT_FALSE(CanMakeLayer(Bits({0, 0}), Bits({0, 0, 0})));
}

// An entry is indented by five spaces when links[i-1] joins it to the entry above. Entry 0 has no
// entry above, so it is never indented.
TEST(StaffRulesTest, LayeredEntriesAreIndentedButNeverTheFirst) {
  const std::vector<bool> links = Bits({1, 0});
  EXPECT_EQ(LayerEntryText(u"A", links, 0), u"A");
  EXPECT_EQ(LayerEntryText(u"B", links, 1), u"     B");
  EXPECT_EQ(LayerEntryText(u"C", links, 2), u"C");
}

TEST(StaffRulesTest, MuteGroupsFollowTheirStaves) {
  const std::vector<std::u16string> staffGroups = {u"Strings", u"Winds", u"strings", u"Strings"};
  // Names that differ only in case are listed once, under the first spelling met, in order of
  // first appearance.
  const std::vector<std::u16string> groups = MuteGroupNames(staffGroups);
  ASSERT_EQ(groups, (std::vector<std::u16string>{u"Strings", u"Winds"}));
  std::vector<bool> muted = Bits({1, 0, 0, 0});
  EXPECT_EQ(MuteGroupStates(groups, staffGroups, muted), Bits({0, 0}));
  // Muting by hand every staff spelled "Strings" turns the entry on; "strings" is not its.
  muted[3] = true;
  EXPECT_EQ(MuteGroupStates(groups, staffGroups, muted), Bits({1, 0}));
  muted[0] = false;
  EXPECT_EQ(MuteGroupStates(groups, staffGroups, muted), Bits({0, 0}));
  // Muting a group sets only the staves spelled exactly that way: staves 0 and 3, not "strings" at
  // index 2.
  MuteGroup(u"Strings", staffGroups, muted, true);
  EXPECT_EQ(muted, Bits({1, 0, 0, 1}));
  MuteGroup(u"Winds", staffGroups, muted, true);
  EXPECT_EQ(MuteGroupStates(groups, staffGroups, muted), Bits({1, 1}));
  // Unmuting Strings clears staves 0 and 3 and leaves the Winds staff muted.
  MuteGroup(u"Strings", staffGroups, muted, false);
  EXPECT_EQ(muted, Bits({0, 1, 0, 0}));
}

}  // namespace
}  // namespace kvt
