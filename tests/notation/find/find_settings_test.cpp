// The find history and scope kept in the settings store, and what a damaged store gives back.

#include "notation/find/find_settings.h"

#include <gtest/gtest.h>

#include "notation/find/find_request.h"
#include "notation/review/review_settings.h"
#include "tests/utils/temp_folder.h"
#include "utils/sys_info.h"

namespace kvt {
namespace {

// Each test gets its own profile file, find.ini, in a temporary folder, with registry mode off so
// reads and writes go to that file.
class FindSettingsTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.IsValid());
    settings.SetRegistryMode(false);
    const std::string ini = folder / "find.ini";
    settings.SetProfileLocation(nullptr, ini.c_str());
  }
  TTempFolder folder;
  TSysInfo settings;
};

TEST_F(FindSettingsTest, HistoryAndScopeComeBackAsSaved) {
  TFindSettings saved;
  // Spaces, separators, quotes, a bar, a backslash and a two-byte UTF-8 character must all survive
  // the round trip unchanged.
  saved.history = {"|Note*", "  spaced = ; \"quoted\"  ", "/a|b\\c", "Tromb\xC3\xB3n"};
  saved.scope = 2;
  ASSERT_TRUE(saved.Save(settings));
  TFindSettings loaded;
  loaded.Load(settings);
  EXPECT_EQ(loaded, saved);
}

TEST_F(FindSettingsTest, ADamagedStoreGivesOnlyWhatIsSound) {
  struct Case {
    const char* history;  // the stored text
    int scope;
    std::vector<std::string> expected;
    int expectedScope;
  };
  // The stored history is hex of newline-separated texts. A scope out of range comes back inside
  // it: 7 as 2 and -3 as 0.
  const Case cases[] = {
      {"not hex", 7, {}, 2},
      {"610a620a610a", -3, {"a", "b"}, 0},  // "a\nb\na\n": the repeat once
      {"ff0a630a", 1, {"c"}, 1},            // a byte that is no UTF-8 is dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.history);
    // Writes the raw keys that Load reads, so damaged values reach it without passing through
    // Save.
    settings.WriteProfileString("Queue", "Find", c.history);
    settings.WriteProfileInt("Options", "FindType", c.scope);
    TFindSettings loaded;
    loaded.Load(settings);
    EXPECT_EQ(loaded.history, c.expected);
    EXPECT_EQ(loaded.scope, c.expectedScope);
  }
}

TEST_F(FindSettingsTest, TheSavedHistoryStaysWithinItsBytes) {
  TFindSettings saved;
  for (int i = 0; i < int(kFindHistoryMax); ++i)
    saved.history.push_back(std::string(250, char('a' + i)));
  ASSERT_TRUE(saved.Save(settings));
  TFindSettings loaded;
  loaded.Load(settings);
  // Each 250-byte text costs 251 bytes with its separator, so only kFindHistoryBytes / 251 texts
  // from the front are kept.
  EXPECT_EQ(loaded.history.size(), kFindHistoryBytes / 251);
  EXPECT_EQ(loaded.history.front(), saved.history.front());
}

// An empty store gives the default review fields.
TEST_F(FindSettingsTest, ReviewFieldsDefaultAndComeBackAsSaved) {
  TReviewSettings review;
  review.Load(settings);
  EXPECT_EQ(review.fields, kReviewFieldsDefault);
  review.fields = "Muted|Bars";
  ASSERT_TRUE(review.Save(settings));
  TReviewSettings loaded;
  loaded.Load(settings);
  EXPECT_EQ(loaded, review);
}

}  // namespace
}  // namespace kvt
