// The Margins tab's units: shown values, what typed values store, and unit switches that never
// change the margins.

#include "app/editor/margin_form.h"

#include <gtest/gtest.h>

namespace kvt {
namespace {

TEST(MarginFormTest, ShowsAndStoresInEitherUnit) {
  struct {
    double inches;
    int unit;
    double shown;
  } cases[] = {{1.0, kMarginCentimetres, 2.54},   {0.5, kMarginCentimetres, 1.27},
               {1.0, kMarginInches, 1.0},         {0.333, kMarginInches, 0.33},
               {0.333, kMarginCentimetres, 0.85}, {0.0, kMarginCentimetres, 0.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ShowMargin(c.inches, c.unit), c.shown) << c.inches;
  // Typed centimetres turn into exact inches: 2.54 cm is one inch.
  EXPECT_EQ(MarginInches(2.54, kMarginCentimetres), 1.0);
  EXPECT_EQ(MarginInches(5.08, kMarginCentimetres), 2.0);
  EXPECT_DOUBLE_EQ(MarginInches(1.0, kMarginCentimetres), 1.0 / 2.54);
  EXPECT_EQ(MarginInches(1.25, kMarginInches), 1.25);
  EXPECT_EQ(MarginInches(60, kMarginCentimetres), kMaxMarginInches);
  EXPECT_EQ(MarginInches(-1, kMarginInches), 0.0);
}

TEST(MarginFormTest, SwitchingUnitsBackAndForthKeepsTheMargins) {
  TMarginForm form;
  form.inches = {0.333, 0.75, 1.0 / 3.0, 0.1};
  const auto before = form.inches;
  for (int round = 0; round < 5; ++round) {
    for (int unit : {kMarginCentimetres, kMarginInches}) {
      form.SetUnit(unit);
      // The tab reads every field back on the switch and on OK.
      for (int i = 0; i < kMarginCount; ++i) form.TakeShown(i, form.Shown(i));
    }
  }
  EXPECT_EQ(form.inches, before);
}

TEST(MarginFormTest, TypedValueReplacesTheMargin) {
  TMarginForm form;
  form.inches = {0.5, 0.5, 0.5, 0.5};
  form.SetUnit(kMarginCentimetres);
  form.TakeShown(0, 2.54);
  form.TakeShown(3, 1.27);  // what it shows already
  EXPECT_EQ(form.inches[0], 1.0);
  EXPECT_EQ(form.inches[3], 0.5);
  EXPECT_EQ(form.Shown(0), 2.54);
}

}  // namespace
}  // namespace kvt
