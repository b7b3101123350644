#include "draw/layout/cached_text_measure.h"

namespace kvt {

namespace {
constexpr size_t kMaxKnownTexts = 8192;

// The font's description and the text's UTF-16 units, as one key.
std::string KeyOf(const TDcFont& font, std::u16string_view text) {
  const int flags = (font.italic ? 1 : 0) | (font.music ? 2 : 0);
  std::string key;
  key.reserve(font.face.size() + 24 + text.size() * sizeof(char16_t));
  key.append(reinterpret_cast<const char*>(&font.pixelSize), sizeof font.pixelSize);
  key.append(reinterpret_cast<const char*>(&font.weight), sizeof font.weight);
  key.append(reinterpret_cast<const char*>(&font.orientation), sizeof font.orientation);
  key.append(reinterpret_cast<const char*>(&flags), sizeof flags);
  key.append(font.face);
  key += '\0';
  key.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
  return key;
}
}  // namespace

void TCachedTextMeasure::Use(TTextMeasure* measure) {
  TTextMeasure* next = measure ? measure : &fixed;
  if (next == inner) return;
  inner = next;
  known.clear();
}

TTextMetrics TCachedTextMeasure::Measure(const TDcFont& font, std::u16string_view text) {
  std::string key = KeyOf(font, text);
  if (const auto at = known.find(key); at != known.end()) return at->second;
  if (known.size() >= kMaxKnownTexts) known.clear();
  const TTextMetrics metrics = inner->Measure(font, text);
  known.emplace(std::move(key), metrics);
  return metrics;
}

}  // namespace kvt
