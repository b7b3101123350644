#pragma once
// TSyllableWidths: the widths of lyric syllables as the fonts measured them, so that a layout
// run after every edit asks the window system for each syllable once. The widths hold for one
// measuring set-up (TSyllableMeasuring): the fonts object and what measures for it (its sizing
// context), the lyric font, the text limits and the installed fonts as their catalog counts
// changes. A question
// under another set-up forgets every width first. Bounded: past a few thousand syllables it
// starts afresh.
//
// Contract: the fonts and what measures, named in the set-up, are compared by identity only,
// never followed. One thread at a time.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "draw/device_context.h"

namespace kvt {

class TMusicFonts;

struct TSyllableMeasuring {
  const TMusicFonts* fonts = nullptr;
  const void* measuring = nullptr;  // TMusicFonts::MeasuringSource
  TDcFont lyricFont;
  int maxWidth = 0;
  int maxHeight = 0;
  uint64_t installedFonts = 0;
  bool operator==(const TSyllableMeasuring&) const = default;
};

class TSyllableWidths {
public:
  // The width of `text` under `setUp`: remembered, or measured by `measure` (called as
  // int(std::u16string_view)) and remembered.
  template <class Measure>
  int Width(const TSyllableMeasuring& setUp, std::u16string_view text, Measure&& measure) {
    Prepare(setUp);
    std::u16string key(text);
    if (const auto at = known.find(key); at != known.end()) return at->second;
    const int width = measure(text);
    known.emplace(std::move(key), width);
    return width;
  }

private:
  // Forgets the widths when the set-up changed or too many are kept.
  void Prepare(const TSyllableMeasuring& setUp);

  TSyllableMeasuring current;
  std::unordered_map<std::u16string, int> known;
};

}  // namespace kvt
