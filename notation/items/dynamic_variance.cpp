/*
 * Maps a dynamic variance style to its ramp direction (1 rising, 2 falling, 0 none) and to its
 * display text, taken from a table indexed by style.
 */
#include "notation/items/dynamic_variance.h"

namespace kvt {

namespace {

constexpr std::string_view kDynamicVarianceTexts[kDynamicVarianceStyleCount] = {
    "cresc.", "decresc.", "dim.", "rfz", "sfz"};

}  // namespace

TDynamicVariance::TDynamicVariance(int value) : style(static_cast<uint8_t>(value)) {
  SetWide(false);
}

int TDynamicVariance::GetRampDirection() const {
  switch (style) {
    case kDynVarCrescendo: return 1;
    case kDynVarDecrescendo:
    case kDynVarDiminuendo: return 2;
    default: return 0;
  }
}

std::string_view TDynamicVariance::DisplayText(int value) {
  // Styles outside the table read as "***".
  if (value < 0 || value >= kDynamicVarianceStyleCount) return "***";
  return kDynamicVarianceTexts[value];
}

}  // namespace kvt
