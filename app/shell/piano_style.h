#pragma once
// The piano bar's look: a named style of the piano configuration file "piano.ini" (range of
// keys, key sizes and spacing, the black keys' offsets, the two highlight colours), its
// built-in defaults, the defaults of keys a section leaves out, and the validation that makes
// any style drawable.
//
// A section's integer keys: "NumKeys", "StartingKeyNumber", "WhiteKeyHeight",
// "BlackKeyHeight", "WhiteKeyWidth", "BlackKeyWidth", "KeySpacer", "Offset_C", "Offset_D",
// "Offset_F", "Offset_G", "Offset_A"; colours "PlayColor" and "SelectColor" as six hex digits
// RRGGBB (a leading "#" allowed), read from section "Default" first and then from the chosen
// section, so that the chosen one wins. Nothing read is ever rejected: values out of range are
// moved into range, unreadable colours keep the built-in ones.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvt {

class TIniDocument;
class TIniFileIo;

inline constexpr char kPianoDefaultSection[] = "Default";
// Keys and gaps larger than this would only overflow the layout's arithmetic; no screen
// needs them.
inline constexpr int32_t kPianoMaxKeyPixels = 1000;

// Indexes of the black keys' offsets, in pitch order.
enum TPianoBlackKey : int {
  kPianoOffsetC,
  kPianoOffsetD,
  kPianoOffsetF,
  kPianoOffsetG,
  kPianoOffsetA
};

struct TPianoStyle {
  int32_t numKeys = 88;
  int32_t startKey = 21;  // MIDI key number of the first key
  int32_t whiteHeight = 40;
  int32_t blackHeight = 26;
  int32_t whiteWidth = 14;
  int32_t blackWidth = 10;
  int32_t keySpacer = 1;
  // From the left edge of the white key before each black key.
  std::array<int32_t, 5> offsets{9, 9, 9, 9, 9};
  uint32_t playColor = 0xFF0000;    // 0xRRGGBB: keys lit by playback or held by the user
  uint32_t selectColor = 0x8080FF;  // keys of the notes at the caret
  bool operator==(const TPianoStyle&) const = default;
};

// The black keys' pitch classes are 1, 3, 6, 8 and 10 (MIDI key mod 12).
bool IsBlackPianoKey(int midiKey);

// Moves every value into range, in this order: first key 0..63 (a black one moves one key
// down); number of keys 1..128 - first key (one less when the last key would be black); black
// height at least 4, white height at least black height + 2; black width at least 3, white
// width at least black width; spacer 1..black width / 3; each offset at least white width -
// black width + 1, and D, G, A at least the offset before them (C, F, G) + black width -
// white width, so that neighbouring black keys never overlap. Sizes are also held to
// kPianoMaxKeyPixels and offsets to the white width.
void ValidatePianoStyle(TPianoStyle& style);

// "RRGGBB" or "#RRGGBB" (either case) as 0xRRGGBB; nullopt for any other text.
std::optional<uint32_t> ParsePianoColor(std::string_view text);

// The style of the section, validated: a missing key takes the default derived from the keys
// before it (black height white height × 26 / 40, white width white height × 14 / 40, black
// width white width × 10 / 14, spacer white width / 50 + 1, offsets white width - black width
// / 2, all rounded half away from zero).
TPianoStyle ReadPianoStyle(const TIniDocument& ini, std::string_view section);

// The style of the section of the file at path; the built-in style when the file is missing or
// cannot be read.
TPianoStyle LoadPianoStyle(const std::string& path, std::string_view section, TIniFileIo& io);

}  // namespace kvt
