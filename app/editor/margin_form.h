#pragma once
// The Margins tab's values: four margins kept in inches and shown in the chosen unit. A field
// is read back only when its shown text changed, so switching the unit back and forth, or
// opening and closing the tab, leaves the margins exactly as they were; centimetres are turned
// into inches by dividing by 2.54, so 2.54 cm is exactly one inch. No Qt.

#include <array>

namespace kvt {

enum TMarginUnit : int { kMarginInches = 0, kMarginCentimetres = 1 };

// Top, inside, outside, bottom: the order of the tab's fields.
inline constexpr int kMarginCount = 4;
// The largest margin, in inches (20 of them, 50.8 cm).
inline constexpr double kMaxMarginInches = 20.0;

// One unit's view of a margin: the value shown, rounded to the fields' two decimals.
double ShowMargin(double inches, int unit);
// The inches a shown value stands for.
double MarginInches(double shown, int unit);
// The largest value a field accepts in the unit.
double MaxShownMargin(int unit);

struct TMarginForm {
  std::array<double, kMarginCount> inches{};
  bool mirror = false;
  int unit = kMarginInches;

  // What field i shows.
  double Shown(int i) const { return ShowMargin(inches[i], unit); }
  // Takes what field i shows now: a value equal to what it was given keeps the exact inches.
  void TakeShown(int i, double shown);
  // Switches the unit (a value out of 0..1 counts as inches); the inches do not change.
  void SetUnit(int newUnit);
  bool operator==(const TMarginForm&) const = default;
};

}  // namespace kvt
