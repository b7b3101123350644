/*
 * Maps between stored music-text codes and the Bravura glyphs an edit field shows, using
 * MusicTextGlyph. The forward map works per character. The reverse uses a 65536-entry table, built
 * once on first use from the private range and the digits. MusicTextFromDisplay keeps the common
 * prefix and suffix of the old text as stored and reverse-maps only the edited middle, so
 * untouched characters that share a glyph keep their own codes.
 */
#include "app/dialogs/properties/music_text_display.h"

#include <algorithm>
#include <array>

#include "draw/music_font_profile.h"

namespace kvt {

namespace {

constexpr char16_t kPrivateFirst = 0xF020;
constexpr char16_t kPrivateLast = 0xF0FF;

// The glyph's code point as one UTF-16 unit; SMuFL code points lie in the private use area.
char16_t ShownOf(const TMusicGlyph* glyph) {
  // Zero means no shown glyph: the glyph is missing or invisible, or lies beyond the basic plane
  // and would not fit one unit.
  if (!glyph || !glyph->visible() || glyph->codePoint > 0xFFFF) return 0;
  return static_cast<char16_t>(glyph->codePoint);
}

// From a shown character back to the code that draws it: the private-range codes first, then
// the digits (which music text draws as time-signature digits).
struct TReverseTable {
  std::array<char16_t, 0x10000> stored{};
  TReverseTable() {
    for (char16_t c = kPrivateFirst; c <= kPrivateLast; ++c)
      if (char16_t shown = ShownOf(MusicTextGlyph(c)); shown && !stored[shown]) stored[shown] = c;
    for (char16_t c = u'0'; c <= u'9'; ++c)
      if (char16_t shown = ShownOf(MusicTextGlyph(c)); shown && !stored[shown]) stored[shown] = c;
  }
};

const TReverseTable& MusicReverseTable() {
  // A function-local static, built once on the first reverse lookup.
  static const TReverseTable table;
  return table;
}

}  // namespace

char16_t MusicDisplayChar(char16_t stored) {
  const char16_t shown = ShownOf(MusicTextGlyph(stored));
  return shown ? shown : stored;
}

std::u16string MusicTextToDisplay(std::u16string_view stored) {
  std::u16string shown(stored);
  for (char16_t& c : shown) c = MusicDisplayChar(c);
  return shown;
}

std::u16string MusicTextFromDisplay(std::u16string_view shown, std::u16string_view stored) {
  const std::u16string before = MusicTextToDisplay(stored);
  size_t head = 0;
  while (head < shown.size() && head < before.size() && shown[head] == before[head]) ++head;
  size_t tail = 0;
  // The tail is bounded by what is left after head, so prefix and suffix never overlap; before
  // "aa" and shown "aaa" give head 2 and tail 0, and only the added character is mapped back.
  while (tail < shown.size() - head && tail < before.size() - head &&
         shown[shown.size() - 1 - tail] == before[before.size() - 1 - tail])
    ++tail;
  std::u16string result(stored.substr(0, head));
  for (size_t i = head; i < shown.size() - tail; ++i) {
    const char16_t back = MusicReverseTable().stored[shown[i]];
    // A character with no table entry is kept as typed.
    result += back ? back : shown[i];
  }
  result += stored.substr(stored.size() - tail);
  return result;
}

std::vector<char16_t> MusicFontCodes() {
  std::vector<char16_t> codes;
  std::vector<char16_t> seen;
  for (char16_t c = kPrivateFirst; c <= kPrivateLast; ++c) {
    const char16_t shown = ShownOf(MusicTextGlyph(c));
    // Repeated glyphs are skipped, so each glyph is offered once, under its lowest code among the
    // 224 private codes; digits are not offered here.
    if (!shown || std::find(seen.begin(), seen.end(), shown) != seen.end()) continue;
    seen.push_back(shown);
    codes.push_back(c);
  }
  return codes;
}

}  // namespace kvt
