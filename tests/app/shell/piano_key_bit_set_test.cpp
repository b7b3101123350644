// TKeyBitSet: membership, bounds, counting and the two ends of the set.

#include "app/shell/piano_key_bit_set.h"

#include <gtest/gtest.h>

#include <vector>

namespace kvt {
namespace {

struct TKeySetCase {
  std::vector<int> set;    // Set in this order
  std::vector<int> clear;  // then Clear
  std::vector<int> members;
  int lowest;
  int highest;
};

class PianoKeyBitSetTest : public ::testing::TestWithParam<TKeySetCase> {};

TEST_P(PianoKeyBitSetTest, HoldsExactlyTheKeysInRange) {
  const TKeySetCase& c = GetParam();
  TKeyBitSet keys;
  for (const int key : c.set) keys.Set(key);
  for (const int key : c.clear) keys.Clear(key);
  std::vector<int> members;
  for (int key = -40; key < 300; ++key)
    if (keys.Test(key)) members.push_back(key);
  EXPECT_EQ(members, c.members);
  EXPECT_EQ(keys.Count(), static_cast<int>(c.members.size()));
  EXPECT_EQ(keys.Any(), !c.members.empty());
  EXPECT_EQ(keys.Lowest(), c.lowest);
  EXPECT_EQ(keys.Highest(), c.highest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PianoKeyBitSetTest,
    ::testing::Values(TKeySetCase{{}, {}, {}, -1, -1},
                      // Word edges: the last bit of one word and the first of the next.
                      TKeySetCase{{31, 32, 63, 64, 95, 96}, {}, {31, 32, 63, 64, 95, 96}, 31, 96},
                      TKeySetCase{{0, 127}, {}, {0, 127}, 0, 127},
                      // Keys outside 0..127 are ignored both ways (no bit of another key changes).
                      TKeySetCase{{-1, 128, 159, 160, 255, -32, 60}, {-1, 128, 188}, {60}, 60, 60},
                      TKeySetCase{{5, 5, 70}, {5}, {70}, 70, 70},
                      TKeySetCase{{40, 41}, {40, 41}, {}, -1, -1}));

TEST(PianoKeyBitSetOps, MergeDifferenceAndClearAll) {
  TKeyBitSet a;
  TKeyBitSet b;
  a.Set(10);
  a.Set(100);
  b.Set(100);
  b.Set(127);
  const TKeyBitSet merged = a | b;
  EXPECT_EQ(merged.Count(), 3);
  EXPECT_TRUE(merged.Test(10) && merged.Test(100) && merged.Test(127));
  const TKeyBitSet differ = a ^ b;
  EXPECT_EQ(differ.Count(), 2);
  EXPECT_TRUE(differ.Test(10) && differ.Test(127));
  EXPECT_FALSE(a == b);
  a.ClearAll();
  EXPECT_FALSE(a.Any());
  EXPECT_EQ(a, TKeyBitSet());
}

}  // namespace
}  // namespace kvt
