// The lyrics editor's form.

#include "notation/lyrics/staff_lyrics_form.h"

#include <algorithm>
#include <cstdlib>

#include "notation/items/lyric_text.h"
#include "notation/staff/music_staff.h"

namespace kvt {

namespace {

// The space the lines need on the side they are placed on; 0 on the other side.
int LyricSpace(int count, int placement, int offset, int lineHeight, int side) {
  // Nothing is needed without lines or on the other side. Example: 3 lines of height 10 with
  // offset -5 need 25, while an offset of -40 would give -10, which is clamped to 0.
  if (count <= 0 || placement != side) return 0;
  return std::max(0, count * lineHeight + offset);
}

// Units of the line's whole edit text, without its closing line end.
size_t LyricEditUnits(const TLyricText& line) {
  size_t units = 0;
  for (TLyricSyllableIter it(line, 0); it.IsValid(); it.Next()) {
    // Each separator adds the units the edit text gives it: none before the first syllable, 2 for
    // a new line, 4 for a new verse and 1 otherwise. The syllable's length follows.
    switch (it.GetSeparator()) {
      case kLyricFirst: break;
      case kLyricNewLine: units += 2; break;
      case kLyricNewVerse: units += 4; break;
      default: units += 1; break;
    }
    units += it.GetSyllable().size();
  }
  return units;
}

std::u16string WithoutCarriageReturns(std::u16string text) {
  // std::remove shifts the kept characters forward, and erase drops the tail it leaves.
  text.erase(std::remove(text.begin(), text.end(), u'\r'), text.end());
  return text;
}

}  // namespace

TLyricsForm TLyricsForm::From(const TMusicStaff& staff) {
  TLyricsForm form;
  if (const TStaffLyrics* lyrics = staff.GetLyrics()) {
    form.lineCount = lyrics->GetCount();
    form.align = lyrics->GetAlign();
    form.placement = lyrics->GetPlacement();
    form.offset = lyrics->GetOffset();
    form.underscoreAsSpace = lyrics->GetUnderscoreAsSpace();
  }
  // Stored as magnitudes; WriteTo negates upper back into the top boundary.
  form.upper = std::abs(staff.GetBoundaryTop());
  form.lower = std::abs(staff.GetBoundaryBottom());
  return form;
}

int TLyricsForm::MinSize(const TMusicStaff& staff) { return std::max(1, staff.GetLines()); }

void TLyricsForm::AdjustSizes(const TMusicStaff& staff, int lineHeight) {
  const TStaffLyrics* lyrics = staff.GetLyrics();
  const int count = lyrics ? lyrics->GetCount() : 0;
  const int oldPlacement = lyrics ? lyrics->GetPlacement() : kLyricsBottom;
  const int oldOffset = lyrics ? lyrics->GetOffset() : 0;
  const auto adjusted = [&](int boundary, int side) {
    const int before = LyricSpace(count, oldPlacement, oldOffset, lineHeight, side);
    const int now = LyricSpace(lineCount, placement, offset, lineHeight, side);
    const int staffSize = std::abs(boundary);
    // The staff's size moves by the change in lyric space on this side. Example: top boundary -20,
    // no lyrics before and now 2 top lines of height 10 give 20 + (20 - 0) = 40.
    int size = staffSize + (now - before);
    const int floor = staff.GetLines() + 5;
    // Shrinking below the floor keeps the staff's size. Example: 5 staff lines and size 30 that
    // would drop to 5 stay at max(30, 10) = 30.
    if (size < staffSize && size < floor) size = std::max(staffSize, floor);
    return std::clamp(size, MinSize(staff), kMaxSize);
  };
  upper = adjusted(staff.GetBoundaryTop(), kLyricsTop);
  lower = adjusted(staff.GetBoundaryBottom(), kLyricsBottom);
}

int TLyricsForm::TooLongLine() const {
  // Bounded by the array as well, since lineCount is not checked.
  for (int i = 0; i < lineCount && i < TStaffLyrics::MaxStaffLyrics; ++i) {
    const auto& text = typed[size_t(i)];
    if (text && text->size() > size_t(kLyricMaxEditUnits)) return i;
  }
  return -1;
}

void TLyricsForm::WriteTo(TMusicStaff& staff) const {
  const int count = std::clamp(lineCount, 0, int(TStaffLyrics::MaxStaffLyrics));
  if (count == 0) {
    staff.DeleteLyrics();
  } else {
    // Reuses the staff's lyrics or creates them.
    TStaffLyrics& lyrics = staff.GetLyrics() ? *staff.GetLyrics() : staff.MakeLyrics();
    while (lyrics.GetCount() > count) lyrics.RemoveAt(lyrics.GetLastIndex());
    while (lyrics.GetCount() < count) lyrics.Add(std::make_unique<TLyricText>());
    lyrics.SetAlign(align);
    lyrics.SetPlacement(placement);
    lyrics.SetOffset(offset);
    lyrics.SetUnderscoreAsSpace(underscoreAsSpace);
    for (int i = 0; i < count; ++i) {
      // Lines without typed text keep their syllables unparsed.
      if (const auto& text = typed[size_t(i)])
        lyrics.GetLine(i)->ReadFromEdit(*text, underscoreAsSpace);
    }
  }
  // Written even when the lyrics were deleted.
  staff.SetBoundaries(-upper, lower);
}

std::optional<std::u16string> LyricLineEditText(const TMusicStaff& staff, int index) {
  const TStaffLyrics* lyrics = staff.GetLyrics();
  const TLyricText* line = lyrics ? lyrics->GetLine(index) : nullptr;
  if (!line) return std::u16string();
  // Measured from the syllables, so an overlong line never builds its text.
  if (LyricEditUnits(*line) > size_t(kLyricMaxEditUnits)) return std::nullopt;
  std::u16string text = WithoutCarriageReturns(line->WriteToEdit());
  // Only one closing line end is dropped.
  if (!text.empty() && text.back() == u'\n') text.pop_back();
  return text;
}

int LyricLineEditOffset(const TMusicStaff& staff, int index, int syllable) {
  const TStaffLyrics* lyrics = staff.GetLyrics();
  const TLyricText* line = lyrics ? lyrics->GetLine(index) : nullptr;
  if (!line) return 0;
  const std::u16string text = line->WriteToEdit();
  const size_t offset = std::min(size_t(line->GetEditOffset(syllable)), text.size());
  // Carriage returns before the offset are subtracted for the field, whose lines end in LF only.
  // Example: offset 7 with 2 CRs before it gives 5.
  return int(offset - size_t(std::count(text.begin(), text.begin() + long(offset), u'\r')));
}

}  // namespace kvt
