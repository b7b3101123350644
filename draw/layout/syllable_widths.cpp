/*
 * Keeps remembered syllable widths only while the measuring set-up is unchanged and the store
 * stays under its bound.
 */
#include "draw/layout/syllable_widths.h"

namespace kvt {

namespace {
constexpr size_t kMaxKnownSyllables = 8192;
}  // namespace

void TSyllableWidths::Prepare(const TSyllableMeasuring& setUp) {
  // At 8192 remembered widths everything is cleared, even under the same set-up.
  if (setUp == current && known.size() < kMaxKnownSyllables) return;
  current = setUp;
  known.clear();
}

}  // namespace kvt
