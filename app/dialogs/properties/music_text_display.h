#pragma once
// What a text in the music font looks like in an edit field: each stored character is shown as
// the Bravura character the drawing draws for it (through the music-font profile's glyph
// table), and an edited text is read back so that every character the user left keeps its
// stored code. Characters without a glyph are shown and kept as they are.

#include <string>
#include <string_view>
#include <vector>

namespace kvt {

// The character shown for a stored character.
char16_t MusicDisplayChar(char16_t stored);
std::u16string MusicTextToDisplay(std::u16string_view stored);
// The stored text of an edited display text: the unchanged start and end keep the stored
// characters of `stored`, what was typed or inserted between takes the table's private-range
// code (0xF020..0xF0FF) of its glyph, or stays itself when it shows no glyph.
std::u16string MusicTextFromDisplay(std::u16string_view shown, std::u16string_view stored);
// The stored codes the music font offers (one per glyph shown), ascending.
std::vector<char16_t> MusicFontCodes();

}  // namespace kvt
