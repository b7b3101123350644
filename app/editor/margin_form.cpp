/*
 * Converts margins between stored inches and the shown inches or centimetres, rounded to two
 * decimals. A field's value is taken back only when it differs from what was shown.
 */
#include "app/editor/margin_form.h"

#include <algorithm>
#include <cmath>

namespace kvt {

namespace {

constexpr double kCmPerInch = 2.54;

double Rounded(double v) { return std::round(v * 100.0) / 100.0; }

}  // namespace

double ShowMargin(double inches, int unit) {
  return Rounded(unit == kMarginCentimetres ? inches * kCmPerInch : inches);
}

double MarginInches(double shown, int unit) {
  const double inches = unit == kMarginCentimetres ? shown / kCmPerInch : shown;
  return std::clamp(inches, 0.0, kMaxMarginInches);
}

double MaxShownMargin(int unit) {
  return unit == kMarginCentimetres ? kMaxMarginInches * kCmPerInch : kMaxMarginInches;
}

void TMarginForm::TakeShown(int i, double shown) {
  // Comparing the rounded input to the shown value keeps the exact inches: 1 inch shows as 2.54
  // cm, and 2.54 typed back leaves it at exactly 1.
  if (i < 0 || i >= kMarginCount || Rounded(shown) == Shown(i)) return;
  inches[i] = MarginInches(shown, unit);
}

void TMarginForm::SetUnit(int newUnit) {
  unit = newUnit == kMarginCentimetres ? kMarginCentimetres : kMarginInches;
}

}  // namespace kvt
