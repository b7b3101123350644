/*
 * Reads a piano style from a parsed INI document. Each integer key falls back to a default
 * computed from the values read before it, and ValidatePianoStyle then forces every value into a
 * drawable range. LoadPianoStyle first reads the file and returns the built-in style on any read
 * failure.
 */
#include "app/shell/piano_style.h"

#include <algorithm>
#include <cstdint>

#include "draw/mul_div.h"
#include "utils/ini_document.h"
#include "utils/ini_file_io.h"
#include "utils/profile_text.h"

namespace kvt {

namespace {

constexpr const char* kPianoOffsetKeys[5] = {"Offset_C", "Offset_D", "Offset_F", "Offset_G",
                                             "Offset_A"};

// Strips the quotes from the key's value and parses it as an integer. Returns def when the key is
// absent, and def is also handed to the parser as its own fallback.
int32_t PianoIniInt(const TIniDocument& ini, std::string_view section, const char* key,
                    int32_t def) {
  const auto value = ini.Find(section, key);
  return value ? ParseProfileIntPrefix(StripProfileQuotes(*value), def) : def;
}

void ReadPianoColor(const TIniDocument& ini, std::string_view section, const char* key,
                    uint32_t& color) {
  // An unparsable colour leaves color unchanged, so an earlier section's colour or the built-in
  // one stays.
  if (const auto value = ini.Find(section, key))
    if (const auto parsed = ParsePianoColor(StripProfileQuotes(*value))) color = *parsed;
}

int PianoHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool IsBlackPianoKey(int midiKey) {
  // The double modulo keeps negative keys in 0..11: -1 gives 11, a white B.
  switch (((midiKey % 12) + 12) % 12) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10: return true;
    default: return false;
  }
}

void ValidatePianoStyle(TPianoStyle& s) {
  for (int32_t* size : {&s.whiteHeight, &s.blackHeight, &s.whiteWidth, &s.blackWidth})
    *size = std::min(*size, kPianoMaxKeyPixels);
  s.startKey = std::clamp(s.startKey, 0, 63);
  // Example: a start key of 22 has pitch class 10, which is black, so it becomes 21.
  if (IsBlackPianoKey(s.startKey)) --s.startKey;
  s.numKeys = std::clamp(s.numKeys, 1, 128 - s.startKey);
  // With start key 21, 86 keys end on key 106, which is black, so 85 keys remain. 88 keys end on
  // 108, which is white, so they stay.
  if (IsBlackPianoKey(s.startKey + s.numKeys - 1)) --s.numKeys;
  s.blackHeight = std::max(s.blackHeight, 4);
  s.whiteHeight = std::max(s.whiteHeight, s.blackHeight + 2);
  s.blackWidth = std::max(s.blackWidth, 3);
  s.whiteWidth = std::max(s.whiteWidth, s.blackWidth);
  // Black width is at least 3 by this point, so the upper bound is at least 1 and the clamp's
  // range is never empty. With black width 10 the spacer is held to 1..3.
  s.keySpacer = std::clamp(s.keySpacer, 1, s.blackWidth / 3);
  const int32_t least = s.whiteWidth - s.blackWidth + 1;
  // With white width 14 and black width 10, every offset is held to 5..14.
  for (int32_t& offset : s.offsets) offset = std::clamp(offset, least, s.whiteWidth);
  // A black key after another in the same group starts no earlier than the first one ends.
  const int32_t shift = s.blackWidth - s.whiteWidth;
  for (int k : {kPianoOffsetD, kPianoOffsetG, kPianoOffsetA})
    s.offsets[k] = std::max(s.offsets[k], s.offsets[k - 1] + shift);
}

std::optional<uint32_t> ParsePianoColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6) return std::nullopt;
  uint32_t color = 0;
  for (const char c : text) {
    const int digit = PianoHexDigit(c);
    if (digit < 0) return std::nullopt;
    color = color << 4 | static_cast<uint32_t>(digit);
  }
  return color;
}

TPianoStyle ReadPianoStyle(const TIniDocument& ini, std::string_view section) {
  TPianoStyle s;
  s.numKeys = PianoIniInt(ini, section, "NumKeys", 88);
  s.startKey = PianoIniInt(ini, section, "StartingKeyNumber", 21);
  s.whiteHeight = PianoIniInt(ini, section, "WhiteKeyHeight", 40);
  // With no keys in the section, white height 40 gives black height 26, white width 14 and black
  // width 10. The spacer is 14 / 50, rounded to 0, plus 1. These equal the built-in style.
  s.blackHeight = PianoIniInt(ini, section, "BlackKeyHeight", MulDiv(s.whiteHeight, 26, 40));
  s.whiteWidth = PianoIniInt(ini, section, "WhiteKeyWidth", MulDiv(s.whiteHeight, 14, 40));
  s.blackWidth = PianoIniInt(ini, section, "BlackKeyWidth", MulDiv(s.whiteWidth, 10, 14));
  s.keySpacer = PianoIniInt(ini, section, "KeySpacer", MulDiv(s.whiteWidth, 1, 50) + 1);
  // Widths straight from the file may be anything: subtract without overflow.
  const auto offset = static_cast<int32_t>(std::clamp<int64_t>(
      int64_t{s.whiteWidth} - MulDiv(s.blackWidth, 1, 2), INT32_MIN, INT32_MAX));
  // With those defaults each offset defaults to 14 - 5 = 9.
  for (int k = 0; k < 5; ++k) s.offsets[k] = PianoIniInt(ini, section, kPianoOffsetKeys[k], offset);
  for (std::string_view from : {std::string_view(kPianoDefaultSection), section}) {
    ReadPianoColor(ini, from, "PlayColor", s.playColor);
    ReadPianoColor(ini, from, "SelectColor", s.selectColor);
  }
  ValidatePianoStyle(s);
  return s;
}

TPianoStyle LoadPianoStyle(const std::string& path, std::string_view section, TIniFileIo& io) {
  std::string text;
  if (io.Read(path, kIniMaxFileBytes, text) != TIniReadResult::kRead) return TPianoStyle();
  return ReadPianoStyle(TIniDocument::Parse(text), section);
}

}  // namespace kvt
