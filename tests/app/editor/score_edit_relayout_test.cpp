// The window laid out again after an edit keeps the builds of the staves the edit did not
// touch: it must stand as a view opened afresh on the edited score does, staff by staff.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "draw/layout/score_draw_info.h"
#include "tests/app/editor/edit_fixture.h"

namespace kvt::edit_test {
namespace {

constexpr char kMelody[] =
    "|Clef|Type:Treble\n|Note|Dur:4th|Pos:0\n|Note|Dur:4th|Pos:2\n|Note|Dur:Half|Pos:1\n"
    "|Bar\n|Note|Dur:Half|Pos:-1\n|Note|Dur:Half|Pos:3\n|Bar\n|Note|Dur:Whole|Pos:0\n";
constexpr char kBass[] =
    "|Clef|Type:Bass\n|Note|Dur:Half|Pos:0\n|Note|Dur:Half|Pos:2\n|Bar\n"
    "|Note|Dur:4th|Pos:-1\n|Note|Dur:4th|Pos:1\n|Note|Dur:Half|Pos:3\n|Bar\n"
    "|Note|Dur:Whole|Pos:-2\n";

// Every position of every staff: its item, x and width, and the staff's y.
using TLayoutShape = std::vector<std::tuple<int, int, int, int, int>>;

TLayoutShape ShapeOf(const TScoreDrawInfo& layout) {
  TLayoutShape shape;
  for (int slot = 0; slot < layout.GetStaffCount(); ++slot) {
    const TStaffDrawInfo& staff = *layout.GetStaffDrawInfo(slot);
    for (int n = 0; n < staff.GetDrawPosCount(); ++n)
      shape.emplace_back(slot, staff.PositionAt(n)->GetItemIndex(), staff.XOfPosition(n),
                         staff.PositionAt(n)->GetWidth(), layout.GetStaffY(slot));
  }
  return shape;
}

class RelayoutTest : public EditFixture {
protected:
  // A view over the melody above the bass, the caret on the melody at `caret`.
  TScoreEdit& OpenTwoStaves(int caret) {
    score = ReadItems(kMelody);
    std::unique_ptr<TMusicScore> bass = ReadItems(kBass);
    EXPECT_TRUE(score && bass);
    score->AddStaff(bass->DetachStaff(0));
    score->SetZoom(20);
    score->SetEditorState(0, caret, caret, 0);
    view = std::make_unique<TScoreEdit>(nullptr, *score, undo, host);
    view->resize(900, 400);
    view->SetActive(true);
    return *view;
  }
  TLayoutShape FreshShape() {
    TScoreEdit fresh(nullptr, *score, undo, host);
    fresh.resize(900, 400);
    fresh.SetActive(true);
    return ShapeOf(fresh.Layout());
  }
};

TEST_F(RelayoutTest, EditsOfOneStaffLayOutAsAFreshView) {
  TScoreEdit& edit = OpenTwoStaves(2);
  ASSERT_EQ(edit.ShownStaffCount(), 2);
  const TLayoutShape before = ShapeOf(edit.Layout());
  // A note entered, then another: the second edit comes after a layout that kept builds too.
  for (int entered = 1; entered <= 2; ++entered) {
    SCOPED_TRACE(entered);
    ASSERT_TRUE(edit.ExecuteCommand(128));
    EXPECT_EQ(ShapeOf(edit.Layout()), FreshShape());
  }
  // The edit moved the bass, which it did not touch, along with the melody.
  EXPECT_NE(ShapeOf(edit.Layout()), before);
  ASSERT_TRUE(edit.Undo());
  ASSERT_TRUE(edit.Undo());
  EXPECT_EQ(ShapeOf(edit.Layout()), before);
}

}  // namespace
}  // namespace kvt::edit_test
