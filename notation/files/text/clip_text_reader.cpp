// ReadClipText: a clip (or plain text, or bare item lines) into a staff.

#include <string>

#include "notation/files/text/clip_text.h"
#include "notation/services/long_task_cancel.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "notation/items/notated_item.h"
#include "notation/files/text/score_text_format.h"
#include "notation/files/text/score_text_line_reader.h"
#include "notation/items/text_expression.h"
#include "utils/stream.h"
#include "utils/text_encoding.h"

namespace kvt {

namespace {

// Characters of the first line a plain-text clip shows.
constexpr size_t kPlainTextChars = 254;

}  // namespace

// The cancel provider is looked up once here, so the services passed in must stay alive as long as
// the reader does.
TClipTextReader::TClipTextReader(TKRVStream& stream, TMusicStaff& staff, bool acceptBareLines,
                                 const TMusicScore* score, const TServices& services)
    : stream(stream),
      staff(staff),
      cancel(LongTaskCancelOf(services)),
      acceptBareLines(acceptBareLines) {
  // Without a score every role keeps char set -1, and texts older than UTF-8 texts decode with the
  // ANSI code page alone.
  if (score) {
    for (int role = 0; role < kScoreTextFontCount; ++role)
      SetFontCharSet(role, score->GetFonts().GetTextFont(role)->CharSet());
  }
}

TClipLoadResult ReadClipText(TKRVStream& stream, TMusicStaff& staff, bool acceptBareLines,
                             const TMusicScore* score, const TServices& services) {
  return TClipTextReader(stream, staff, acceptBareLines, score, services).Read();
}

// A null item, from a record that made none, is ignored. nextIndex moves only when an insert
// succeeds, so inserted items stay contiguous from index 1.
void TClipTextReader::Insert(std::unique_ptr<TNotatedItem> item) {
  if (!item) return;
  if (!staff.TryInsertItem(item, nextIndex)) {
    MarkCorrupt();  // the staff is full: the rest of the clip is dropped
    return;
  }
  ++nextIndex;
  ++inserted;
}

TClipLoadResult TClipTextReader::Read() {
  TClipLoadResult result;
  result.items = ReadClip();
  result.codePage = localeCodePage;
  result.textVersion = headerVersion;
  result.endLineMissing = endLineMissing;
  result.repaired.dataFaults = IsLenient() || IsCorrupt() || endLineMissing;
  ReportLeftOut(result.repaired);
  // Corruption outranks the item count. A framed clip that lacks its end line but gave three items
  // reports items 3 and kCorrupt, while an empty stream gives -1 and kNotScore.
  result.status = IsCorrupt() || endLineMissing ? TLoadStatus::kCorrupt
                  : result.items < 0 ? TLoadStatus::kNotScore
                                     : TLoadStatus::kLoaded;
  return result;
}

int TClipTextReader::ReadClip() {
  TScoreTextLineReader lines(stream);
  std::string firstLine;
  bool haveFirst = false;
  int searched = 0;
  for (;;) {
    if (!lines.Next()) break;
    const std::string_view line = lines.Line();
    // Empty lines neither count toward the search limit nor become the first line. An empty last
    // line without a terminator ends the search.
    if (line.empty()) {
      if (lines.EndedWithoutTerminator()) break;
      continue;
    }
    std::string_view rest;
    if (MatchFrameLine(line, &rest) == TFrameLine::kClipHeader) {
      double version = 0;
      // A clip header without a readable version or without ",Single" does not start the items. It
      // falls through and may become the remembered first line.
      if (ParseFrameVersion(rest, version) && rest.find(",Single") != std::string_view::npos) {
        SetVersion(version);
        headerVersion = version;
        return ReadItems(lines, true);
      }
    }
    // Bare mode restarts at the stream's beginning with a fresh line reader, so the lines the
    // search passed over are read as items too.
    if (acceptBareLines && line[0] == '|') {
      stream.Rewind();
      TScoreTextLineReader again(stream);
      return ReadItems(again, false);
    }
    if (!haveFirst) {
      haveFirst = true;
      // This copy is taken before SplitFields is handed the line's mutable buffer, and only for
      // the first non-empty line.
      firstLine.assign(line.substr(0, kPlainTextChars));
      if (SplitFields(lines.MutableLine()) > 0 && !IsContextRecord()) {
        Insert(ReadItemRecord());
      }
    }
    if (lines.EndedWithoutTerminator()) break;
    // After kHeaderSearchLines non-empty lines without a header, the rest is read as framed items,
    // so an absent end line is then reported.
    if (++searched >= kHeaderSearchLines) return ReadItems(lines, true);
  }
  if (lines.StreamFailed()) MarkCorrupt();
  if (!haveFirst) return -1;
  // A first line that made no item becomes the clip's only item.
  if (inserted == 0) {
    // Plain text: one text item showing the first line.
    auto text = std::make_unique<TTextExpression>();
    text->SetWide(true);
    text->SetFontIndex(kTextFontStaffBold);
    text->SetText(MultiByteToUtf16(TextCodePage(kTextFontStaffBold), firstLine));
    Insert(std::move(text));
  }
  // At most one item can be inserted on this path, so the count is 1 or -1.
  return inserted > 0 ? 1 : -1;
}

int TClipTextReader::ReadItems(TScoreTextLineReader& lines, bool framed) {
  bool sawEnd = false;
  std::string raw;
  for (;;) {
    // The cancel test is polled before each line. A cancel returns -1 and leaves the items
    // inserted so far.
    if (cancel.CheckCancel()) return -1;
    if (!lines.Next()) break;
    if (lines.WasCut()) MarkCorrupt();
    const std::string_view line = lines.Line();
    if (line.empty() || line[0] == '#') continue;
    if (framed && MatchFrameLine(line) == TFrameLine::kClipEnd) {
      sawEnd = true;
      break;
    }
    // The line is kept before splitting, up to kLineTextBytes bytes, so a line that makes no item
    // can still be shown as it was read.
    raw.assign(line.substr(0, kLineTextBytes));
    if (SplitFields(lines.MutableLine(), line.size()) == 0) {
      MarkLenient();
      Insert(MakeLineTextItem(raw));
      continue;
    }
    if (IsContextRecord()) continue;
    if (IsRecord("Locale")) {
      int32_t codePage = 0;
      // Only a positive ACP value changes the code page, and a later Locale record overrides an
      // earlier one.
      if (const char* value = FindField("ACP:"); value && ReadInt(value, codePage) && codePage > 0) {
        SetAnsiCodePage(codePage);
        localeCodePage = codePage;
      }
      continue;
    }
    std::unique_ptr<TNotatedItem> item = ReadItemRecord();
    if (!item) {
      MarkLenient();
      item = MakeLineTextItem(raw);
    }
    Insert(std::move(item));
  }
  if (lines.StreamFailed() || lines.TooLarge()) MarkCorrupt();
  if (framed && !sawEnd) {
    endLineMissing = true;
    // When items were read, the count is still returned, and endLineMissing alone makes the status
    // corrupt.
    if (inserted == 0) return -1;
  }
  return inserted;
}

}  // namespace kvt
