/*
 * Finds the band a staff's lyric lines take in staff steps, moves marks out of it, and shifts the
 * lines clear of their notes. GetLyricBand spans from half a lyric line height above the first
 * line's position to half below the last; ClearOfLyricBand uses that band to place an expression
 * or hairpin either between the staff and the band or beyond it. LyricLinesClearance turns
 * recorded syllable and number boxes, set against a TStaffOutline, into a shift in whole steps.
 * MoveLyricLinesClear applies that shift to each staff of a group and reports whether any changed.
 */
#include "draw/layout/lyric_band.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_drawing.h"
#include "draw/layout/staff_outline.h"
#include "draw/music_fonts.h"
#include "notation/staff/music_staff.h"
#include "notation/staff/staff_lyrics.h"

namespace kvt {

TLyricBand GetLyricBand(TScoreDrawInfo& score, int slot) {
  TLyricBand band;
  const TStaffDrawInfo* layout = score.GetStaffDrawInfo(slot);
  const TStaffLyrics* lyrics =
      layout && layout->GetStaff() ? layout->GetStaff()->GetLyrics() : nullptr;
  if (!lyrics || lyrics->GetCount() <= 0 || score.GetDrawMode() == kDrawModeStaffOnly) return band;
  const float half = static_cast<float>(score.Fonts().GetLyricLineHeight()) / 2;
  band.present = true;
  band.below = lyrics->GetPlacement() != kLyricsTop;
  band.top = GetLyricLinePosition(score, slot, 0) - half;
  band.bottom = GetLyricLinePosition(score, slot, lyrics->GetCount() - 1) + half;
  return band;
}

float ClearOfLyricBand(const TLyricBand& band, float position, float up, float down, int topLine,
                       int bottomLine) {
  if (!band.present) return position;
  // Only a mark beyond the outer staff line on the band's side can move; marks inside the staff or
  // on the other side stay where they are.
  const bool outside = band.below ? position > static_cast<float>(bottomLine)
                                  : position < static_cast<float>(topLine);
  if (!outside || position + down <= band.top || position - up >= band.bottom) return position;
  // Between the staff and the lines only when the mark also clears a head on the outer line.
  if (band.below) {
    // Example, band below with top 10 and bottom 14, mark up 1 and down 1, bottomLine 4: between
    // is 9 and 8 >= 5, so the mark goes to 9. With a band top of 6, between is 5 and 4 < 5, so it
    // goes to 15, beyond the band.
    const float between = band.top - down;
    return between - up >= static_cast<float>(bottomLine + 1) ? between : band.bottom + up;
  }
  const float between = band.bottom + up;
  return between + down <= static_cast<float>(topLine - 1) ? between : band.top - down;
}

int LyricLinesClearance(bool below, std::span<const TDcRect> lyrics, const TStaffOutline& notes,
                        std::span<const TDcRect> numbers, int pad, int step) {
  step = std::max(step, 1);
  // Distances from the middle line, away from the staff: the ink's farthest reach and a
  // syllable's inner edge.
  const auto reachOf = [below](const TDcRect& r) {
    // Both lambdas measure outwards from the middle line: downwards as is for a band below,
    // negated for a band above, in 64 bits so the negation cannot overflow.
    return below ? int64_t{r.bottom} : -int64_t{r.top};
  };
  const auto innerOf = [below](const TDcRect& r) {
    return below ? int64_t{r.top} : -int64_t{r.bottom};
  };
  int64_t most = 0;
  for (const TDcRect& syllable : lyrics) {
    const int reach = notes.ReachBetween(syllable.left - pad, syllable.right + pad, below);
    if (reach == TStaffOutline::kNoReach) continue;
    // The move one syllable needs is the notes' reach under it plus pad, minus its inner edge; a
    // negative need never lowers most below 0.
    most = std::max(most, int64_t{reach} + pad - innerOf(syllable));
  }
  if (!lyrics.empty()) {
    int64_t inner = INT64_MAX;
    int left = INT_MAX, right = INT_MIN;
    for (const TDcRect& syllable : lyrics) {
      inner = std::min(inner, innerOf(syllable));
      left = std::min(left, syllable.left);
      right = std::max(right, syllable.right);
    }
    // A number just before the first syllable or after the last reads as a word too.
    for (const TDcRect& number : numbers)
      if (number.right > left - pad && number.left < right + pad)
        most = std::max(most, reachOf(number) + pad - inner);
  }
  // Ceiling division into whole steps, capped at INT_MAX; for example, most 7 and step 4 give 2.
  return static_cast<int>(std::min<int64_t>((most + step - 1) / step, INT_MAX));
}

bool MoveLyricLinesClear(TScoreDrawInfo& score, int first, int last,
                         std::span<const std::vector<TDcRect>> lyrics, const TStaffOutline& notes,
                         std::span<const TDcRect> numbers) {
  const int step = score.GetStepHeight();
  // A quarter space, as a syllable's box already holds the room of its ascenders.
  const int pad = std::max(1, step / 2);
  bool moved = false;
  for (int slot = first; slot <= last; ++slot) {
    TStaffDrawInfo* layout = score.GetStaffDrawInfo(slot);
    const auto k = static_cast<size_t>(slot - first);
    if (!layout || k >= lyrics.size()) continue;
    const TLyricBand band = GetLyricBand(score, slot);
    int shift = 0;
    if (band.present) {
      // The recorded syllables stand where the current shift put them: measure from its origin.
      const int current = layout->GetLyricShift() * step * (band.below ? 1 : -1);
      std::span<const TDcRect> syllables = lyrics[k];
      std::vector<TDcRect> unshifted;
      if (current != 0) {
        for (const TDcRect& r : syllables)
          unshifted.push_back({r.left, r.top - current, r.right, r.bottom - current});
        syllables = unshifted;
      }
      shift = LyricLinesClearance(band.below, syllables, notes, numbers, pad, step);
    }
    // A staff without a band gets shift 0, so any earlier shift is cleared; only a changed shift
    // is set and counted in moved.
    if (shift == layout->GetLyricShift()) continue;
    layout->SetLyricShift(shift);
    moved = true;
  }
  return moved;
}

}  // namespace kvt
