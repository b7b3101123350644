// The side a tie bends to on a layered staff: each layer's ties away from the other layer
// (the top layer's above its notes, the bottom layer's below, and where the voices cross,
// away from the other layer's note), a direction the user stored kept; over a layer that
// shows nothing, as the note's stem asks (away from it).

#include <gtest/gtest.h>

#include <string>

#include "draw/recording_context.h"
#include "tests/draw/print/printed_page.h"

namespace kvt {
namespace {

// Whether the tie the note (staff, item) draws lies above its head; fails when it draws none.
bool TieAboveItsNote(const TRecordingContext& page, int staff, int item) {
  const TRecordedOp* tie = nullptr;
  const TRecordedOp* head = nullptr;
  for (const TRecordedOp& op : page.Ops()) {
    if (op.source.staff != staff || op.source.item != item) continue;
    if (op.source.part == TDrawnPart::kTie)
      tie = &op;
    else if (op.kind == TRecordedOp::TKind::kGlyph && !head)
      head = &op;
  }
  EXPECT_TRUE(tie && head) << "staff " << staff << " item " << item;
  if (!tie || !head) return false;
  return tie->ink.top + tie->ink.bottom < 2 * head->origin.y;
}

struct TTieSideCase {
  const char* fixture;
  int staff;
  int item;
  bool above;
};

class LayerTieSideTest : public ::testing::TestWithParam<TTieSideCase> {};

TEST_P(LayerTieSideTest, TheTieBendsToItsSide) {
  const TTieSideCase& c = GetParam();
  const auto score = test::LoadDrawFixture(std::string(c.fixture) + ".kvttxt");
  ASSERT_TRUE(score);
  const test::TPrintedPage page(*score);
  EXPECT_EQ(TieAboveItsNote(page.Page(), c.staff, c.item), c.above);
}

// Items 3 and 6 of each staff are tied to the next note; item 6 stores a direction towards
// the other layer. The layers of the crossed fixture swap their pitches; the lower staff of
// the hidden one is hidden.
const TTieSideCase kTieSideCases[] = {
    {"ties_of_two_layers", 0, 3, true},           // top layer, stem up: above, away from the other
    {"ties_of_two_layers", 1, 3, false},          // bottom layer, stem down: below
    {"ties_of_two_layers", 0, 6, false},          // stored downward
    {"ties_of_two_layers", 1, 6, true},           // stored upward
    {"ties_of_two_crossed_layers", 0, 3, false},  // the other layer's note above: below
    {"ties_of_two_crossed_layers", 1, 3, true},   // the other layer's note below: above
    {"ties_over_a_hidden_layer", 0, 3, false},    // nothing shows below: away from the stem
    {"ties_over_a_hidden_layer", 0, 6, false},    // stored downward
};

INSTANTIATE_TEST_SUITE_P(Cases, LayerTieSideTest, ::testing::ValuesIn(kTieSideCases),
                         [](const ::testing::TestParamInfo<TTieSideCase>& info) {
                           return std::string(info.param.fixture) + "_staff" +
                                  std::to_string(info.param.staff) + "_item" +
                                  std::to_string(info.param.item);
                         });

}  // namespace
}  // namespace kvt
