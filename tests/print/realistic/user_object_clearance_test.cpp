// User objects drawn by the example plug-ins stand clear of the notes and arcs they were put
// over, as texts do: each score is cut from a realistic one where an object printed over a
// tie and the high note it reaches, and is printed page by page and read back through the
// music's invariants (tests/draw/printed_music_check.h). The objects keep their stored places.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "notation/files/text/score_text_file.h"
#include "notation/index/simple_ntn_idx.h"
#include "notation/items/user_object.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/draw/printed_music_check.h"
#include "tests/print/realistic/example_plugins.h"
#include "utils/alert_log.h"

namespace kvt {
namespace {

struct TObjectCase {
  const char* name;
  const char* file;
  float storedPos;  // the object's stored place, which printing must not change
};

void PrintTo(const TObjectCase& c, std::ostream* os) { *os << c.file; }

class TScriptAlerts final : public TAlertLog {
public:
  void AddLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

class UserObjectClearance : public ::testing::TestWithParam<TObjectCase> {};

// The first user object of the score, with the staff that holds it.
const TKVTUserObject* FirstUserObject(const TMusicScore& score) {
  for (int s = 0; s < score.GetStaffCount(); ++s) {
    auto* staff = const_cast<TMusicStaff*>(score.GetStaff(s));
    TSimpleNtnIdx at(staff);
    if (at.FindType(kItemUserObject, 1)) return at.GetUserObject();
  }
  return nullptr;
}

TEST_P(UserObjectClearance, ItsInkStandsClearOfTheNotesAndArcs) {
  const TObjectCase& c = GetParam();
  TScriptAlerts alerts;
  const test::TExamplePlugins plugins(alerts);
  std::unique_ptr<TMusicScore> score =
      LoadTextScoreFile(std::string(KVT_TEST_DATA_DIR "/") + c.file, plugins.Services()).score;
  ASSERT_TRUE(score);

  // The object's own ink is on the page: without it the check would have nothing to see.
  bool drawn = false;
  PrintPagesOnA4(
      *score, score->GetIncludeFlags(),
      [&](std::unique_ptr<TRecordingContext> page, int) {
        for (const TRecordedOp& op : page->Ops())
          drawn = drawn || (op.source.part == TDrawnPart::kUserObject && !op.ink.IsEmpty());
        return true;
      },
      plugins.Services());
  EXPECT_TRUE(drawn);

  const TPrintedMusicCheck check = PrintAndCheckMusic(*score, plugins.Services());
  EXPECT_EQ(check.CollisionCount(), 0) << check.CollisionSummary();
  for (const std::string& fault : check.collisionFaults) ADD_FAILURE() << fault;
  for (const std::string& fault : check.faults) ADD_FAILURE() << fault;
  for (const std::string& line : alerts.lines) ADD_FAILURE() << line;

  const TKVTUserObject* object = FirstUserObject(*score);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetPos(), c.storedPos);
}

INSTANTIATE_TEST_SUITE_P(
    Cut, UserObjectClearance,
    ::testing::Values(
        // A boxed label over a layer's high note that a tie reaches at the system's start.
        TObjectCase{"BoxedLabelOverTieIntoSystem", "boxed_label_over_tie_into_system.kvttxt",
                    -8.0f},
        // A capo's sign over a tied high note and its ledger line.
        TObjectCase{"CapoOverTiedHighNote", "capo_over_tied_high_note.kvttxt", -8.0f},
        // A ring under the notes, by their stems, with a dynamic put at its middle: the ring
        // holds its middle, and neither it nor the dynamic stands inside the other's room.
        TObjectCase{"RingBesideTheStemsOverADynamic", "ring_beside_the_stems_over_a_dynamic.kvttxt",
                    9.0f}),
    [](const ::testing::TestParamInfo<TObjectCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvt
