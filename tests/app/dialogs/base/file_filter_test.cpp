// The file types of the file dialogs: splitting a filter, the default extension a type gives and
// the name typed so far following it.
#include "app/dialogs/base/file_filter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kvt {
namespace {

// A missing trailing bar is accepted, a description with no patterns after it is dropped, and an
// empty filter gives no types.
TEST(FileFilterTest, SplitsTypesInOrderAndDropsADescriptionWithoutPatterns) {
  EXPECT_EQ(
      SplitFileFilter("KVT Files|*.kvt;*.kvttxt|Midi Files|*.mid|"),
      (std::vector<TFileFilterType>{{"KVT Files", "*.kvt;*.kvttxt"}, {"Midi Files", "*.mid"}}));
  EXPECT_EQ(SplitFileFilter("Midi Files|*.mid"),
            (std::vector<TFileFilterType>{{"Midi Files", "*.mid"}}));
  EXPECT_EQ(SplitFileFilter("KVT Files|*.kvt|Dangling|"),
            (std::vector<TFileFilterType>{{"KVT Files", "*.kvt"}}));
  EXPECT_TRUE(SplitFileFilter("").empty());
}

// extension is nullopt where a type has no plain extension to default to.
struct TExtensionCase {
  const char* patterns;
  std::optional<std::string> extension;
};

class FileFilterExtensionTest : public testing::TestWithParam<TExtensionCase> {};

TEST_P(FileFilterExtensionTest, GivesTheFirstPatternsExtensionOrNone) {
  EXPECT_EQ(DefaultExtensionOfPatterns(GetParam().patterns), GetParam().extension);
}

// Only the first pattern counts, and a multi-dot extension is kept whole ("kvt.bak"). Wildcards,
// "?", an empty extension, an empty string and an empty first pattern (";*.mid") give none; the
// later "*.mid" is not tried.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileFilterExtensionTest,
    testing::Values(TExtensionCase{"*.mid;*.rmi;*.kar", "mid"}, TExtensionCase{"*.kvt", "kvt"},
                    TExtensionCase{"*.kvt.bak;*.kvttxt.bak", "kvt.bak"},
                    TExtensionCase{"*.*", std::nullopt}, TExtensionCase{"*", std::nullopt},
                    TExtensionCase{"*.mi?", std::nullopt}, TExtensionCase{"*.", std::nullopt},
                    TExtensionCase{"", std::nullopt}, TExtensionCase{";*.mid", std::nullopt}));

struct TReplaceCase {
  const char* name;
  const char* extension;
  const char* result;
};

class FileFilterReplaceTest : public testing::TestWithParam<TReplaceCase> {};

TEST_P(FileFilterReplaceTest, ReplacesTheTextAfterTheLastDotOfTheName) {
  EXPECT_EQ(ReplaceExtension(GetParam().name, GetParam().extension), GetParam().result);
}

// Only a dot in the last path part counts: "song" and "old.scores/song" keep no extension, while a
// trailing dot gets one appended.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileFilterReplaceTest,
    testing::Values(TReplaceCase{"song.kvt", "mid", "song.mid"},
                    TReplaceCase{"my.song.kvt", "mid", "my.song.mid"},
                    TReplaceCase{"song.", "mid", "song.mid"}, TReplaceCase{"song", "mid", "song"},
                    TReplaceCase{"old.scores/song", "mid", "old.scores/song"},
                    TReplaceCase{"old.scores/song.kvt", "mid", "old.scores/song.mid"}));

}  // namespace
}  // namespace kvt
