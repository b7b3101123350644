// The options pages' mapping between stored values and what their controls show, and back.

#include "app/dialogs/options/option_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace kvt {
namespace {

// Searches the editor, file and MIDI tables in that order and returns the first row whose key
// matches. On no match it records a test failure and returns a placeholder, so callers still get a
// reference.
const TOptionField& OptionRow(std::string_view key) {
  for (auto fields : {EditorOptionFields(), FileOptionFields(), MidiOptionFields()})
    for (const TOptionField& f : fields)
      if (key == f.key) return f;
  ADD_FAILURE() << "no row for " << key;
  // Static, so the returned reference stays valid after the function returns.
  static const TOptionField none{0, 0, "", TOptionForm::kCheck};
  return none;
}

// One row of the round trip: a stored value, what the page shows for it, and what OK writes back
// if the user touches nothing.
struct TOptionMapCase {
  const char* key;
  int32_t stored;      // as read from the settings
  TOptionShown shown;  // what the page shows
  int32_t storedBack;  // what OK stores for that, untouched
};

class OptionMappingTest : public ::testing::TestWithParam<TOptionMapCase> {};

// The shown value must match, and storing that shown value must give `storedBack`. This may differ
// from `stored`, for example when an out-of-range value comes into range.
TEST_P(OptionMappingTest, ShowsAndStoresBack) {
  const TOptionMapCase& c = GetParam();
  const TOptionField& f = OptionRow(c.key);
  EXPECT_EQ(ShowOption(f, c.stored), c.shown);
  EXPECT_EQ(StoreOption(f, c.shown), c.storedBack);
}

// The cases give these worked numbers. Any nonzero check value, such as 7, shows checked and
// stores back as 1. UndoLevels is clamped: 5000 becomes 100 and -3 becomes 2. SaveBackups 6 shows
// 5 and stores 6, while 1000 shows 99 and stores 100. XAnchorSize 0 shows unchecked 1.0 and stores
// 0, while 99 shows 5.0 and stores 50.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionMappingTest,
    ::testing::Values(TOptionMapCase{"SmartInsertionPt", 1, {true, 0}, 1},
                      TOptionMapCase{"SmartInsertionPt", 7, {true, 0}, 1},
                      TOptionMapCase{"UndoLevels", 16, {false, 16}, 16},
                      // Hand-edited settings out of range come into range, so OK is never refused.
                      TOptionMapCase{"UndoLevels", 5000, {false, 100}, 100},
                      TOptionMapCase{"UndoLevels", -3, {false, 2}, 2},
                      TOptionMapCase{"EditorTopMargin", 0, {false, 1}, 1},
                      TOptionMapCase{"ExitWarnThreshold", 999, {false, 999}, 999},
                      // Auto save: 0 is off, shown as 15 behind the unchecked box.
                      TOptionMapCase{"AutoSaveMinutes", 0, {false, 15}, 0},
                      TOptionMapCase{"AutoSaveMinutes", 30, {true, 30}, 30},
                      TOptionMapCase{"AutoSaveMinutes", 500, {true, 90}, 90},
                      // Backups: the queue size + 1 when on.
                      TOptionMapCase{"SaveBackups", 0, {false, 0}, 0},
                      TOptionMapCase{"SaveBackups", 1, {true, 0}, 1},
                      TOptionMapCase{"SaveBackups", 6, {true, 5}, 6},
                      TOptionMapCase{"SaveBackups", 1000, {true, 99}, 100},
                      // Anchor sizes in tenths.
                      TOptionMapCase{"UserObjAnchorSize", 10, {false, 1.0}, 10},
                      TOptionMapCase{"UserObjAnchorSize", 0, {false, 0.1}, 1},
                      TOptionMapCase{"XAnchorSize", 0, {false, 1.0}, 0},
                      TOptionMapCase{"XAnchorSize", 25, {true, 2.5}, 25},
                      TOptionMapCase{"XAnchorSize", 99, {true, 5.0}, 50},
                      TOptionMapCase{"SMFExportHdrInfo", 2, {false, 2}, 2},
                      TOptionMapCase{"SMFExportHdrInfo", 9, {false, 2}, 2},
                      TOptionMapCase{"MidiPortUsage", 1, {false, 1}, 1},
                      TOptionMapCase{"PlayDelay", 61, {false, 60}, 60}),
    [](const ::testing::TestParamInfo<TOptionMapCase>& info) {
      // Test names must be unique and made of letters, digits and underscores; the index separates
      // cases that share a key.
      return std::string(info.param.key) + "_" + std::to_string(info.index);
    });

TEST(OptionFieldsTest, CheckingAnEmptyAutoSaveStoresTheShownMinutes) {
  const TOptionField& f = OptionRow("AutoSaveMinutes");
  // Checking the box while 15 is shown stores 15, not the earlier 0.
  EXPECT_EQ(StoreOption(f, {true, 15}), 15);
  // An unchecked box stores 0, whatever minutes it shows.
  EXPECT_EQ(StoreOption(f, {false, 40}), 0);
  // A shown 0.3 is stored in tenths as 3.
  EXPECT_EQ(StoreOption(OptionRow("XAnchorSize"), {true, 0.3}), 3);
}

// Choice 0 sets PlayFromCaret to 0 and leaves the lead-in at its earlier 7. Any later choice n
// sets PlayFromCaret to 1 and the lead-in to n - 1; for example choice 4 gives a lead-in of 3.
TEST(OptionFieldsTest, PlayChoiceStoresCaretAndLeadIn) {
  struct {
    int choice;
    int32_t fromCaret;
    int32_t leadIn;
  } cases[] = {{0, 0, 7}, {1, 1, 0}, {2, 1, 1}, {4, 1, 3}, {5, 1, 4}};
  for (const auto& c : cases) {
    // Both values start at values no case stores, so a value left untouched shows up as 9 or 7.
    TOptionValues values{{"PlayFromCaret", 9}, {"PlayLeadInMeasures", 7}};
    StorePlayChoice(c.choice, values);
    EXPECT_EQ(values["PlayFromCaret"], c.fromCaret) << c.choice;
    EXPECT_EQ(values["PlayLeadInMeasures"], c.leadIn) << c.choice;
    // Showing the stored pair gives the chosen entry back, so the choice makes a round trip.
    EXPECT_EQ(ShowPlayChoice(values["PlayFromCaret"], values["PlayLeadInMeasures"]),
              c.choice == 0 ? 0 : c.choice);
  }
  // A hand-edited lead-in beyond the list shows its last entry.
  EXPECT_EQ(ShowPlayChoice(1, 40), kPlayChoiceCount - 1);
  // A negative lead-in with PlayFromCaret 1 shows as choice 1, the entry for a lead-in of 0.
  EXPECT_EQ(ShowPlayChoice(1, -2), 1);
}

// The only conflict is the while-playing port usage combined with playing notes as they are
// entered; the other usages with entry play, and while-playing without it, pass.
TEST(OptionFieldsTest, PlayingOnEntryConflictsOnlyWithWhilePlaying) {
  EXPECT_TRUE(PortUsageConflicts(kPortUsageWhilePlaying, true));
  EXPECT_FALSE(PortUsageConflicts(kPortUsageWhilePlaying, false));
  EXPECT_FALSE(PortUsageConflicts(0, true));
  EXPECT_FALSE(PortUsageConflicts(2, true));
}

}  // namespace
}  // namespace kvt
