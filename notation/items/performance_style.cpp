/*
 * Performance-style directions such as cantabile, legato and tutti. A fixed table gives each style
 * number its display text, and the style is passed on to the staff context.
 */
#include "notation/items/performance_style.h"

#include "notation/context/staff_context_state.h"

namespace kvt {

namespace {

constexpr std::string_view kPerformanceStyleTexts[kPerformanceStyleCount] = {
    "ad lib.",   "animato",  "cantabile", "con brio", "dolce",       "espress.",
    "grazioso",  "legato",   "maestoso",  "marc.",    "meno mosso",  "poco a poco",
    "più mosso", "semplice", "simile",    "solo",     "sostenuto",   "sotto voce",
    "staccato",  "subito",   "tenuto",    "tutti",    "volta subito"};

}  // namespace

TPerformanceStyle::TPerformanceStyle(int value) : style(static_cast<uint8_t>(value)) {
  SetWide(false);
}

std::string_view TPerformanceStyle::DisplayText(int value) {
  // Numbers outside the table show as ***.
  if (value < 0 || value >= kPerformanceStyleCount) return "***";
  return kPerformanceStyleTexts[value];
}

void TPerformanceStyle::ApplyToContext(TStaffContextState& state) const {
  // The constructor keeps only the low byte of its value, and any stored style past the table
  // reaches the context as kPerfStyleNone.
  state.SetPerfStyle(style < kPerformanceStyleCount ? style : kPerfStyleNone);
}

}  // namespace kvt
