/*
 * Builds a TMusicScore from score text. Read looks through the first lines for a score or clip
 * header, or in tool mode for a first line starting with '|', then makes a score holding one
 * staff. A clip is read again from the start through TClipTextReader. Otherwise ReadScoreLines
 * hands each record line to ReadRecord, which passes it to a per-record reader or turns it into an
 * item on the current `staff`; ReadAddStaff moves `staff` on. Finish converts the collected legacy
 * staff styles and completes the score, and Read then drains the stream and fills in the result
 * from the lenient, corrupt and too-large marks.
 */
#include "notation/files/text/score_text_reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "notation/files/score_load_finish.h"
#include "notation/files/text/clip_text.h"
#include "notation/files/text/score_text_format.h"
#include "notation/files/text/score_text_legacy_styles.h"
#include "notation/files/text/score_text_line_reader.h"
#include "notation/files/text/score_text_numbers.h"
#include "notation/items/item_cast.h"
#include "notation/items/name_lists.h"
#include "notation/items/notated_item.h"
#include "notation/items/patch_data.h"
#include "notation/items/text_expression.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "notation/staff/staff_lyrics.h"
#include "utils/font_description.h"
#include "utils/log_font.h"
#include "utils/memory_block.h"
#include "utils/stream.h"
#include "utils/text_encoding.h"

namespace kvt {

namespace {

// A margin is read when it lies in 0..200 cm (exclusive).
constexpr double kInchesPerCm = 0.393700787;
// Zoom values beyond this are no zoom the editor offers.
constexpr int kMaxZoomText = 1000;
// A text font's face holds at most 31 bytes.

// Whether the header line's rest holds ",Single" (the one clip kind).
bool IsSingleClip(std::string_view rest) { return rest.find(",Single") != std::string_view::npos; }

// The record name is a clip context record ("Fake" or "Context"): such lines describe the
// music around a clip for other readers and are skipped here. Only the record name counts, so
// a user object property whose name begins with "Fake" is an ordinary field.
}  // namespace

// Holds the legacy style of each staff by staff index. ReadAddStaff keeps it as long as the staff
// list, ReadStaffProperties fills it and Finish converts it.
struct TKVTFileTextImporter::TStaffStyles {
  std::vector<TLegacyStaffStyle> styles;  // by staff index
};

TKVTFileTextImporter::TKVTFileTextImporter(const TServices& services)
    : services(services), styles(std::make_unique<TStaffStyles>()) {}
TKVTFileTextImporter::~TKVTFileTextImporter() = default;

// Each call uses a fresh importer, so no state carries over from an earlier load.
TScoreLoadResult ReadScoreText(TKRVStream& stream, const TServices& services, int mode) {
  TKVTFileTextImporter importer(services);
  return importer.Read(stream, mode);
}

// Returns the version of the first score or clip header line. It returns 0 when a blank or
// whitespace-only line comes first (lines arrive trimmed), when the version does not parse, or
// when the stream ends before a header. Unlike Read, it sets no limit on the number of lines
// searched.
double SniffTextFormatVersion(TKRVStream& stream) {
  TScoreTextLineReader lines(stream);
  while (lines.Next()) {
    const std::string_view line = lines.Line();
    if (line.empty()) return 0;
    std::string_view rest;
    const TFrameLine kind = MatchFrameLine(line, &rest);
    if (kind == TFrameLine::kScoreHeader || kind == TFrameLine::kClipHeader) {
      double version = 0;
      return ParseFrameVersion(rest, version) ? version : 0;
    }
    // A line without a terminator is the stream's last, so no more lines can follow.
    if (lines.EndedWithoutTerminator()) break;
  }
  return 0;
}

TScoreLoadResult TKVTFileTextImporter::Read(TKRVStream& stream, int mode) {
  TScoreLoadResult result;

  // 1. Header search.
  TScoreTextLineReader lines(stream);
  bool clip = false;
  bool fromStart = false;
  // `searched` counts the lines read so far, so the search gives up after kHeaderSearchLines
  // lines.
  for (int searched = 1;; ++searched) {
    // Every early return leaves result.score null, which means no score was read.
    if (!lines.Next()) return result;
    const std::string_view line = lines.Line();
    if (line.empty()) return result;
    std::string_view rest;
    const TFrameLine kind = MatchFrameLine(line, &rest);
    double version = 0;
    if (kind == TFrameLine::kScoreHeader) {
      if (!ParseFrameVersion(rest, version)) return result;
      SetVersion(version);
      break;
    }
    if (kind == TFrameLine::kClipHeader) {
      // Only a clip header whose rest holds ",Single" is accepted; other clip kinds give no score.
      if (!ParseFrameVersion(rest, version) || !IsSingleClip(rest)) return result;
      SetVersion(version);
      clip = true;
      break;
    }
    // `line` is not empty here, so line[0] exists. In tool mode a record line before any header
    // marks a header-less text, and that line must be read again from the start.
    if (line[0] == '|' && mode == kScoreTextModeTool) {
      fromStart = true;
      break;
    }
    if (lines.EndedWithoutTerminator() || searched >= kHeaderSearchLines) return result;
  }
  // GetVersion is recorded only once a header or a header-less tool text has been accepted.
  result.textVersion = GetVersion();

  // 2. The score with its first staff, unclaimed.
  score = std::make_unique<TMusicScore>(nullptr, services);
  {
    // The first staff exists before any record so that staff and item records before the first
    // AddStaff have a target. firstStaffUnclaimed lets the first AddStaff take this staff instead
    // of adding a second one.
    auto first = std::make_unique<TMusicStaff>();
    staff = first.get();
    score->AddStaff(std::move(first));
  }
  firstStaffUnclaimed = true;
  // One style entry matches the one staff; ReadAddStaff grows the vector as staves are added.
  styles->styles.assign(1, TLegacyStaffStyle{});
  // Each text font role starts with the character set of the score's default font, so text read
  // before any Font record is decoded with it.
  for (int role = 0; role < kScoreTextFontCount; ++role)
    SetFontCharSet(role, score->GetFonts().GetTextFont(role)->CharSet());

  if (clip) {
    // 3. A clip: read again from the start through the clip reader.
    stream.Rewind();
    // The clip reader reads the whole stream again from its start into the first staff and the
    // same score.
    TClipTextReader reader(stream, *staff, false, score.get(), services);
    const TClipLoadResult read = reader.Read();
    // The clip reader searches no further than the header search above, but a clip it gave
    // up on is no score: an empty one would pass for what the file holds.
    if (read.items < 0) return result;
    if (reader.IsCorrupt()) MarkCorrupt();
    // sawEnd feeds result.endLineMissing.
    sawEnd = !read.endLineMissing;
  } else {
    // 4. Score mode; a header-less tool text is read from its first line.
    if (fromStart) {
      // The header search has already used up the first record line, and `lines` still holds
      // buffered bytes, so a new line reader starts on the rewound stream.
      stream.Rewind();
      TScoreTextLineReader again(stream);
      ReadScoreLines(again);
    } else {
      // Reading goes on with the line after the header.
      ReadScoreLines(lines);
    }
  }
  // Taken before Finish, so a lenient mark that Finish adds for a bounded editor state does not
  // count as a data fault.
  const bool dataFaults = IsLenient() || IsCorrupt();
  const TLoadRepairs repairs = Finish();

  // Text after the end line is ignored, but it is still read: a compressed stream finds a
  // damaged or cut-off tail only when it decodes it. A tail past the text limit is not.
  if (!stream.SkipToEnd(TScoreTextLineReader::kMaxTextBytes)) tooLarge = true;
  // Checked after SkipToEnd, so a decoding failure in the tail also marks the load corrupt.
  const bool failed = stream.IsFailed();
  result.codePage = localeCodePage;
  // A too-large text is reported as corrupt even though the part that was read is kept in
  // result.score.
  result.status = (IsCorrupt() || failed || tooLarge) ? TLoadStatus::kCorrupt : TLoadStatus::kLoaded;
  result.textTooLarge = tooLarge;
  result.endLineMissing = !sawEnd;
  result.repaired = repairs;
  result.repaired.dataFaults = dataFaults;
  ReportLeftOut(result.repaired);
  // Ownership of the score passes to the result, leaving the importer without one.
  result.score = std::move(score);
  return result;
}

void TKVTFileTextImporter::ReadScoreLines(TScoreTextLineReader& lines) {
  // The start of the line before it is split, for a placeholder text item.
  char raw[kLineTextBytes];
  while (lines.Next()) {
    // A line cut at kMaxLineBytes marks the load corrupt, but its kept bytes are still parsed.
    if (lines.WasCut()) MarkCorrupt();
    const std::string_view line = lines.Line();
    // Blank lines and lines starting with '#' are skipped.
    if (line.empty() || line[0] == '#') continue;
    const TFrameLine kind = MatchFrameLine(line);
    // Reading stops at the end line; the bytes after it are left for Read to drain.
    if (kind == TFrameLine::kScoreEnd) {
      sawEnd = true;
      return;
    }
    // A fixed-size copy is a few vector moves; the reader guarantees the bytes exist.
    static_assert(sizeof raw <= TScoreTextLineReader::kLineSlack);
    // Copies sizeof raw bytes whatever the line length, which is why the static_assert ties raw to
    // the slack the line reader keeps after each line. The copy is taken before SplitFields
    // receives the line as mutable text.
    std::memcpy(raw, line.data(), sizeof raw);
    // Only the real line bytes, at most sizeof raw of them, go into the placeholder text.
    const size_t rawLength = std::min(line.size(), sizeof raw);
    const std::string_view rawLine(raw, rawLength);
    if (SplitFields(lines.MutableLine(), line.size()) == 0) {
      // Not a record: kept as a text item showing the start of the line.
      MarkLenient();
      AddItem(MakeLineTextItem(rawLine));
      continue;
    }
    // Clip context records are recognised only after the fields are split, because only the record
    // name decides.
    if (IsContextRecord()) continue;
    ReadRecord(rawLine);
  }
  // TooLarge means the line reader stopped at kMaxTextBytes, so the rest of the text was never
  // read.
  if (lines.TooLarge()) tooLarge = true;
}

void TKVTFileTextImporter::ReadRecord(std::string_view rawLine) {
  // Item records are most lines: their names are looked up first (no score record has the
  // name of an item kind).
  const int kind = FindName(std::string_view(GetField(0), recordNameLength), kNameListItemKinds);
  // An item record that cannot be built is kept as a text item showing its line, so the line stays
  // visible in the score.
  if (kind >= 0) {
    std::unique_ptr<TNotatedItem> item = ReadItemRecord(kind);
    if (!item) {
      MarkLenient();
      item = MakeLineTextItem(rawLine);
    }
    return AddItem(std::move(item));
  }
  // Only a positive ACP value takes effect. It decodes the text read after it and is reported as
  // result.codePage.
  if (IsRecord("Locale")) {
    int32_t codePage = 0;
    if (const char* value = FindField("ACP:"); value && ReadInt(value, codePage) && codePage > 0) {
      SetAnsiCodePage(codePage);
      localeCodePage = codePage;
    }
    return;
  }
  if (IsRecord("Editor")) return ReadEditor();
  if (IsRecord("SongInfo")) return ReadSongInfo();
  if (IsRecord("PgSetup")) return ReadPageSetup();
  if (IsRecord("PgMargins")) return ReadMargins();
  if (IsRecord("Font")) return ReadFont();
  if (IsRecord("Lyrics")) return ReadLyricsRecord();
  if (IsRecord("StaffProperties")) return ReadStaffProperties();
  if (IsRecord("StaffInstrument")) return ReadStaffInstrument();
  if (IsRecord("AddStaff")) return ReadAddStaff();
  const char* name = GetField(0);
  // Matches "Lyric" or "lyric" followed by a digit. For example "Lyric2" parses 2 from name+5 and
  // fills the second lyric line. Numbers outside 1..MaxStaffLyrics, or ones that overflow, mark
  // the load lenient.
  if ((name[0] == 'L' || name[0] == 'l') && std::strncmp(name + 1, "yric", 4) == 0 &&
      name[5] >= '0' && name[5] <= '9') {
    int32_t number = 0;
    bool overflow = false;
    ParseIntValue(name + 5, number, &overflow);
    if (number >= 1 && number <= TStaffLyrics::MaxStaffLyrics && !overflow)
      ReadLyricLine(number);
    else
      MarkLenient();
    return;
  }
  // Names that are neither item kinds nor score records still go to ReadItemRecord; when no item
  // comes back, the line becomes a text item.
  std::unique_ptr<TNotatedItem> item = ReadItemRecord(kUnknownKind);
  if (!item) {
    MarkLenient();
    item = MakeLineTextItem(rawLine);
  }
  AddItem(std::move(item));
}

void TKVTFileTextImporter::AddItem(std::unique_ptr<TNotatedItem> item) {
  // Items of a staff that could not be made (a 256th) are dropped with it.
  if (!staff) return;
  // Items are always inserted at the staff's last index, in the order of the lines.
  if (!staff->TryInsertItem(item, staff->GetLastIndex())) MarkCorrupt();
}

// ActiveStaff is written 1-based and clamped to 0..MaxScoreStaffs before one is taken off, so "3"
// gives 2, while "0" and a missing field both give -1.
void TKVTFileTextImporter::ReadEditor() {
  int active = -1;
  int caret = -1;
  int select = -1;
  int caretPos = 0;
  if (const char* value = FindField("ActiveStaff:"))
    active = ReadIntClamped(value, 0, TMusicScore::MaxScoreStaffs, 0) - 1;
  if (const char* value = FindField("CaretIndex:")) caret = ReadIntClamped(value, -1, kStaffItemRoom, -1);
  if (const char* value = FindField("SelectIndex:")) select = ReadIntClamped(value, -1, kStaffItemRoom, -1);
  // Stored negated, like staff positions. The clamp to -INT32_MAX..INT32_MAX keeps the negation
  // from overflowing on INT32_MIN.
  if (const char* value = FindField("CaretPos:")) caretPos = -ReadIntClamped(value, -INT32_MAX, INT32_MAX, 0);
  score->SetEditorState(active, caret, select, caretPos);
}

void TKVTFileTextImporter::ReadSongInfo() {
  static constexpr struct {
    const char* field;
    int index;
    int font;
  } kFields[] = {
      {"Title:", kSongTitle, kTextFontPageTitleText},
      {"Author:", kSongAuthor, kTextFontPageText},
      {"Lyricist:", kSongLyricist, kTextFontPageText},
      {"Copyright1:", kSongCopyright1, kTextFontPageSmallText},
      {"Copyright2:", kSongCopyright2, kTextFontPageSmallText},
      {"Comments:", kSongComments, kTextFontPageTitleText},
  };
  // Each field is decoded with the code page of the font it is shown in. A text as long as its
  // field or longer marks the load lenient but is still passed to SetSongInfoText.
  for (const auto& field : kFields) {
    char* value = FindField(field.field);
    if (!value) continue;
    const std::u16string text = ReadText(value, field.font);
    if (text.size() >= static_cast<size_t>(TScoreSongInfo::FieldUnits(field.index))) MarkLenient();
    score->SetSongInfoText(field.index, text);
  }
}

void TKVTFileTextImporter::ReadPageSetup() {
  TMusicFontsData& fonts = score->GetFonts();
  if (const char* value = FindField("StaffSize:")) {
    double size = 0;
    if (ReadReal(value, size)) {
      if (size < kMinStaffSize || size > kMaxStaffSize) {
        MarkLenient();
        // An out-of-range size is clamped to the nearer limit rather than dropped, for example 1.0
        // below kMinStaffSize becomes kMinStaffSize.
        size = size < kMinStaffSize ? kMinStaffSize : kMaxStaffSize;
      }
      fonts.SetBaseSize(static_cast<float>(size));
    }
  }
  if (char* value = FindField("NtnTypeface:")) {
    const std::string face = ReadUtf8Text(value);
    if (face.size() >= static_cast<size_t>(kMusicFontFaceBytes)) MarkLenient();
    // The default face is stored as the empty face.
    fonts.SetMusicFontFace(face == kDefaultMusicFontName ? "" : face.c_str());
  }
  if (const char* value = FindField("Zoom:")) {
    int32_t zoom = 0;
    if (ReadInt(value, zoom)) {
      // Widened to 64 bits so that the magnitude of INT32_MIN fits. The sign is dropped and the
      // value capped at kMaxZoomText, then stored doubled: "Zoom:-150" becomes 300.
      int64_t magnitude = std::llabs(int64_t{zoom});
      if (magnitude > kMaxZoomText) {
        MarkLenient();
        magnitude = kMaxZoomText;
      }
      score->SetZoom(static_cast<int>(2 * magnitude));
    }
  }
  if (const char* value = FindField("TitlePage:")) score->SetTitlePage(IsYes(value));
  if (const char* value = FindField("JustifyVertically:")) score->SetJustifyVertically(IsYes(value));
  if (const char* value = FindField("PrintSystemSepMark:")) score->SetPrintSystemSepMark(IsYes(value));
  if (const char* value = FindField("ExtendLastSystem:")) score->SetExtendLastSystem(IsYes(value));
  if (const char* value = FindField("DurationPadding:")) score->SetDurationPadding(IsYes(value));
  if (const char* value = FindField("AllowLayering:")) score->SetAllowLayering(IsYes(value));
  // `number` is shared by both fields, but each setter runs only when its own ReadInt succeeds.
  int32_t number = 0;
  if (const char* value = FindField("PageNumbers:"); value && ReadInt(value, number)) score->SetPageNumbers(number);
  if (const char* value = FindField("StartingBar:"); value && ReadInt(value, number)) score->SetStartingBar(number);
  if (const char* value = FindField("StaffLabels:"))
    score->SetStaffLabels(ReadName(value, kNameListStaffLabelPrinting, 0));
  if (const char* value = FindField("BarNumbers:")) score->SetBarNumbers(ReadName(value, kNameListBarNumberStyles, 0));
}

void TKVTFileTextImporter::ReadMargins() {
  // Starts from the current margins, so a missing or unreadable side keeps its value.
  TPageMargins margins = score->GetMargins();
  const struct {
    const char* field;
    float* inches;
  } sides[] = {{"Left:", &margins.left}, {"Top:", &margins.top}, {"Right:", &margins.right}, {"Bottom:", &margins.bottom}};
  for (const auto& side : sides) {
    const char* value = FindField(side.field);
    double cm = 0;
    if (!value || !ReadReal(value, cm)) continue;
    // Centimetres are converted to inches, so 2.54 cm gives about 1.0. A value out of range marks
    // the load lenient and keeps the old side.
    if (cm >= 0 && cm < kMarginLimitCm)
      *side.inches = static_cast<float>(cm * kInchesPerCm);
    else
      MarkLenient();
  }
  if (const char* value = FindField("Mirror:")) margins.mirror = IsYes(value);
  score->SetMargins(margins);
}

void TKVTFileTextImporter::ReadFont() {
  const char* style = FindField("Style:");
  if (!style) return MarkLenient();
  // Display names first, then the short names; letter case counts.
  int index = FindNameListEntry(kNameListScoreFontsDisplay, style, false, -1);
  if (index < 0) index = FindNameListEntry(kNameListScoreFontsText, style, false, -1);
  // Name list entries before kTextFontStaffItalic are no text fonts. The remaining entries map to
  // text font roles by subtracting kTextFontStaffItalic.
  if (index < kTextFontStaffItalic) return MarkLenient();
  TFontSpec* font = score->GetFonts().GetTextFont(index - kTextFontStaffItalic);
  if (!font) return MarkLenient();
  if (char* value = FindField("Typeface:")) {
    const std::string face = ReadUtf8Text(value);
    if (face.size() >= static_cast<size_t>(kLogFontFaceSize)) MarkLenient();
    font->SetFace(face.c_str());
  }
  if (const char* value = FindField("Size:")) {
    double size = 0;
    if (ReadReal(value, size)) {
      // A size out of range marks the load lenient but is still applied.
      if (size < kMinFontPoints || size > kMaxFontPoints) MarkLenient();
      font->SetSize(static_cast<float>(size));
    }
  }
  if (const char* value = FindField("Bold:")) font->SetBold(IsYes(value));
  if (const char* value = FindField("Italic:")) font->SetItalic(IsYes(value));
  if (const char* value = FindField("CharSet:")) {
    int32_t charSet = 0;
    if (ReadInt(value, charSet)) {
      // The sign is dropped, INT32_MIN is mapped to INT32_MAX, and the result is clamped to
      // 0..255.
      const int magnitude = Clamp(charSet == INT32_MIN ? INT32_MAX : std::abs(charSet), 0, 255);
      const std::string face = font->Face();  // Set overwrites the face it copies
      font->Set(face.c_str(), font->Style(), font->Size(), magnitude);
      // The role's character set changes the code page used for its text on later lines, not on
      // lines already read.
      SetFontCharSet(index - kTextFontStaffItalic, magnitude);
    }
  }
}

void TKVTFileTextImporter::ReadLyricsRecord() {
  if (!staff) return;
  // Each field falls back to the current setting when its value does not read.
  TStaffLyrics& lyrics = staff->MakeLyrics();
  if (const char* value = FindField("Placement:"))
    lyrics.SetPlacement(ReadName(value, kNameListLyricPlacement, lyrics.GetPlacement()));
  if (const char* value = FindField("Align:"))
    lyrics.SetAlign(ReadName(value, kNameListLyricAlignment, lyrics.GetAlign()));
  if (const char* value = FindField("Offset:"))
    lyrics.SetOffset(ReadIntClamped(value, TStaffLyrics::kMinOffset, TStaffLyrics::kMaxOffset,
                                    lyrics.GetOffset()));
  if (const char* value = FindField("UnderscoreAsSpace:")) lyrics.SetUnderscoreAsSpace(IsYes(value));
}

void TKVTFileTextImporter::ReadLyricLine(int number) {
  if (!staff) return;
  TStaffLyrics& lyrics = staff->MakeLyrics();
  while (lyrics.GetCount() < number) lyrics.Add(std::make_unique<TLyricText>());
  TLyricText* line = lyrics.GetLine(number - 1);
  char* value = FindField("Text:");
  if (!line || !value) return;
  // UnderscoreAsSpace is read from the Lyrics record, so it applies only to lyric lines that come
  // after that record.
  line->ReadFromText(Unquote(value), lyrics.GetUnderscoreAsSpace(),
                     TextCodePage(kTextFontStaffLyric));
}

void TKVTFileTextImporter::ReadStaffProperties() {
  if (!staff) return;
  // `index` can be negative if the staff is not found, which the Style branch guards against.
  const int index = score->IndexOfStaff(staff);
  if (const char* value = FindField("EndingBar:")) staff->SetEndingBar(ReadName(value, kNameListEndingBars, 0));
  if (const char* value = FindField("Visible:")) score->SetStaffIncluded(index, IsYes(value));
  int32_t number = 0;
  // Lines first: the boundaries are limited by the line count.
  if (const char* value = FindField("Lines:"); value && ReadInt(value, number))
    staff->SetLines(Clamp(number == INT32_MIN ? INT32_MAX : std::abs(number), 0, 255));
  // The style is only recorded here; Finish converts it once every staff is known.
  if (const char* value = FindField("Style:")) {
    if (index >= 0 && static_cast<size_t>(index) < styles->styles.size())
      styles->styles[static_cast<size_t>(index)].style = ReadName(value, kNameListStaffStyles, 0);
  }
  if (const char* value = FindField("Layer:")) staff->SetLayerWithNext(IsYes(value));
  if (char* value = FindField("WithNextStaff:")) {
    const int count = SplitValues(value);
    for (int i = 0; i < count; ++i) {
      const char* word = GetValue(i);
      // Unknown non-empty words mark the load lenient; empty items between commas are ignored.
      if (SameWord(word, "Bracket"))
        staff->SetBracketWithNext(true);
      else if (SameWord(word, "Brace"))
        staff->SetBraceWithNext(true);
      else if (SameWord(word, "ConnectBars"))
        staff->SetConnectBarsWithNext(true);
      else if (SameWord(word, "Layer"))
        staff->SetLayerWithNext(true);
      else if (word[0] != 0)
        MarkLenient();
    }
  }
  if (const char* value = FindField("MultiPartDotPlacement:")) staff->SetMultiPartDotPlacement(IsYes(value));
  if (const char* value = FindField("Color:")) staff->SetColor(ReadName(value, kNameListColors, 0));
  int top = staff->GetBoundaryTop();
  int bottom = staff->GetBoundaryBottom();
  // The sign is dropped and the value clamped to 0..100. The top is stored negated, so
  // "BoundaryTop:12" gives -12.
  if (const char* value = FindField("BoundaryTop:"); value && ReadInt(value, number))
    top = -Clamp(number == INT32_MIN ? INT32_MAX : std::abs(number), 0, 100);
  if (const char* value = FindField("BoundaryBottom:"); value && ReadInt(value, number))
    bottom = Clamp(number == INT32_MIN ? INT32_MAX : std::abs(number), 0, 100);
  staff->SetBoundaries(top, bottom);
  // The staff limits its boundaries by its lines; what it had to change no writer wrote.
  if (staff->GetBoundaryTop() != top || staff->GetBoundaryBottom() != bottom) MarkLenient();
  if (const char* value = FindField("Muted:")) staff->SetMuted(IsYes(value));
  if (const char* value = FindField("Volume:")) staff->SetVolume(ReadIntClamped(value, -1, 127, staff->GetVolume()));
  if (const char* value = FindField("StereoPan:"))
    staff->SetStereoPan(ReadIntClamped(value, -1, 127, staff->GetStereoPan()));
  if (const char* value = FindField("Device:")) staff->SetDevice(ReadIntClamped(value, 0, 15, staff->GetDevice()));
  // Written as 1..16 and stored as 0..15. The default is the current channel plus one, so an
  // unreadable value keeps it.
  if (const char* value = FindField("Channel:"))
    staff->SetChannel(ReadIntClamped(value, 1, 16, staff->GetChannel() + 1) - 1);
}

void TKVTFileTextImporter::ReadStaffInstrument() {
  if (!staff) return;
  // The record is parsed as a patch item; only its instrument is kept and the item itself is
  // discarded.
  std::unique_ptr<TNotatedItem> item = ReadItemRecordAs(kItemPatch);
  if (item && item->GetType() == kItemPatch)
    staff->SetInstrument(ItemRef<TPatchData>(*item).GetInstrument());
}

void TKVTFileTextImporter::ReadAddStaff() {
  // The first AddStaff claims the staff that Read created, so a score's first staff is not
  // doubled.
  if (firstStaffUnclaimed) {
    firstStaffUnclaimed = false;
    staff = score->GetStaff(0);
  } else {
    auto added = std::make_unique<TMusicStaff>();
    TMusicStaff* candidate = added.get();
    if (score->TryAddStaff(added)) {
      staff = candidate;
      // Keeps one style entry per staff so ReadStaffProperties can index by staff.
      styles->styles.resize(static_cast<size_t>(score->GetStaffCount()));
    } else {
      // A 256th staff: it and its records are left out.
      MarkLeftOut(&TLoadRepairs::stavesLeftOut);
      // Until the next AddStaff, the records that need a staff and the items read find none and
      // are dropped.
      staff = nullptr;
      return;
    }
  }
  static constexpr struct {
    const char* field;
    int units;
    void (TMusicStaff::*set)(std::u16string_view);
  } kFields[] = {
      {"Name:", kStaffNameUnits, &TMusicStaff::SetName},
      {"Label:", kStaffLabelUnits, &TMusicStaff::SetLabel},
      {"LabelAbbr:", kStaffLabelAbbrUnits, &TMusicStaff::SetLabelAbbr},
      {"Group:", kStaffGroupUnits, &TMusicStaff::SetGroup},
  };
  for (const auto& field : kFields) {
    char* value = FindField(field.field);
    if (!value) continue;
    const std::u16string text = ReadText(value, kTextFontStaffBold);
    // An empty text leaves the staff's own value in place; an over-long one marks the load lenient
    // and is still set.
    if (text.empty()) continue;
    if (text.size() >= static_cast<size_t>(field.units)) MarkLenient();
    (staff->*field.set)(text);
  }
}

TLoadRepairs TKVTFileTextImporter::Finish() {
  // Styles are converted before FinishLoadedScore so that the finishing pass sees the converted
  // staves.
  ConvertLegacyStaffStylesOf(*score, styles->styles);
  const TLoadRepairs repairs = FinishLoadedScore(*score, services);
  // No writer stores a position outside its score.
  if (repairs.editorStateBounded) MarkLenient();
  score->SetExperimental(false);
  return repairs;
}

}  // namespace kvt
