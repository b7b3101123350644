#include "draw/layout/cached_text_measure.h"

namespace kvt {

namespace {
constexpr size_t kMaxKnownTexts = 8192;

// The font's description and the text's UTF-16 units, as one key (into `key`, whose room is
// kept from one text to the next).
void KeyOf(const TDcFont& font, std::u16string_view text, std::string& key) {
  const int flags = (font.italic ? 1 : 0) | (font.music ? 2 : 0);
  key.clear();
  key.append(reinterpret_cast<const char*>(&font.pixelSize), sizeof font.pixelSize);
  key.append(reinterpret_cast<const char*>(&font.weight), sizeof font.weight);
  key.append(reinterpret_cast<const char*>(&font.orientation), sizeof font.orientation);
  key.append(reinterpret_cast<const char*>(&flags), sizeof flags);
  key.append(font.face);
  key += '\0';
  key.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}
}  // namespace

void TCachedTextMeasure::Use(TTextMeasure* measure) {
  TTextMeasure* next = measure ? measure : &fixed;
  if (next == inner) return;
  inner = next;
  known.clear();
}

TTextMetrics TCachedTextMeasure::Measure(const TDcFont& font, std::u16string_view text) {
  KeyOf(font, text, key);
  if (const auto at = known.find(key); at != known.end()) return at->second;
  if (known.size() >= kMaxKnownTexts) known.clear();
  const TTextMetrics metrics = inner->Measure(font, text);
  known.emplace(key, metrics);
  return metrics;
}

}  // namespace kvt
