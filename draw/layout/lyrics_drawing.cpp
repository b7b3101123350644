// The lyric lines of a staff: each syllable under its note by the staff's alignment rule, and
// the hyphens that join the syllables of a word.
#include <algorithm>
#include <cstdint>

#include "draw/layout/layout_metrics.h"
#include "draw/layout/score_draw_info.h"
#include "draw/layout/staff_drawing.h"
#include "draw/music_fonts.h"
#include "notation/items/item_cast.h"
#include "notation/items/lyric_text.h"
#include "notation/items/song_note.h"
#include "notation/staff/music_staff.h"
#include "notation/staff/staff_lyrics.h"

namespace kvt {

namespace {

struct TPlacedSyllable {
  int x = 0;  // left end
  int width = 0;
};

// x of a syllable's left end at a note position: at the note, or centred under its head.
int SyllableLeft(TScoreDrawInfo& score, const TStaffDrawInfo& layout, const TStaffLyrics& lyrics,
                 const TStaffDrawPos& pos, int x, int width) {
  if (lyrics.GetAlign() != kLyricsAlignStandard) return x;
  x += layout.GetLeadWidth(pos);
  const auto* note = ItemAs<TSongNote>(layout.GetStaff()->GetItem(pos.GetItemIndex()));
  const bool joins = note && (note->GetFlags() & (kMaskSlur | kMaskTieOut)) != 0;
  if (joins) return x;
  return x + score.Metrics().UnitWidth() / 2 - width / 2;
}

}  // namespace

float GetLyricLinePosition(TScoreDrawInfo& score, int slot, int line) {
  const TStaffDrawInfo* layout = score.GetStaffDrawInfo(slot);
  const TStaffLyrics* lyrics =
      layout && layout->GetStaff() ? layout->GetStaff()->GetLyrics() : nullptr;
  if (!lyrics) return 0;
  const float h = static_cast<float>(score.Fonts().GetLyricLineHeight());
  const TStackedStaff& stack = score.GetStack(slot);
  // In floats: an offset set by a caller other than the readers need not be in range.
  const auto offset = static_cast<float>(lyrics->GetOffset());
  // The layout moves the lines away from the staff as far as its notes ask.
  const auto shift = static_cast<float>(layout->GetLyricShift());
  if (lyrics->GetPlacement() == kLyricsTop)
    return offset - static_cast<float>(stack.upper) - shift + h / 2 + static_cast<float>(line) * h;
  return static_cast<float>(stack.lower) - offset + shift -
         h * static_cast<float>(lyrics->GetCount()) + h / 2 + static_cast<float>(line) * h;
}

void DrawSyllable(TScoreDrawInfo& score, int slot, int n, int line, int x) {
  TStaffDrawInfo* layout = score.GetStaffDrawInfo(slot);
  const TStaffLyrics* lyrics =
      layout && layout->GetStaff() ? layout->GetStaff()->GetLyrics() : nullptr;
  const TStaffDrawPos* pos = layout ? layout->PositionAt(n) : nullptr;
  if (!lyrics || !pos || line < 0 || line >= lyrics->GetCount()) return;
  const bool noteKind = pos->GetKind() == kDrawNote || pos->GetKind() == kDrawGraceNote;
  const TLyricText* text = lyrics->GetLine(line);
  if (!noteKind || pos->GetCounter() <= 0 || !text || text->IsEmpty()) return;
  TLyricSyllableIter iter;
  iter.Start(*text, pos->GetCounter() - 1);
  if (!iter.IsValid() || iter.GetIndex() != pos->GetCounter() - 1) return;
  TMusicFonts& fonts = score.Fonts();
  const std::u16string_view syllable = iter.GetSyllable();
  const int width = fonts.GetLyricTextWidthW(syllable);
  fonts.DrawLyricTextW(SyllableLeft(score, *layout, *lyrics, *pos, x, width),
                       GetLyricLinePosition(score, slot, line), syllable);
}

void DrawLyrics(TScoreDrawInfo& score, int slot, const TDrawSpan& span, int leftX) {
  TStaffDrawInfo* layout = score.GetStaffDrawInfo(slot);
  const TStaffLyrics* lyrics =
      layout && layout->GetStaff() ? layout->GetStaff()->GetLyrics() : nullptr;
  if (!lyrics) return;
  TMusicFonts& fonts = score.Fonts();
  // Each text is measured once, for its width and its drawing.
  const TMusicFonts::TFittedText hyphen = fonts.FitTextW(kLyricFontSlot, u"-");
  const int hyphenWidth = hyphen.metrics.width;
  for (int line = lyrics->GetCount() - 1; line >= 0; --line) {
    const TLyricText* text = lyrics->GetLine(line);
    if (!text || text->IsEmpty()) continue;
    const float position = GetLyricLinePosition(score, slot, line);
    TLyricSyllableIter iter = layout->LyricCursor(line, *text);
    bool havePrevious = false;
    TPlacedSyllable previous;
    int lastIndex = -1;
    int64_t x = leftX;
    for (int n = 0; n < layout->GetDrawPosCount(); ++n) {
      const TStaffDrawPos& pos = *layout->PositionAt(n);
      const int64_t here = x;
      x += pos.GetWidth();
      const int counter =
          pos.GetKind() == kDrawNote || pos.GetKind() == kDrawGraceNote ? pos.GetCounter() : 0;
      // Hidden notes keep their syllables (a lyric staff's notes are all hidden).
      if (counter <= 0) {
        if (here > span.right) break;
        continue;
      }
      // Syllables follow each other along the system: step from the last one (the first from
      // where the layout's build left its cursor) rather than walking from the line's start,
      // which grew with the position in the score.
      if (iter.IsValid())
        iter.SeekTo(counter - 1);
      else
        iter.Start(*text, counter - 1);
      if (!iter.IsValid() || iter.GetIndex() != counter - 1) break;
      const std::u16string_view syllable = iter.GetSyllable();
      const TMusicFonts::TFittedText fitted = fonts.FitTextW(kLyricFontSlot, syllable);
      const int width = fitted.metrics.width;
      const int left = SyllableLeft(score, *layout, *lyrics, pos, static_cast<int>(here), width);
      fonts.DrawFittedTextW(0, left, position, syllable, fitted);
      if (iter.GetSeparator() == kLyricHyphen && havePrevious) {
        const int gapLeft = previous.x + previous.width;
        fonts.DrawFittedTextW(0, gapLeft + (left - gapLeft) / 2 - hyphenWidth / 2, position, u"-",
                              hyphen);
      }
      havePrevious = true;
      previous = {left, width};
      lastIndex = counter - 1;
      if (here > span.right) break;
    }
    // A word that goes on in the next system ends this one with a hyphen.
    if (havePrevious && !score.ShowsHiddenItems()) {
      iter.SeekTo(lastIndex + 1);
      if (iter.IsValid() && iter.GetIndex() == lastIndex + 1 && iter.GetSeparator() == kLyricHyphen)
        fonts.DrawFittedTextW(0, previous.x + previous.width + hyphenWidth, position, u"-", hyphen);
    }
  }
}

}  // namespace kvt
