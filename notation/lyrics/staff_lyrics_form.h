#pragma once
// TLyricsForm: what the lyrics editor edits on one staff: the number of lyric lines, their
// settings, the staff's vertical sizes and the text typed on the line pages.
//
// A line page that was never changed leaves its line's syllables exactly as they were: only
// the lines with a typed text are parsed again. A line whose text is longer than the line
// field takes (kLyricMaxEditUnits) cannot be edited as text: LyricLineEditText answers nothing
// for it, and a typed text past that length is refused (TooLongLine), so no line is ever cut.

#include <array>
#include <optional>
#include <string>

#include "notation/staff/staff_lyrics.h"
#include "utils/font_description.h"

namespace kvt {

class TMusicStaff;

struct TLyricsForm {
  int lineCount = 0;  // 0 (no lyrics) to 8
  int align = kLyricsAlignStandard;
  int placement = kLyricsBottom;
  int offset = 0;  // -100..100
  bool underscoreAsSpace = true;
  int upper = 12;  // magnitudes of the staff's boundaries
  int lower = 12;
  // The text of each line page the user changed; nothing for the others.
  std::array<std::optional<std::u16string>, TStaffLyrics::MaxStaffLyrics> typed;
  bool operator==(const TLyricsForm&) const = default;

  // The staff's settings; without lyrics "Standard Rules", underscores as spaces, "Bottom", 0.
  static TLyricsForm From(const TMusicStaff& staff);

  // Upper and Lower for this form's line count, placement and offset: the staff's sizes
  // moved by the change of the space its lyric lines need (lineHeight each, plus the offset)
  // above or below it. A size that falls below both the staff's and its line count + 5 is
  // raised to the larger of those; the result stays within the fields' range.
  void AdjustSizes(const TMusicStaff& staff, int lineHeight);

  // The smallest and largest size the Upper and Lower fields take for the staff.
  static int MinSize(const TMusicStaff& staff);
  static constexpr int kMaxSize = 100;

  // The first line (index) whose typed text is longer than a line field takes; -1 when none.
  int TooLongLine() const;

  // Into the staff: lyrics created, lines removed from the end or added empty up to the
  // count (or the lyrics deleted for 0), the settings, the typed lines parsed again, the
  // boundaries -upper and lower.
  void WriteTo(TMusicStaff& staff) const;
};

// What the lyrics command hands the lyrics editor: the staff (only read), the form to edit,
// the height of one lyric line for the size adjustment, the syllables of the selected notes
// (the first and one past the last) and the score's lyric font.
struct TLyricsRequest {
  const TMusicStaff* staff = nullptr;
  TLyricsForm form;
  int lineHeight = 0;
  int firstSyllable = 0;
  int endSyllable = 0;
  TFontSpec font;
};

// The text a line page shows for line `index` of the staff's lyrics, lines ending in LF;
// empty for a missing line, nothing when the text is longer than the field takes.
std::optional<std::u16string> LyricLineEditText(const TMusicStaff& staff, int index);

// The field offset (LF line ends) of the characters of syllable `syllable` of the line.
int LyricLineEditOffset(const TMusicStaff& staff, int index, int syllable);

}  // namespace kvt
