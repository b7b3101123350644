/*
 * Tests the exporter for the version-16 older layout by writing a score and reading it back with
 * the older-layout reader, then comparing what returns with what went in. ExportAndRead is the
 * shared path: WriteScoreFile175 fills a byte stream, the stream is rewound, ReadScoreHeader and
 * ReadScoreBody fill a fresh score, and the stream's error flag and final position show whether
 * the reader took exactly the bytes written. The tests cover which fields and items version 16
 * keeps, drops or maps, the per-staff record cap, lyrics and code pages, and the file-level
 * export, which is tagged, compressed and written through links.
 */
#include "notation/items/item_cast.h"
#include "notation/files/older/older_score_export.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>

#include "notation/files/binary/binary_score_file.h"
#include "notation/items/chord_data.h"
#include "notation/items/dynamic_level_data.h"
#include "notation/items/dynamic_variance.h"
#include "notation/items/generic_control.h"
#include "notation/items/lyric_text.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "notation/items/notation_marker.h"
#include "notation/files/older/older_score_reader.h"
#include "notation/items/patch_data.h"
#include "notation/items/performance_style.h"
#include "notation/items/rest_chord.h"
#include "notation/files/text/score_text_writer.h"
#include "notation/staff/staff_lyrics.h"
#include "notation/items/staff_sizer.h"
#include "notation/items/staff_spacer.h"
#include "notation/items/sustain_pedal.h"
#include "notation/items/tempo_data.h"
#include "notation/items/tempo_variance.h"
#include "notation/items/text_expression.h"
#include "notation/items/user_object.h"
#include "notation/services/services.h"
#include "tests/notation/staff_builder.h"
#include "tests/utils/byte_vector_stream.h"
#include "tests/utils/linked_output.h"
#include "tests/utils/temp_folder.h"
#include "utils/text_encoding.h"

namespace kvt {
namespace {

using test::TStaffBuilder;

// Outcome of one export and re-read: the rebuilt score, the header as parsed, whether the header
// parsed at all, whether the stream reported an error, and whether reading stopped exactly at the
// end of the written bytes.
struct Exported {
  std::unique_ptr<TMusicScore> score = std::make_unique<TMusicScore>();
  TScoreFileHeader header;
  bool headerRead = false;
  bool error = false;
  bool consumedAll = false;
};

// Exports to memory without the framing and reads the bytes back with the older-layout reader.
Exported ExportAndRead(const TMusicScore& score) {
  TByteVectorStream stream;
  // EXPECT rather than ASSERT, because gtest's ASSERT only works in functions returning void; a
  // failed write is still reported and the read-back still runs and reports its own failures.
  EXPECT_TRUE(WriteScoreFile175(stream, score));
  // The reader must start at byte zero, where the header was written.
  stream.Rewind();
  Exported result;
  result.headerRead = ReadScoreHeader(stream, result.header);
  // The body is read only after a header parsed, since ReadScoreBody goes by the format version in
  // the header; otherwise the score stays empty and the flags below describe the header read
  // alone.
  if (result.headerRead) ReadScoreBody(*result.score, result.header, stream);
  result.error = stream.IsError();
  // Tell equal to Size means the reader stopped on the last written byte; stopping short or
  // running past it shows that writer and reader disagree on the size of some field.
  result.consumedAll = stream.Tell() == stream.Size();
  return result;
}

// Adds a named staff and marks it included, so the exporter treats it as a visible staff; the
// returned reference points into the staff the score now owns, so callers can keep building on it.
TMusicStaff& AddStaff(TMusicScore& score, const char16_t* name) {
  auto staff = std::make_unique<TMusicStaff>();
  staff->SetName(name);
  TMusicStaff& ref = *staff;
  score.AddStaff(std::move(staff));
  score.SetStaffIncluded(score.GetLastIndex(), true);
  return ref;
}

// The items between the enclosing bar lines as their one-line text forms.
std::vector<std::string> LoneItemLines(const TMusicStaff& staff) {
  // Index 0 and GetLastIndex are the enclosing bar lines every staff has, so only the content
  // between them is compared; the closing bar line can differ after a read because the reader
  // gives it the staff's ending-bar style.
  std::vector<std::string> lines;
  for (int i = 1; i < staff.GetLastIndex(); ++i)
    lines.push_back(FormatItemLine(*staff.GetItem(i), kTextModeLone));
  return lines;
}

// Checks the score part: format version 16, the writer version and its text, the older-load
// status, no data faults, and a stream consumed to its end. The lyricist is set but expected back
// empty, because version 16 has no lyricist field.
TEST(OlderScoreExport, ReaderAndExporterAgreeOnEveryField) {
  TMusicScore score;
  score.SetSongInfoText(kSongTitle, u"Export \u00e9");
  score.SetSongInfoText(kSongLyricist, u"Not at version 16");
  // Fonts 10 and 11 are the two that version 14 lacks; giving them distinct faces and styles shows
  // that version 16 writes and reads them too.
  score.GetFonts().GetTextFont(10)->Set("User Five", TFontSpec::kBold, 11, 0);
  score.GetFonts().GetTextFont(11)->Set("User Six", TFontSpec::kItalic, 13, 0);
  // Version 16 keeps whole points only.
  for (int i = 0; i < kScoreTextFontCount; ++i) {
    TFontSpec* font = score.GetFonts().GetTextFont(i);
    // Rounds each size to the nearest whole point, e.g. 10.6 becomes int(11.1) = 11, so the font
    // comparison below cannot fail on fractions the layout does not store.
    font->SetSize(static_cast<float>(static_cast<int>(font->Size() + 0.5f)));
  }
  AddStaff(score, u"One");
  Exported r = ExportAndRead(score);
  ASSERT_TRUE(r.headerRead);
  EXPECT_EQ(r.header.formatVersion, 16);
  EXPECT_EQ(r.header.writerVersion, 0x014B);
  EXPECT_EQ(r.header.GetWriterVersionText(), "1.75");
  EXPECT_EQ(r.header.status, TLoadStatus::kOlder);
  EXPECT_FALSE(r.error);
  EXPECT_TRUE(r.consumedAll) << "every byte written is a field the reader takes";
  EXPECT_EQ(r.header.dataFaults, 0);
  // Version 16 carries all twelve text fonts.
  EXPECT_TRUE(r.score->GetFonts() == score.GetFonts());
  EXPECT_EQ(std::u16string(r.score->GetSongInfoText(kSongTitle)), u"Export \u00e9");
  EXPECT_EQ(std::u16string(r.score->GetSongInfoText(kSongLyricist)), u"");
}

// Builds one staff with many item kinds version 16 can hold, then compares the read-back items
// line by line through their text forms, along with the staff's name, group, channel, ending bar
// and instrument.
TEST(OlderScoreExport, ContentVersion16HoldsReadsBackTheSame) {
  TMusicScore score;
  TMusicStaff& staff = AddStaff(score, u"Melody");
  staff.SetGroup(u"Voices");
  staff.SetChannel(3);
  staff.SetEndingBar(kEndBarDouble);
  TInstrumentDef instrument;
  instrument.SetPatch(20);
  instrument.SetTransposition(-12);
  staff.SetInstrument(instrument);
  TStaffBuilder b(staff);
  b.Clef(kClefBass);
  b.Key(2);
  b.TimeSig(3, 2);
  auto& tempo = b.Add(std::make_unique<TTempoData>(96, kTempoQuarter));
  tempo.SetText(u"Andante");
  auto& dynamic = b.Add(std::make_unique<TDynamicLevelData>(kDynMF));
  dynamic.SetVelocity(80);
  dynamic.SetHasVelocity(true);
  // A dotted, tied, sharpened eighth opens a beam group that the following sixteenth closes, so
  // beam states are exercised across two records.
  b.Note(-2, kDurEighth, kMaskDotted | kMaskTieOut, kAccSharp).SetBeamState(kGroupFirst);
  b.Note(-2, kDur16th, kMaskStaccato).SetBeamState(kGroupEnd);
  auto& chord = b.Add(std::make_unique<TChordData>(std::make_unique<TMusicNote>(0, kDurHalf, 0, kAccNone),
                                                   std::make_unique<TMusicNote>(-4, kDurHalf, 0, kAccFlat)));
  chord.SetVisibility(kVisAlways);
  b.Bar();
  b.Ending({1, 2});
  b.Rest(kDurQuarter).SetVertOffset(-2);
  auto& restChord = b.Add(std::make_unique<TRestChord>(kDurHalf, 0));
  auto part = std::make_unique<TMusicNote>(2, kDurHalf, 0, kAccNone);
  restChord.AttachNote(part);
  auto& change = b.Add(std::make_unique<TPatchData>());
  change.GetInstrument().SetPatch(41);
  // Version 16 keeps no instrument names; the reader names a change by its patch.
  change.GetInstrument().SetName(u"[#041]");
  b.Add(std::make_unique<TSustainPedal>(false));
  b.Flow(kFlowDaCapo);
  auto& mpc = b.Add(std::make_unique<TGenericControl>());
  mpc.SetController(kMpcPan);
  mpc.SetPoint(0, 0, 20);
  mpc.SetPoint(1, 4, 100);
  b.Add(std::make_unique<TTempoVariance>(kTempoVarRitardando));
  b.Add(std::make_unique<TDynamicVariance>(2));
  b.Add(std::make_unique<TPerformanceStyle>(5));
  auto& text = b.Add(std::make_unique<TTextExpression>());
  text.SetText(u"dolcissimo");
  text.SetFontIndex(kTextFontStaffBold);
  text.SetPlacement(kPlaceAsStaffSignature);
  text.SetColor(2);
  b.Bar(kBarLocalRepeatClose, 3);

  Exported r = ExportAndRead(score);
  ASSERT_FALSE(r.error);
  EXPECT_TRUE(r.consumedAll);
  EXPECT_EQ(r.header.dataFaults, 0);
  ASSERT_EQ(r.score->GetStaffCount(), 1);
  const TMusicStaff& back = *r.score->GetStaff(0);
  // Comparing text forms covers every item field the text writer prints, so any field the export
  // drops or alters shows up as a differing line.
  EXPECT_EQ(LoneItemLines(back), LoneItemLines(staff));
  EXPECT_EQ(std::u16string(back.GetName()), u"Melody");
  EXPECT_EQ(std::u16string(back.GetGroup()), u"Voices");
  EXPECT_EQ(back.GetChannel(), 3);
  EXPECT_EQ(back.GetEndingBar(), kEndBarDouble);
  EXPECT_TRUE(back.GetInstrument() == staff.GetInstrument());
}

// A three-bar multi-bar rest comes back as three plain whole rests with a bar line between each
// pair: items 1, 3 and 5 are rests keeping color 1, items 2 and 4 are bar lines, and the two
// enclosing bar lines make 2 + 5 items.
TEST(OlderScoreExport, AMultiBarRestBecomesWholeRestsBetweenBarLines) {
  TMusicScore score;
  TStaffBuilder b(AddStaff(score, u"Rests"));
  auto& rest = b.Add(std::make_unique<TMultiMeasureRest>(3));
  rest.SetColor(1);
  Exported r = ExportAndRead(score);
  ASSERT_FALSE(r.error);
  const TMusicStaff& back = *r.score->GetStaff(0);
  ASSERT_EQ(back.GetItemCount(), 2 + 5);
  for (int i = 1; i <= 5; ++i) {
    const TNotatedItem& item = *back.GetItem(i);
    if (i % 2) {
      ASSERT_EQ(item.GetType(), kItemRest) << i;
      EXPECT_TRUE(item.AsRest()->IsPlainWholeRest());
      EXPECT_EQ(item.GetColor(), 1);
    } else {
      ASSERT_EQ(item.GetType(), kItemBarLine) << i;
    }
  }
}

// A user object, a staff sizer and a notation marker between two notes are left out, so only the
// notes at positions 0 and 1 remain between the enclosing bar lines, four items in all.
TEST(OlderScoreExport, UserObjectsBoundariesAndMarkersAreLeftOut) {
  TMusicScore score;
  TStaffBuilder b(AddStaff(score, u"Mixed"));
  b.Note(0);
  b.Add(std::make_unique<TKVTUserObject>("Widget"));
  b.Add(std::make_unique<TStaffSizer>());
  b.Add(std::make_unique<TNotationMarker>());
  b.Note(1);
  // A direct write of the same score must succeed as well; its bytes are not inspected further.
  TByteVectorStream stream;
  ASSERT_TRUE(WriteScoreFile175(stream, score));
  Exported r = ExportAndRead(score);
  ASSERT_FALSE(r.error);
  EXPECT_TRUE(r.consumedAll) << "the item count leaves the dropped items out";
  const TMusicStaff& back = *r.score->GetStaff(0);
  ASSERT_EQ(back.GetItemCount(), 4);
  EXPECT_EQ(back.GetItem(1)->GetStaffPos(), 0);
  EXPECT_EQ(back.GetItem(2)->GetStaffPos(), 1);
}

// Spacers are written as text items of blanks: the 350 spacer returns as three blanks flagged
// wide, in the staff bold font, keeping its never-visible setting, and the 15 spacer as a single
// blank that is not wide.
TEST(OlderScoreExport, ASpacerBecomesATextOfBlanks) {
  TMusicScore score;
  TStaffBuilder b(AddStaff(score, u"Space"));
  b.Add(std::make_unique<TStaffSpacer>(350)).SetVisibility(kVisNever);
  b.Add(std::make_unique<TStaffSpacer>(15));
  Exported r = ExportAndRead(score);
  const TMusicStaff& back = *r.score->GetStaff(0);
  ASSERT_EQ(back.GetItemCount(), 4);
  const auto& wide = ItemRef<TTextExpression>(*back.GetItem(1));
  ASSERT_EQ(wide.GetType(), kItemText);
  EXPECT_EQ(wide.GetText(), u"   ");
  EXPECT_TRUE(wide.IsWide());
  EXPECT_EQ(wide.GetVisibility(), kVisNever);
  EXPECT_EQ(wide.GetFontIndex(), kTextFontStaffBold);
  const auto& narrow = ItemRef<TTextExpression>(*back.GetItem(2));
  EXPECT_EQ(narrow.GetText(), u" ");
  EXPECT_FALSE(narrow.IsWide());
}

// Staff 0 braced with staff 1 is exported as a grand-staff pair; on reading, the brace is set only
// on the first staff of the pair and on neither of the others.
TEST(OlderScoreExport, TwoBracedStavesBecomeAGrandStaffAndReadBackBraced) {
  TMusicScore score;
  AddStaff(score, u"Upper").SetBraceWithNext(true);
  AddStaff(score, u"Lower");
  AddStaff(score, u"Other");
  Exported r = ExportAndRead(score);
  ASSERT_FALSE(r.error);
  ASSERT_EQ(r.score->GetStaffCount(), 3);
  EXPECT_TRUE(r.score->GetStaff(0)->GetBraceWithNext());
  EXPECT_FALSE(r.score->GetStaff(1)->GetBraceWithNext());
  EXPECT_FALSE(r.score->GetStaff(2)->GetBraceWithNext());
}

TEST(OlderScoreExport, VisibilityVersion16CannotHoldIsMapped) {
  TMusicScore score;
  // Three notes with single-staff, multi-staff and never visibility on the first staff, and one
  // single-staff note on the second, show that version 16 maps values it cannot hold according to
  // where the staff sits among the visible staves.
  TStaffBuilder first(AddStaff(score, u"First"));
  first.Note(0).SetVisibility(kVisSingleStaff);
  first.Note(0).SetVisibility(kVisMultiStaff);
  first.Note(0).SetVisibility(kVisNever);
  TStaffBuilder second(AddStaff(score, u"Second"));
  second.Note(0).SetVisibility(kVisSingleStaff);
  Exported r = ExportAndRead(score);
  const TMusicStaff& one = *r.score->GetStaff(0);
  // Two visible staves: SingleStaff on the first staff has no visible staff before it.
  EXPECT_EQ(one.GetItem(1)->GetVisibility(), kVisNever);
  EXPECT_EQ(one.GetItem(2)->GetVisibility(), kVisAlways);
  EXPECT_EQ(one.GetItem(3)->GetVisibility(), kVisNever);
  // On the second staff the same single-staff setting becomes top-staff visibility, so the mapped
  // value depends on which staff holds the item.
  EXPECT_EQ(r.score->GetStaff(1)->GetItem(1)->GetVisibility(), kVisTopStaff);
}

// Writes 500 more bar lines than kMaxExportStaffRecords; the read-back staff has exactly
// kMaxExportStaffRecords items, enclosing bar lines included, and the stream still ends cleanly,
// so the item count written matches the records actually written.
TEST(OlderScoreExport, AVeryLongStaffIsCutAtTheRecordLimit) {
  TMusicScore score;
  TStaffBuilder b(AddStaff(score, u"Long"));
  for (int i = 0; i < kMaxExportStaffRecords + 500; ++i) b.Bar();
  Exported r = ExportAndRead(score);
  ASSERT_FALSE(r.error);
  EXPECT_TRUE(r.consumedAll);
  EXPECT_EQ(r.score->GetStaff(0)->GetItemCount(), kMaxExportStaffRecords);
}

// One lyric line with hyphenated syllables and top placement must come back equal, line and
// placement both.
TEST(OlderScoreExport, LyricsTravelWithTheStaff) {
  TMusicScore score;
  TMusicStaff& staff = AddStaff(score, u"Sung");
  TStaffLyrics& lyrics = staff.MakeLyrics();
  auto line = std::make_unique<TLyricText>();
  line->ReadFromEdit(u"A-ve Ma-ri-a", true);
  lyrics.Add(std::move(line));
  lyrics.SetPlacement(kLyricsTop);
  Exported r = ExportAndRead(score);
  ASSERT_FALSE(r.error);
  const TStaffLyrics* back = r.score->GetStaff(0)->GetLyrics();
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->GetCount(), 1);
  EXPECT_TRUE(*back->GetLine(0) == *lyrics.GetLine(0));
  EXPECT_EQ(back->GetPlacement(), kLyricsTop);
}

// Staff names and lyrics go out in the code page of their font's character set and read back
// whole: Cyrillic in Windows-1251, Japanese in Shift-JIS. What a page cannot hold becomes "?".
TEST(OlderScoreExport, TextsTravelInTheirFontsCodePages) {
  // Gives the staff bold font character set 204 and the lyric font 128 while keeping face and
  // size; the staff name is encoded with the first and the lyrics with the second.
  TMusicScore score;
  for (const auto& [index, charSet] : {std::pair{kFontStaffBold, 204}, std::pair{kFontStaffLyric, 128}}) {
    TFontSpec* font = score.GetFonts().GetTextFont(index);
    font->Set(font->Face(), 0, font->Size(), charSet);
  }
  TMusicStaff& staff = AddStaff(score, u"\u0413\u043e\u043b\u043e\u0441 \u65e5");
  auto line = std::make_unique<TLyricText>();
  line->ReadFromEdit(u"\u65e5-\u672c \u8a9e", true);
  staff.MakeLyrics().Add(std::move(line));
  Exported r = ExportAndRead(score);
  ASSERT_FALSE(r.error);
  const TMusicStaff* back = r.score->GetStaff(0);
  // The name's last character has no place in the name font's page, so it returns as a question
  // mark while the rest of the name is kept.
  EXPECT_EQ(std::u16string(back->GetName()), u"\u0413\u043e\u043b\u043e\u0441 ?");
  ASSERT_NE(back->GetLyrics(), nullptr);
  EXPECT_TRUE(*back->GetLyrics()->GetLine(0) == *staff.GetLyrics()->GetLine(0));
}

// The file export begins with a six-byte tag ending in a NUL byte and loads through the regular
// file reader as an older, old-format, compressed score; its three items are the note and the two
// enclosing bar lines.
TEST(OlderScoreExport, TheExportFileIsTaggedCompressedAndLoads) {
  TTempFolder folder;
  TMusicScore score;
  TStaffBuilder b(AddStaff(score, u"Solo"));
  b.Note(1);
  const std::string path = folder / "old.kvt";
  ASSERT_TRUE(ExportScoreFile175(path, score));
  EXPECT_EQ(TTempFolder::ReadFile(path).substr(0, 6), std::string("[KVZ]") + '\0');
  TScoreFileHeader header;
  std::unique_ptr<TMusicScore> back = ReadScoreFromFile(path.c_str(), header, TServices{}).score;
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(header.status, TLoadStatus::kOlder);
  EXPECT_TRUE(back->IsOldFormatVersion());
  EXPECT_TRUE(back->GetCompressed());
  EXPECT_EQ(back->GetStaff(0)->GetItemCount(), 3);
}

// Exporting to a path that is a link is checked by TLinkedOutput's ExpectWrittenThroughLinks, and
// the file at the real path must then load as an older score.
TEST(OlderScoreExport, ALinkedExportFileIsReplacedThroughItsLinks) {
  TTempFolder folder;
  TMusicScore score;
  TStaffBuilder b(AddStaff(score, u"Solo"));
  b.Note(1);
  TLinkedOutput output(folder, "old.kvt");
  ASSERT_TRUE(ExportScoreFile175(output.LinkPath(), score));
  output.ExpectWrittenThroughLinks();
  TScoreFileHeader header;
  EXPECT_NE(ReadScoreFromFile(output.RealPath().c_str(), header, TServices{}).score, nullptr);
  EXPECT_EQ(header.status, TLoadStatus::kOlder);
}

}  // namespace
}  // namespace kvt
