// The piano bar's layout: key positions, the parts of a key and the hit test.

#include "app/shell/piano_layout.h"

#include <gtest/gtest.h>

namespace kvt {
namespace {

// Five keys C4..E4 with wide black keys: C#4 at 20..31, D#4 at 42..53.
TPianoStyle FiveKeyPianoStyle() {
  TPianoStyle style{.numKeys = 5,
                    .startKey = 60,
                    .whiteHeight = 50,
                    .blackHeight = 30,
                    .whiteWidth = 20,
                    .blackWidth = 12,
                    .keySpacer = 2,
                    .offsets = {16, 16, 9, 9, 9}};
  ValidatePianoStyle(style);
  return style;
}

TEST(PianoLayoutTest, KeysStandByTheSpacerAndTheOffsets) {
  const TPianoLayout full;
  EXPECT_EQ(full.KeyCount(), 88);
  EXPECT_EQ(full.KeyX(0), 2);                           // A0 at 2 × spacer
  EXPECT_EQ(full.KeyX(1), 11);                          // A#0: A0 + offset 9
  EXPECT_EQ(full.KeyX(2), 17);                          // B0: one white width and a spacer on
  EXPECT_EQ(full.KeyX(full.IndexOf(60)), 2 + 23 * 15);  // 23 white keys before middle C
  EXPECT_EQ(full.KeyX(87), 2 + 51 * 15);                // C8, the 52nd white key
  EXPECT_EQ(full.Width(), 2 + 51 * 15 + 14 + 2);
  EXPECT_EQ(full.Height(), 42);
  EXPECT_EQ(full.IndexOf(20), -1);
  EXPECT_EQ(full.IndexOf(109), -1);

  const TPianoLayout five(FiveKeyPianoStyle());
  EXPECT_EQ(five.Width(), 48 + 20 + 4);
  EXPECT_EQ(five.BlackKey(1), QRect(20, 1, 12, 30));
  // D's upper part lies between the two black keys; its lower part is whole.
  EXPECT_EQ(five.WhiteUpper(2), QRect(32, 1, 10, 30));
  EXPECT_EQ(five.WhiteLower(2), QRect(26, 31, 20, 20));
  EXPECT_EQ(five.WhiteUpper(0), QRect(4, 1, 16, 30));
  EXPECT_EQ(five.WhiteUpper(4), QRect(54, 1, 14, 30));
  EXPECT_EQ(five.KeyBounds(2), QRect(26, 1, 20, 50));
}

struct TPianoHitCase {
  bool five;  // the five-key style, else the built-in one
  QPoint point;
  int index;
};

class PianoHitTest : public ::testing::TestWithParam<TPianoHitCase> {};

TEST_P(PianoHitTest, FindsTheKeyUnderThePoint) {
  const TPianoHitCase& c = GetParam();
  const TPianoLayout layout(c.five ? FiveKeyPianoStyle() : TPianoStyle());
  EXPECT_EQ(layout.HitTest(c.point), c.index) << c.point.x() << "," << c.point.y();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PianoHitTest,
    ::testing::Values(
        // Built-in style: A0 2..15, A#0 11..20, B0 17..30; black keys end above y 27.
        TPianoHitCase{false, {1, 30}, -1}, TPianoHitCase{false, {2, 30}, 0},
        TPianoHitCase{false, {10, 5}, 0}, TPianoHitCase{false, {11, 5}, 1},
        // The upper part of B0 just left of the black key's right edge plays the black key.
        TPianoHitCase{false, {20, 5}, 1}, TPianoHitCase{false, {21, 5}, 2},
        TPianoHitCase{false, {12, 26}, 1}, TPianoHitCase{false, {12, 27}, 0},
        TPianoHitCase{false, {16, 30}, 0}, TPianoHitCase{false, {20, 30}, 2},
        TPianoHitCase{false, {0, 0}, -1}, TPianoHitCase{false, {781, 30}, 87},
        TPianoHitCase{false, {782, 5}, 87}, TPianoHitCase{false, {783, 5}, -1},
        TPianoHitCase{false, {100, 42}, -1}, TPianoHitCase{false, {100, -1}, -1},
        TPianoHitCase{false, {-5, 5}, -1},
        // Five keys: C 4..23, C# 20..31, D 26..45, D# 42..53, E 48..67.
        TPianoHitCase{true, {3, 10}, -1}, TPianoHitCase{true, {4, 10}, 0},
        TPianoHitCase{true, {28, 5}, 1}, TPianoHitCase{true, {32, 5}, 2},
        TPianoHitCase{true, {43, 5}, 3}, TPianoHitCase{true, {47, 5}, 3},
        TPianoHitCase{true, {50, 5}, 3}, TPianoHitCase{true, {54, 5}, 4},
        TPianoHitCase{true, {28, 31}, 2}, TPianoHitCase{true, {43, 31}, 2},
        TPianoHitCase{true, {47, 40}, 2}, TPianoHitCase{true, {48, 40}, 4},
        TPianoHitCase{true, {71, 40}, 4}, TPianoHitCase{true, {72, 40}, -1}));

}  // namespace
}  // namespace kvt
