// The layering tool, the mute list and the move-staff dialog offscreen.

#include "app/dialogs/staff/staff_list_dialogs.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/tools/when_modal.h"

namespace kvt {
namespace {

// Uses static_cast, so the control with this id is taken to be a QListWidget.
QListWidget* ListOf(TKVDlgBase& dialog, int32_t id) {
  return static_cast<QListWidget*>(dialog.Control(id));
}

// Turns each nonzero int into true, so {1, 0} becomes {true, false}.
std::vector<bool> Flags(std::initializer_list<int> bits) {
  return std::vector<bool>(bits.begin(), bits.end());
}

TEST(LayeringToolDialogTest, MakeLayerOfTheMiddlePairCutsTheOuterLinks) {
  const std::vector<std::u16string> names = {u"One", u"Two", u"Three", u"Four"};
  // links[i] joins staff i to staff i+1. Here One is joined to Two and Three is joined to Four.
  std::vector<bool> links = Flags({1, 0, 1, 0});
  test::WhenModal<TLayeringToolDlg>([](TLayeringToolDlg& dialog) {
    QListWidget* list = ListOf(dialog, TLayeringToolDlg::kListId);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("One"));
    // Two is indented because links[0] joins it to the staff above.
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("     Two"));
    // The first entry alone enables neither button.
    EXPECT_FALSE(dialog.Control(TLayeringToolDlg::kMakeLayerId)->isEnabled());
    EXPECT_FALSE(dialog.Control(TLayeringToolDlg::kUnlayerId)->isEnabled());
    // Clears the initial selection so that only Two and Three are selected.
    list->clearSelection();
    list->item(1)->setSelected(true);
    list->item(2)->setSelected(true);
    ASSERT_TRUE(dialog.Control(TLayeringToolDlg::kMakeLayerId)->isEnabled());
    QTest::mouseClick(dialog.Control(TLayeringToolDlg::kMakeLayerId), Qt::LeftButton);
    // Making a layer of Two and Three sets link 1 and clears links 0 and 2. Two loses its indent,
    // Three gains one and Four loses its indent.
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Two"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("     Three"));
    EXPECT_EQ(list->item(3)->text(), QStringLiteral("Four"));
    dialog.accept();
  });
  // The links are written back only on accept: {1,0,1,0} becomes {0,1,0,0}.
  ASSERT_TRUE(RunLayeringTool(nullptr, names, links, 0));
  EXPECT_EQ(links, Flags({0, 1, 0, 0}));
}

// With a single staff the dialog still opens, shows a non-empty reason and keeps Make Layer
// disabled. Rejecting it makes the run return false.
TEST(LayeringToolDialogTest, OneShownStaffOpensAndSaysWhy) {
  std::vector<bool> links = Flags({0});
  test::WhenModal<TLayeringToolDlg>([](TLayeringToolDlg& dialog) {
    auto* reason = static_cast<QLabel*>(dialog.Control(TLayeringToolDlg::kReasonId));
    EXPECT_FALSE(reason->isHidden());
    EXPECT_FALSE(reason->text().isEmpty());
    EXPECT_FALSE(dialog.Control(TLayeringToolDlg::kMakeLayerId)->isEnabled());
    dialog.reject();
  });
  EXPECT_FALSE(RunLayeringTool(nullptr, {u"Solo"}, links, 0));
}

std::unique_ptr<TMusicScore> GroupedStaves() {
  auto score = std::make_unique<TMusicScore>();
  const std::pair<const char16_t*, const char16_t*> staves[] = {
      {u"Vln", u"Strings"}, {u"Fl", u"Winds"}, {u"Vla", u"strings"}, {u"Vc", u"Strings"}};
  for (const auto& [name, group] : staves) {
    auto staff = std::make_unique<TMusicStaff>();
    staff->SetName(name);
    staff->SetGroup(group);
    score->AddStaff(std::move(staff));
  }
  return score;
}

TEST(MuteListDialogTest, GroupsFollowTheirPartsAndMuteThem) {
  auto score = GroupedStaves();
  std::vector<bool> muted = Flags({1, 0, 0, 0});
  test::WhenModal<TMuteListDlg>([](TMuteListDlg& dialog) {
    QListWidget* groups = ListOf(dialog, TMuteListDlg::kGroupsId);
    QListWidget* parts = ListOf(dialog, TMuteListDlg::kPartsId);
    ASSERT_EQ(groups->count(), 2);  // "strings" is listed under "Strings"
    EXPECT_FALSE(groups->item(0)->isSelected());
    // Vln is already muted, so muting Vc as well covers both staves spelled "Strings", and their
    // group entry turns on.
    parts->item(3)->setSelected(true);  // every "Strings" staff muted by hand
    EXPECT_TRUE(groups->item(0)->isSelected());
    parts->item(0)->setSelected(false);
    EXPECT_FALSE(groups->item(0)->isSelected());
    groups->item(1)->setSelected(true);  // mutes the winds
    EXPECT_TRUE(parts->item(1)->isSelected());
    // Reverse All flips each part. Before the click Fl and Vc are selected, so the result is
    // {1,0,1,0}, which is what gets written back.
    QTest::mouseClick(dialog.Control(TMuteListDlg::kReverseAllId), Qt::LeftButton);
    dialog.accept();
  });
  ASSERT_TRUE(RunMuteList(nullptr, *score, muted));
  EXPECT_EQ(muted, Flags({1, 0, 1, 0}));
}

TEST(MoveStaffDialogTest, PicksThePlaceAndNeedsTwoStaves) {
  auto score = GroupedStaves();
  int index = 1;
  test::WhenModal<TMoveStaffDlg>([](TMoveStaffDlg& dialog) {
    // The index passed in (1) chooses which staff the label names and which list row starts
    // current.
    EXPECT_EQ(static_cast<QLabel*>(dialog.Control(TMoveStaffDlg::kStaffId))->text(),
              QStringLiteral("Staff: Fl"));
    QListWidget* list = ListOf(dialog, TMoveStaffDlg::kListId);
    EXPECT_EQ(list->currentRow(), 1);
    list->setCurrentRow(3);
    dialog.accept();
  });
  // The current row chosen in the dialog is returned through index.
  ASSERT_TRUE(RunMoveStaffDialog(nullptr, *score, index));
  EXPECT_EQ(index, 3);

  TMusicScore single;
  single.AddStaff(std::make_unique<TMusicStaff>());
  index = 0;
  // No modal handler is registered for this call, so with one staff the call is expected to return
  // false without showing the dialog.
  EXPECT_FALSE(RunMoveStaffDialog(nullptr, single, index));
}

}  // namespace
}  // namespace kvt
