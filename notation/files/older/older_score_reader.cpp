/*
 * Reads the older binary layout of a score body: the score's properties, then each staff with its
 * properties, lyrics and items, and then restores staff visibility and converts legacy staff
 * styles. ReadOlderScore drives the read and points header.score at the new score while it runs.
 * Every step branches on header.formatVersion, and a field that a version lacks is either skipped
 * or derived from another field. Out-of-range values pass through CheckedValue, ClampedValue or
 * NoteLayoutFault, which all take the header. ReadOlderScore then turns any stream error or
 * counted data fault into kCorrupt before FinishLoadedScore runs.
 */
#include "notation/files/older/older_score_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "notation/files/older/older_item_reader.h"
#include "notation/files/older/older_layout_io.h"
#include "notation/files/score_load_finish.h"
#include "notation/files/text/score_text_legacy_styles.h"
#include "notation/items/item_cast.h"
#include "notation/items/lyric_text.h"
#include "notation/items/notated_item.h"
#include "notation/items/patch_data.h"
#include "notation/items/song_note.h"
#include "notation/services/services.h"
#include "notation/staff/music_fonts_data.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "notation/staff/staff_lyrics.h"
#include "utils/flat_ram_stream.h"
#include "utils/log_font.h"
#include "utils/memory_block.h"
#include "utils/stream.h"
#include "utils/sys_status_bar.h"
#include "utils/text_encoding.h"

namespace kvt {
namespace {

// Margins beyond 200 cm are no page margins.
constexpr double kMaxMarginInches = 200.0 / 2.54;
// These are the bounds and fallback that ReadStaffProperties passes to CheckedValue for the staff
// line count, which is only present from version 16 on.
constexpr int kMaxStaffLines = 32;
constexpr int kDefaultStaffLines = 5;
// A staff boundary outside -100..100 is noted through NoteLayoutFault, but the value read is still
// set on the staff.
constexpr int kBoundaryLimit = 100;
// Older staff style indexes are bounded to 0..3 and fall back to 0.
constexpr int kLegacyStaffStyleCount = 4;

// Returns GetByte's result as an int, so callers can mask and compare it as a number.
int Byte(TKRVStream& s) { return s.GetByte(); }

// A face name field: UTF-8 from version 33 on, before in the ANSI code page.
std::string ReadFaceName(TKRVStream& s, const TScoreFileHeader& header) {
  // The field has a fixed width of kLogFontFaceSize bytes, so the stream position after it does
  // not depend on the name's length.
  char face[kLogFontFaceSize];
  s.ReadString(face, sizeof face);
  std::string_view bytes(face);
  const bool utf8 = header.formatVersion >= kFirstUtf8TextVersion;
  // A name cut by its field loses the broken end; other invalid bytes become U+FFFD.
  if (utf8) bytes = bytes.substr(0, Utf8CompleteLength(bytes));
  // The bytes are decoded from UTF-8 for version 33 and later, and from the header's code page
  // before that, then stored as UTF-8.
  return Utf16ToUtf8(MultiByteToUtf16(utf8 ? kCodePageUtf8 : header.codePage, bytes));
}

// The music fonts of old versions go by the name of the current one.
bool IsOldMusicFace(const std::string& face, int version) {
  // Only these exact pairs are renamed: KVT2STD in versions 17 and 18, and KVTV15 in version 16 or
  // earlier. The same name in any other version is kept.
  return (face == "KVT2STD" && (version == 17 || version == 18)) ||
         (face == "KVTV15" && version <= 16);
}

// A font size field: whole points before version 36, hundredths of a point after.
float ReadFontSize(TKRVStream& s, int version) {
  // For example, from kOlderLayoutCopyVersion on, a stored 1150 reads as 11.5 points. The cast to
  // int32_t makes the value signed, so negative sizes reach the callers' checks.
  if (version < kOlderLayoutCopyVersion) return static_cast<float>(s.ReadShort());
  return static_cast<float>(static_cast<int32_t>(s.ReadLong())) / 100.0f;
}

void ReadFonts(TMusicScore& score, TScoreFileHeader& header, TKRVStream& s) {
  const int v = header.formatVersion;
  TMusicFontsData& fonts = score.GetFonts();
  // Versions before 7 store a single size for all text fonts, scaled by 8/5: a stored 10 gives
  // 16.0. A size of zero or less is noted as a fault and leaves the fonts as they were.
  if (v < 7) {
    const int size = s.ReadShort();
    if (size <= 0) {
      NoteLayoutFault(header);
      return;
    }
    for (int i = 0; i < kScoreTextFontCount; ++i) fonts.GetTextFont(i)->SetSize(size * 8.0f / 5.0f);
    return;
  }
  // From version 24 on, the music font's face name comes before the staff size.
  if (v > 23) {
    std::string face = ReadFaceName(s, header);
    if (IsOldMusicFace(face, v)) face = kDefaultMusicFontName;
    fonts.SetMusicFontFace(face.c_str());
  }
  const float staffSize = ReadFontSize(s, v);
  // A staff size that is zero or less, NaN or infinite keeps the current base size.
  if (staffSize > 0 && std::isfinite(staffSize))
    fonts.SetBaseSize(staffSize);
  else
    NoteLayoutFault(header);
  // Versions before 15 store ten text fonts; any fonts past those keep their defaults.
  const int count = v < 15 ? 10 : kScoreTextFontCount;
  for (int i = 0; i < count; ++i) {
    std::string face = ReadFaceName(s, header);
    int style = Byte(s);
    const float size = ReadFontSize(s, v);
    int charSet = Byte(s);
    // Style bits other than bold and italic are noted as a fault and masked off, and the font is
    // still set.
    if (style & ~(TFontSpec::kBold | TFontSpec::kItalic)) {
      NoteLayoutFault(header);
      style &= TFontSpec::kBold | TFontSpec::kItalic;
    }
    // An old music face is replaced together with its character set.
    if (IsOldMusicFace(face, v)) {
      face = kDefaultMusicFontName;
      charSet = 2;
    }
    TFontSpec* font = fonts.GetTextFont(i);
    // Starting from the font's current size lets a bad size keep it, while the face, style and
    // character set read are still applied.
    float kept = font->Size();
    if (size > 0 && std::isfinite(size))
      kept = size;
    else
      NoteLayoutFault(header);
    font->Set(face.c_str(), style, kept, charSet);
  }
}

// "%f %f %f %f": top, left, right, bottom in inches. Any value that does not parse or is no
// margin keeps the margins as they were.
void ReadMargins(TMusicScore& score, TScoreFileHeader& header, TKRVStream& s) {
  char text[160];
  s.ReadString(text, sizeof text);
  float values[4];
  const char* p = text;
  const char* end = text + std::strlen(text);
  // Each value skips spaces, tabs and one leading '+', since std::from_chars rejects a '+' sign.
  // For example, "0.5 0.75 +0.75 1" gives top 0.5, left 0.75, right 0.75 and bottom 1. A value
  // that is negative, at least about 78.74 inches, or not finite abandons all four.
  for (float& value : values) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    if (p < end && *p == '+') ++p;
    auto result = std::from_chars(p, end, value);
    if (result.ec != std::errc() || !std::isfinite(value) || value < 0 || value >= kMaxMarginInches) {
      NoteLayoutFault(header);
      return;
    }
    p = result.ptr;
  }
  // The margins are written only after all four values parse, and fields other than these four
  // keep their values.
  TPageMargins margins = score.GetMargins();
  margins.top = values[0];
  margins.left = values[1];
  margins.right = values[2];
  margins.bottom = values[3];
  score.SetMargins(margins);
}

void ReadLyricLine(TKRVStream& s, TLyricText& line, bool underscoreAsSpace, int codePage) {
  const int length = s.ReadShort();
  // The syllable count is read only to move past it.
  s.ReadShort();  // the syllable count: the text itself says how many
  // The spare byte keeps data() valid even for an empty line.
  std::vector<char> bytes(static_cast<size_t>(length) + 1);
  // A short read flags the stream error, and ReadStaffLyrics then discards every line it
  // collected.
  if (length > 0 && s.Read(bytes.data(), length) != length) {
    s.SetError();
    return;
  }
  // Wrapping the bytes in a memory stream limits ReadFromStream to exactly this line's length.
  TKRVFlatRamStream text(bytes.data(), length, length);
  line.ReadFromStream(text, underscoreAsSpace, codePage);
}

// Version 21 and below: a principal note right after a slurred grace note takes no lyric of
// its own unless told so.
void ApplyGraceSlurLyrics(TMusicStaff& staff) {
  // prev follows the previous song note, whatever other items lie between the two.
  const TSongNote* prev = nullptr;
  for (int i = 1; i < staff.GetLastIndex(); ++i) {
    TNotatedItem* item = staff.GetItem(i);
    if (!item->IsSongNoteClass()) continue;
    auto* note = ItemAs<TSongNote>(item);
    // Only a note whose lyric is still kLyricDefault changes, so a lyric setting made explicitly
    // stays.
    if (prev && prev->IsGrace() && prev->IsSlurOut() && note->IsMusicNoteClass() &&
        !note->IsGrace() && note->GetLyric() == kLyricDefault)
      note->SetLyric(kLyricNever);
    prev = note;
  }
}

// Version 18 and below: instrument changes carry no flag byte; the staff's says whether the
// bank is set.
void ApplyStaffInstrumentFlags(TMusicStaff& staff, int flags) {
  // When bit 1 of the staff's flags is set, the banks stay as read; otherwise the bank of every
  // instrument change on the staff is cleared.
  if (flags & 1) return;
  for (int i = 1; i < staff.GetLastIndex(); ++i) {
    TNotatedItem* item = staff.GetItem(i);
    if (item->GetType() == kItemPatch) ItemAs<TPatchData>(item)->GetInstrument().ClearBank();
  }
}

}  // namespace

void ReadScoreProperties(TMusicScore& score, TScoreFileHeader& header, TKRVStream& s) {
  const int v = header.formatVersion;
  // Each song text is decoded with the code page for its layout role; the lyricist field is
  // present only from version 17 on.
  const int title = LayoutCodePage(header, kRolePageTitleText);
  const int page = LayoutCodePage(header, kRolePageText);
  const int small = LayoutCodePage(header, kRolePageSmallText);
  score.SetSongInfoText(kSongTitle, ReadLayoutText(s, title, kSongTitleUnits - 1));
  score.SetSongInfoText(kSongAuthor, ReadLayoutText(s, page, kSongAuthorUnits - 1));
  if (v > 16) score.SetSongInfoText(kSongLyricist, ReadLayoutText(s, page, kSongLyricistUnits - 1));
  score.SetSongInfoText(kSongCopyright1, ReadLayoutText(s, small, kSongCopyrightUnits - 1));
  score.SetSongInfoText(kSongCopyright2, ReadLayoutText(s, small, kSongCopyrightUnits - 1));
  score.SetSongInfoText(kSongComments, ReadLayoutText(s, title, kSongCommentsUnits - 1));

  // From version 6 on, an 'N' as the first letter turns off extending the last system and an 'N'
  // as the second turns off duration padding, so "YN" keeps extension on and padding off. The
  // letters[0] check keeps a one-letter or empty field from reading its second byte.
  char letters[16];
  s.ReadString(letters, sizeof letters);
  score.SetExtendLastSystem(!(v > 5 && letters[0] == 'N'));
  score.SetDurationPadding(!(v > 5 && letters[0] != 0 && letters[1] == 'N'));
  // This field is read only so that the stream stays in step.
  char reserved[16];
  s.ReadString(reserved, sizeof reserved);

  if (v > 3) {
    score.SetBarNumbers(CheckedValue(header, s.ReadShort(), 0, 3, 0));
    // The starting bar is read as a signed 16-bit value with no bounds.
    score.SetStartingBar(ReadSigned16(s));
  }
  if (v > 5) {
    ReadMargins(score, header, s);
    TPageMargins margins = score.GetMargins();
    // The mirror flag is read even when ReadMargins rejected the margins, because ReadMargins has
    // already consumed the whole text field.
    margins.mirror = (Byte(s) & 1) != 0;
    score.SetMargins(margins);
    int zoom = s.ReadShort();
    // Before version 15, a zoom above 5 moves down by one: a stored 7 becomes 6.
    if (v < 15 && zoom > 5) --zoom;
    score.SetZoom(zoom);
  }
  if (v > 7) {
    TKVBoolArray visible(TMusicScore::MaxScoreStaffs);
    // The per-staff visibility bits are applied only when the whole array reads successfully.
    if (visible.ReadFrom(s))
      for (int i = 0; i < TMusicScore::MaxScoreStaffs; ++i) score.SetStaffIncluded(i, visible.Get(i));
    score.SetAllowLayering((Byte(s) & 1) != 0);
  }
  if (v > 5) {
    ReadFonts(score, header, s);
    score.SetTitlePage((Byte(s) & 1) != 0);
    score.SetStaffLabels(CheckedValue(header, Byte(s), 0, 3, 0));
    score.SetPageNumbers(s.ReadShort());
  }
  if (v > 22) score.SetJustifyVertically((Byte(s) & 1) != 0);
  if (v > 30) score.SetPrintSystemSepMark((Byte(s) & 1) != 0);
  if (v > 25) {
    // The active staff must lie in -1..MaxScoreStaffs-1 and falls back to -1. The caret and
    // selection are read as signed 32-bit values.
    const int active = CheckedValue(header, ReadSigned16(s), -1, TMusicScore::MaxScoreStaffs - 1, -1);
    const int caret = static_cast<int32_t>(s.ReadLong());
    const int select = static_cast<int32_t>(s.ReadLong());
    const int caretPos = ReadSigned16(s);
    score.SetEditorState(active, caret, select, caretPos);
  }
}

void ReadStaffProperties(TMusicStaff& staff, TScoreFileHeader& header, TKRVStream& s,
                         TOlderStaffExtras* extras) {
  const int v = header.formatVersion;
  const int bold = LayoutCodePage(header, kRoleStaffBold);
  TOlderStaffExtras local;
  // Callers may pass null extras, in which case the local record receives the values. Both are
  // reset first.
  TOlderStaffExtras& out = extras ? *extras : local;
  out = TOlderStaffExtras();

  const std::u16string name = ReadLayoutText(s, bold, kStaffNameUnits - 1);
  staff.SetName(name);
  // Before version 19 there is no label field, so the label copies the name.
  staff.SetLabel(v > 18 ? ReadLayoutText(s, bold, kStaffLabelUnits - 1) : name);
  if (v > 28) staff.SetLabelAbbr(ReadLayoutText(s, bold, kStaffLabelAbbrUnits - 1));
  TInstrumentDef instrument;
  if (v > 18) instrument.SetName(ReadLayoutText(s, bold, kInstrumentNameUnits - 1));
  staff.SetGroup(ReadLayoutText(s, bold, kStaffGroupUnits - 1));
  staff.SetEndingBar(v > 8 ? CheckedValue(header, Byte(s), 0, 4, 0) : 0);
  staff.SetMuted(s.ReadShort() != 0);
  staff.SetChannel(CheckedValue(header, s.ReadShort(), 0, 15, 0));
  staff.SetDevice(CheckedValue(header, s.ReadShort(), 0, 15, 0));

  // The patch is bounded to -1..127 and the bank to -1..16383 (two 7-bit halves), each falling
  // back to -1. The bank is set on the instrument only later, once the flags are known.
  const int patch = CheckedValue(header, ReadSigned16(s), -1, 127, -1);
  const int bank = CheckedValue(header, ReadSigned16(s), -1, 16383, -1);
  instrument.SetTransposition(ClampedValue(header, ReadSigned16(s), -128, 127));
  instrument.SetPatch(patch);
  if (v > 18)
    for (int level = 0; level < kDynamicLevels; ++level)
      instrument.SetDynamicVelocity(level, ClampedValue(header, Byte(s), 0, 127));
  // A stored 255 becomes -1; any other value outside 0..24 falls back to -1.
  if (v > 34) {
    const int range = Byte(s);
    instrument.SetBendRange(range == 255 ? -1 : CheckedValue(header, range, 0, 24, -1));
  }

  // From version 28 on, a bit field holds the connections to the next staff. Before that, a legacy
  // style index is stored, which ReadScoreBody converts once all staves are read.
  if (v > 27) {
    const int connections = s.ReadShort();
    staff.SetBracketWithNext((connections & 1) != 0);
    staff.SetBraceWithNext((connections & 2) != 0);
    staff.SetConnectBarsWithNext((connections & 4) != 0);
  } else {
    out.legacyStyle = CheckedValue(header, s.ReadShort(), 0, kLegacyStaffStyleCount - 1, 0);
  }
  int top = ReadSigned16(s);
  int bottom = ReadSigned16(s);
  if (top < -kBoundaryLimit || top > kBoundaryLimit || bottom < -kBoundaryLimit ||
      bottom > kBoundaryLimit)
    NoteLayoutFault(header);
  int lines = kDefaultStaffLines;
  // Before version 16 there is no line count, and the staff gets kDefaultStaffLines.
  if (v > 15) lines = CheckedValue(header, Byte(s), 0, kMaxStaffLines, kDefaultStaffLines);
  staff.SetLines(lines);
  staff.SetBoundaries(top, bottom);
  if (v > 7) {
    const int layering = s.ReadShort();
    staff.SetLayerWithNext((layering & 1) != 0);
    staff.SetMultiPartDotPlacement((layering & 2) != 0);
  }
  // Only the low byte is kept. Its bit 1 decides here whether the bank applies and, for versions
  // below 19, whether ReadStaff clears the banks of instrument changes.
  out.instrumentFlags = s.ReadShort() & 0xFF;
  if ((out.instrumentFlags & 1) && bank >= 0)
    instrument.SetBank(bank >> 7, bank & 127);
  staff.SetInstrument(instrument);
  // The volume and stereo pan are clamped to -1..127.
  staff.SetVolume(ClampedValue(header, ReadSigned16(s), -1, 127));
  staff.SetStereoPan(ClampedValue(header, ReadSigned16(s), -1, 127));
  if (v > 9) staff.SetColor(CheckedValue(header, Byte(s), 0, 7, 0));
}

void ReadStaffLyrics(TMusicStaff& staff, TScoreFileHeader& header, TKRVStream& s) {
  const int v = header.formatVersion;
  const int count = s.ReadShort();
  // A count above MaxStaffLyrics fails the stream and leaves the staff's lyrics as they were.
  if (count > TStaffLyrics::MaxStaffLyrics) {
    s.SetFailed();
    return;
  }
  int flags = 0;
  int offset = 0;
  if (v > 7) {
    flags = ReadSigned16(s);
    // In version 15, flags stored as -1 are read as 0.
    if (v == 15 && flags == -1) flags = 0;
    offset = ReadSigned16(s);
  }
  // Underscores read as spaces unless the version is 17 or later and flag bit 8 is set.
  const bool underscoreAsSpace = !(v > 16 && (flags & 8));
  const int codePage = LayoutCodePage(header, kRoleStaffLyric);
  std::vector<std::unique_ptr<TLyricText>> lines;
  // The lines are collected before the staff is touched, so an error while reading any of them
  // leaves the staff's lyrics unchanged.
  for (int i = 0; i < count && !s.IsError(); ++i) {
    auto line = std::make_unique<TLyricText>();
    ReadLyricLine(s, *line, underscoreAsSpace, codePage);
    lines.push_back(std::move(line));
  }
  if (s.IsError()) return;

  TStaffLyrics& lyrics = staff.MakeLyrics();
  while (lyrics.GetCount() > 0) lyrics.RemoveAt(lyrics.GetLastIndex());
  lyrics.SetPlacement(flags & 1);
  // The alignment bit counts only from version 15 on.
  lyrics.SetAlign(v > 14 ? (flags >> 1) & 1 : 0);
  lyrics.SetUnderscoreAsSpace(underscoreAsSpace);
  // The offset is clamped into the range TStaffLyrics allows rather than rejected.
  lyrics.SetOffset(std::clamp<int>(offset, TStaffLyrics::kMinOffset, TStaffLyrics::kMaxOffset));
  for (auto& line : lines) lyrics.Add(std::move(line));
}

void ReadStaff(TMusicStaff& staff, TScoreFileHeader& header, TKRVStream& s, TSysStatusBar* status,
               TOlderStaffExtras* extras) {
  const int v = header.formatVersion;
  TOlderStaffExtras local;
  TOlderStaffExtras& out = extras ? *extras : local;
  ReadStaffProperties(staff, header, s, &out);
  // Versions before 4 have no lyrics flag and no lyrics.
  const int hasLyrics = v > 3 ? s.ReadShort() : 0;
  if (hasLyrics != 0) ReadStaffLyrics(staff, header, s);
  // These two values are read only to stay in step with the record.
  s.ReadShort();
  s.ReadShort();

  int announced = s.ReadShort();
  // An announced count above kMaxStaffRecordItems is noted as a fault and capped at that limit.
  if (announced > kMaxStaffRecordItems) {
    NoteLayoutFault(header);
    announced = kMaxStaffRecordItems;
  }
  // The count includes two items that are not read here: an announced 10 reads 8, and counts below
  // 2 read none.
  const int toRead = announced < 2 ? 0 : announced - 2;
  if (status) {
    char text[48];
    std::snprintf(text, sizeof text, " Loading (%d items)", toRead);
    status->ShowStatusText(text, false);
  }
  for (int i = 0; i < toRead && !s.IsError(); ++i) {
    std::unique_ptr<TNotatedItem> item = ReadItem(header, s);
    if (!item) continue;  // dropped (counted), or unreadable (the stream failed: the loop ends)
    // A full staff takes no more: what it refuses is damage, read and dropped.
    if (!staff.TryInsertItem(item, staff.GetLastIndex())) NoteLayoutFault(header);
  }
  // The closing bar line takes the staff's ending-bar style.
  staff.SetEndingBar(staff.GetEndingBar());
  if (status) status->ShowStatusText(" Auditing...", false);
  // These version fixes run after every item has been inserted, since both walk the staff's items.
  if (v < 19) ApplyStaffInstrumentFlags(staff, out.instrumentFlags);
  if (v <= 21) ApplyGraceSlurLyrics(staff);
}

void ReadScoreBody(TMusicScore& score, TScoreFileHeader& header, TKRVStream& s,
                   TSysStatusBar* status) {
  // header.score points at this score only during the read; ReadOlderScore clears it afterwards.
  header.score = &score;
  const int v = header.formatVersion;
  ReadScoreProperties(score, header, s);
  // Adding a staff marks it visible: the flags just read go back on once the staves stand.
  const TKVBoolArray visibleRead = score.GetIncludeFlags();
  // The staff count is not bounded here: the loop stops at the first staff beyond MaxScoreStaffs
  // or at the first stream error.
  const int count = s.ReadShort();
  std::vector<TLegacyStaffStyle> styles;
  for (int i = 0; i < count && !s.IsError(); ++i) {
    if (i >= TMusicScore::MaxScoreStaffs) {
      // A 256th staff: the score holds no more; the file is damaged.
      NoteLayoutFault(header);
      break;
    }
    auto staff = std::make_unique<TMusicStaff>();
    TOlderStaffExtras extras;
    ReadStaff(*staff, header, s, status, &extras);
    if (!score.TryAddStaff(staff)) {
      NoteLayoutFault(header);
      break;
    }
    // The styles are kept in staff order, so entry i belongs to staff i when
    // ConvertLegacyStaffStylesOf runs.
    styles.push_back(TLegacyStaffStyle{extras.legacyStyle});
  }

  for (int i = 0; i < TMusicScore::MaxScoreStaffs; ++i) score.SetStaffIncluded(i, visibleRead.Get(i));
  bool anyVisible = false;
  for (int i = 0; i < score.GetStaffCount(); ++i) anyVisible = anyVisible || score.IsStaffIncluded(i);
  // After a stream error, when no staff is visible, or for versions before 8, only the staves in
  // the first staff's group are shown. With groups "A", "A", "B", the first two are visible.
  if ((s.IsError() || !anyVisible || v < 8) && score.GetStaffCount() > 0) {
    const std::u16string group = score.GetStaff(0)->GetGroup();
    for (int i = 0; i < TMusicScore::MaxScoreStaffs; ++i)
      score.SetStaffIncluded(i, i < score.GetStaffCount() && group == score.GetStaff(i)->GetGroup());
  }
  // Staves from versions before 28 get the appearance that their legacy style index named.
  if (v < 28) ConvertLegacyStaffStylesOf(score, styles);
  score.SetExperimental(false);
}

TScoreLoadResult ReadOlderScore(TKRVStream& stream, TScoreFileHeader& header, const TServices& services) {
  TScoreLoadResult result;
  result.score = std::make_unique<TMusicScore>(nullptr, services);
  TMusicScore& score = *result.score;
  ReadScoreBody(score, header, stream, services.status);
  header.score = nullptr;
  // Only a header already marked kOlder marks the score as an older format version.
  if (header.status == TLoadStatus::kOlder) score.SetOldFormatVersion(true);
  if (header.date != 0) score.SetDate(TKVDate(header.date));
  // A stream error or any data fault counted in the header turns the status into kCorrupt, even
  // though the score read so far is kept.
  if (stream.IsError() || header.dataFaults > 0) header.status = TLoadStatus::kCorrupt;
  // A score from which no staff could be read still gets one empty staff.
  if (score.GetStaffCount() == 0) score.AddStaff(std::make_unique<TMusicStaff>());
  result.repaired = FinishLoadedScore(score, services);
  // dataFaults is set after FinishLoadedScore, so it reports the file's faults alongside the
  // repairs made while finishing the score.
  result.repaired.dataFaults = header.dataFaults > 0;
  result.status = header.status;
  result.codePage = header.codePage;
  result.formatVersion = header.formatVersion;
  return result;
}

}  // namespace kvt
