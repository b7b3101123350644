/*
 * Tests saving and loading whole score files in plain and compressed form, loading the older
 * layout, spotting and repairing in memory the damage of a text-mode copy (each LF turned into CR
 * LF), and the status reported for cut, changed or refused files. The BinaryScoreFile fixture owns
 * a temporary folder, one header that every Load overwrites with its status and version, and a
 * loaded sample score that Saved writes into the folder. Since the header is shared, each check of
 * header.status must come right after the load it describes. Damaged copies are made from the
 * saved bytes and written under fixed names, overwriting the previous case's file.
 */
#include "notation/files/binary/binary_score_file.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "notation/staff/music_staff.h"
#include "notation/files/older/older_score_export.h"
#include "notation/files/text/score_text_writer.h"
#include "notation/services/services.h"
#include "tests/notation/layout_bytes.h"
#include "tests/notation/older_layout_fixture.h"
#include "tests/notation/score_text_fixture.h"
#include "tests/utils/byte_vector_stream.h"
#include "tests/utils/linked_output.h"
#include "tests/utils/scoped_env.h"
#include "tests/utils/temp_folder.h"
#include "utils/text_encoding.h"
#include "utils/zlib_out_stream.h"

namespace kvt {
namespace {

using score_text_test::MakeLoadedSampleScore;
using score_text_test::SameText;
using score_text_test::WriteScore;
using test::TLayoutBytes;

// Every LF turned into CR LF, as a text-mode copy does.
std::string TextModeCopy(const std::string& bytes) {
  // A CR goes before every LF, so an existing CR LF pair becomes CR CR LF and the copy is never
  // shorter than the input; for example "a\nb" becomes "a\r\nb".
  std::string out;
  for (char c : bytes) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

class BinaryScoreFile : public testing::Test {
protected:
  // Only the score is returned; the status and format version land in the fixture's header, which
  // each call reuses.
  std::unique_ptr<TMusicScore> Load(const std::string& path) {
    return ReadScoreFromFile(path.c_str(), header, TServices{}).score;
  }
  // A failed write is reported as a test failure, yet the path is still returned, so a later read
  // finds no file; saving again under the same name overwrites the earlier file.
  std::string Saved(bool compressed, const std::string& name = "song.kvt") {
    const std::string path = folder / name;
    EXPECT_TRUE(WriteScoreToFile(path.c_str(), compressed, *sample));
    return path;
  }

  TTempFolder folder;
  TScoreFileHeader header;
  // The score that tests save and compare against; no test here changes it.
  std::unique_ptr<TMusicScore> sample = MakeLoadedSampleScore();
};

class BinaryScoreRoundTrip : public BinaryScoreFile, public testing::WithParamInterface<bool> {};

TEST_P(BinaryScoreRoundTrip, ReadsBackToTheSameTextAndWritesTheSameBytes) {
  // The parameter is true for the compressed form.
  const bool compressed = GetParam();
  const std::string text = WriteScore(*sample);
  const std::string path = Saved(compressed);
  const std::string bytes = TTempFolder::ReadFile(path);
  // A compressed file starts with the five tag characters and a NUL, six bytes in all; a plain
  // file must not.
  EXPECT_EQ(bytes.compare(0, 6, std::string("[KVZ]") + '\0') == 0, compressed);
  if (!compressed) {
    // Plain: the header, then exactly the text writer's bytes.
    ASSERT_GT(bytes.size(), text.size());
    EXPECT_EQ(bytes.substr(bytes.size() - text.size()), text);
  }

  // The score read back must carry the current format version, remember its form and give the same
  // text as the sample.
  std::unique_ptr<TMusicScore> loaded = Load(path);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(header.status, TLoadStatus::kLoaded);
  EXPECT_EQ(header.formatVersion, kScoreFormatVersion);
  EXPECT_EQ(loaded->GetCompressed(), compressed);
  EXPECT_TRUE(SameText(WriteScore(*loaded), text));

  // Saving the loaded score again must give the very same bytes, so a load and save round trip is
  // byte-stable in both forms.
  const std::string again = folder / "again.kvt";
  ASSERT_TRUE(WriteScoreToFile(again.c_str(), compressed, *loaded));
  EXPECT_EQ(TTempFolder::ReadFile(again), bytes);
}

// Names the two instances Compressed and Plain instead of by their index.
INSTANTIATE_TEST_SUITE_P(CompressedOrPlain, BinaryScoreRoundTrip, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Compressed" : "Plain");
                         });

// The score is written to the link's path and read back from the real path, so the new content
// must reach the link's target.
TEST_F(BinaryScoreFile, ALinkedFileIsReplacedThroughItsLinks) {
  TLinkedOutput output(folder, "linked.kvt");
  ASSERT_TRUE(WriteScoreToFile(output.LinkPath().c_str(), true, *sample));
  output.ExpectWrittenThroughLinks();
  std::unique_ptr<TMusicScore> loaded = Load(output.RealPath());
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(SameText(WriteScore(*loaded), WriteScore(*sample)));
}

// One byte is too short for a score file but not empty: it gives a new score with one staff and
// status kNew, unlike the empty file below.
TEST_F(BinaryScoreFile, OneByteIsANewScoreWithOneStaff) {
  TByteVectorStream stream(std::string("x"));
  std::unique_ptr<TMusicScore> score = LoadScore(stream, header, TServices{}).score;
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(header.status, TLoadStatus::kNew);
  EXPECT_EQ(score->GetStaffCount(), 1);
}

// An empty file and a missing one both give no score and kNotScore, so the status alone does not
// tell them apart.
TEST_F(BinaryScoreFile, AnEmptyOrMissingFileIsNoScore) {
  const std::string empty = folder / "empty.kvt";
  TTempFolder::WriteFile(empty, "");
  EXPECT_EQ(Load(empty), nullptr);
  EXPECT_EQ(header.status, TLoadStatus::kNotScore);
  EXPECT_EQ(Load(folder / "missing.kvt"), nullptr);
  EXPECT_EQ(header.status, TLoadStatus::kNotScore);
}

// The header and body are built field by field; the date field must come back as the score's
// packed date, and the one staff must hold three items.
TEST_F(BinaryScoreFile, AnOlderLayoutLoadsMarkedOlderWithTheHeadersDate) {
  TLayoutBytes bytes;
  bytes.Str("[Tarlowmede Sorbyle]").U16(0).Str("[Tarlowmede Razadove]").U16(0x014B).U16(2);
  bytes.U16(0).Str("N/A").Str("code").U16(0x5A42).U32(0).U16(0).U16(20);
  bytes.Raw(test::OneStaffBody(20, {test::NoteRecord(2, 1)}));
  TByteVectorStream stream(bytes.Bytes());
  std::unique_ptr<TMusicScore> score = LoadScore(stream, header, TServices{}).score;
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(header.status, TLoadStatus::kOlder);
  EXPECT_TRUE(score->IsOldFormatVersion());
  EXPECT_EQ(score->GetDate().GetPacked(), 0x5A42);
  EXPECT_EQ(score->GetStaff(0)->GetItemCount(), 3);
}

// TMPDIR points at a folder that does not exist, so the repair must succeed without making any
// temporary file.
TEST_F(BinaryScoreFile, ATextModeCopyIsRepaired) {
  // The repair works in memory: a temporary folder where nothing can be made does not stop it.
  TScopedEnv noTemporaryFolder("TMPDIR", (folder / "missing").c_str());
  for (bool compressed : {true, false}) {
    const std::string path = Saved(compressed);
    const std::string damaged = folder / "damaged.kvt";
    const std::string damagedBytes = TextModeCopy(TTempFolder::ReadFile(path));
    TTempFolder::WriteFile(damaged, damagedBytes);
    // Only the compressed copy is checked to fail a plain load: its data no longer matches, so the
    // status is kNotScore or kCorrupt, and IsTextModeCopyDamage must still recognize the damage
    // from that status.
    if (compressed) {
      Load(damaged);
      EXPECT_TRUE(header.status == TLoadStatus::kNotScore || header.status == TLoadStatus::kCorrupt)
          << static_cast<int>(header.status);
      EXPECT_TRUE(IsTextModeCopyDamage(damaged.c_str(), header.status));
    }
    // For both forms the repair must give kLoaded and the sample's text, while the damaged file on
    // disk is left untouched.
    std::unique_ptr<TMusicScore> repaired = ReadScoreFromFileRepairing(damaged.c_str(), header, TServices{}).score;
    ASSERT_NE(repaired, nullptr) << compressed;
    EXPECT_EQ(header.status, TLoadStatus::kLoaded) << compressed;
    EXPECT_TRUE(SameText(WriteScore(*repaired), WriteScore(*sample))) << compressed;
    EXPECT_EQ(TTempFolder::ReadFile(damaged), damagedBytes) << "the damaged file stays as it was";
  }
  // Nothing is left in the folder but the two files.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()),
            2);
}

// A cut file whose every line feed follows a carriage return (the score text body writes CR LF)
// looks like a text-mode copy. Here the header's date, written as CR LF, makes the repair
// give no score; the part the first load read is kept, with its status.
TEST_F(BinaryScoreFile, AFailedRepairKeepsThePartThatLoaded) {
  // The header and text are written by hand rather than through WriteScoreToFile, so that the
  // header's date can be set to bytes that read as CR LF.
  TByteVectorStream out(std::vector<uint8_t>{});
  TScoreHeaderFields fields;
  fields.date = 0x0A0D;  // written low byte first: CR LF
  WriteScoreHeader(out, fields);
  WriteScoreText(out, *sample);
  std::string bytes(out.Bytes().begin(), out.Bytes().end());
  // Two thirds of the bytes are kept, so the end line is lost and the text loads only in part; a
  // CR left alone at the cut end is dropped so the cut does not end inside a CR LF pair.
  bytes.resize(bytes.size() * 2 / 3);
  if (bytes.back() == '\r') bytes.pop_back();
  const std::string cut = folder / "cut.kvt";
  TTempFolder::WriteFile(cut, bytes);
  TScoreFileHeader firstHeader;
  // The first plain load must give a partial score and a status that the damage check takes for a
  // text-mode copy; these asserts keep the fixture honest.
  const TScoreLoadResult first = ReadScoreFromFile(cut.c_str(), firstHeader, TServices{});
  ASSERT_NE(first.score, nullptr) << "the fixture must load in part";
  ASSERT_TRUE(IsTextModeCopyDamage(cut.c_str(), first.status));
  TScoreFileHeader repairHeader;
  ASSERT_EQ(ReadRepairedScoreFile(cut.c_str(), repairHeader, TServices{}).score, nullptr)
      << "the fixture's repair must fail";

  // With the repair failing, ReadScoreFromFileRepairing must hand back the first load's result:
  // the same status, header date and staff count, and textModeDamage stays false because no repair
  // was used.
  const TScoreLoadResult loaded = ReadScoreFromFileRepairing(cut.c_str(), header, TServices{});
  ASSERT_NE(loaded.score, nullptr);
  EXPECT_EQ(loaded.status, first.status);
  EXPECT_EQ(header.status, firstHeader.status);
  EXPECT_EQ(header.date, 0x0A0D);
  EXPECT_EQ(loaded.score->GetStaffCount(), first.score->GetStaffCount());
  EXPECT_FALSE(loaded.repaired.textModeDamage);
}

// Text whose lines all end in CR LF looks like a text-mode copy, yet the repair must not turn it
// into a score.
TEST_F(BinaryScoreFile, TextWithCrLfLinesIsStillNoScore) {
  const std::string path = folder / "letter.kvt";
  TTempFolder::WriteFile(path, "Dear reader,\r\nthis is no score.\r\n");
  EXPECT_EQ(ReadScoreFromFileRepairing(path.c_str(), header, TServices{}).score, nullptr);
  EXPECT_EQ(header.status, TLoadStatus::kNotScore);
}

// For a missing file the damage check answers false instead of judging from the kNotScore status
// alone.
TEST_F(BinaryScoreFile, AMissingFileIsNoTextModeCopy) {
  const std::string path = folder / "missing.kvt";
  EXPECT_FALSE(IsTextModeCopyDamage(path.c_str(), TLoadStatus::kNotScore));
  EXPECT_EQ(ReadScoreFromFileRepairing(path.c_str(), header, TServices{}).score, nullptr);
  EXPECT_EQ(header.status, TLoadStatus::kNotScore);
}

// The damaged copy of the older export is compared with the undamaged export as loaded, not with
// the sample, and keeps the kOlder status.
TEST_F(BinaryScoreFile, AnOlderExportDamagedByATextModeCopyIsRepaired) {
  const std::string path = folder / "old.kvt";
  ASSERT_TRUE(ExportScoreFile175(path, *sample));
  const std::string damaged = folder / "damaged.kvt";
  TTempFolder::WriteFile(damaged, TextModeCopy(TTempFolder::ReadFile(path)));
  std::unique_ptr<TMusicScore> original = Load(path);
  ASSERT_NE(original, nullptr);
  std::unique_ptr<TMusicScore> repaired = ReadScoreFromFileRepairing(damaged.c_str(), header, TServices{}).score;
  ASSERT_NE(repaired, nullptr);
  EXPECT_EQ(header.status, TLoadStatus::kOlder);
  EXPECT_TRUE(SameText(WriteScore(*repaired), WriteScore(*original)));
}

// Damaged files load as far as they are sound and say so; none passes for a whole one.
struct DamageCase {
  const char* name;
  // Takes the saved bytes and returns the damaged bytes.
  std::string (*damage)(const std::string& bytes);
  // When true a partial score must come back; when false a score may still come back, but then it
  // must be marked corrupt.
  bool scoreExpected;
  // Plain score text has no check sum: changed bytes inside it read as other text.
  bool plainToo = true;
};
// Lets the test framework print a case by its name instead of its raw fields.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class BinaryScoreDamage : public BinaryScoreFile, public testing::WithParamInterface<DamageCase> {};

// For each form the damaged copy is loaded; any score that comes back must be marked kCorrupt,
// never kLoaded.
TEST_P(BinaryScoreDamage, ReportsCorruptionNeverSuccess) {
  for (bool compressed : {true, false}) {
    if (!compressed && !GetParam().plainToo) continue;
    const std::string damaged = folder / "damaged.kvt";
    TTempFolder::WriteFile(damaged, GetParam().damage(TTempFolder::ReadFile(Saved(compressed))));
    std::unique_ptr<TMusicScore> score = Load(damaged);
    // The check sum of compressed data finds any damage; plain data cut in its header is no
    // score file.
    if (compressed)
      EXPECT_EQ(header.status, TLoadStatus::kCorrupt);
    else
      EXPECT_TRUE(header.status == TLoadStatus::kCorrupt || header.status == TLoadStatus::kNotScore)
          << static_cast<int>(header.status);
    if (GetParam().scoreExpected) {
      EXPECT_NE(score, nullptr) << compressed;
    }
    if (score != nullptr) {
      EXPECT_EQ(header.status, TLoadStatus::kCorrupt) << compressed;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BinaryScoreDamage,
    testing::Values(
        DamageCase{"CutInHalf", [](const std::string& b) { return b.substr(0, b.size() / 2); }, true},
        DamageCase{"CutBeforeTheLastBytes",
                   [](const std::string& b) { return b.substr(0, b.size() - 3); }, true},
        DamageCase{"CutInTheHeader", [](const std::string& b) { return b.substr(0, 30); }, false},
        DamageCase{"BytesChangedInTheMiddle",
                   [](const std::string& b) {
                     std::string d = b;
                     // XOR with a non-zero value changes each of the eight bytes from the middle
                     // on.
                     for (size_t i = d.size() / 2; i < d.size() / 2 + 8; ++i) d[i] = static_cast<char>(d[i] ^ 0x5A);
                     return d;
                   },
                   false, false}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// Damaged bodies of the older layout: each loads what is sound and reports status 7.
std::string OlderFile(int version, const std::string& body) {
  // The older layout's header of the given version followed by the body.
  return TLayoutBytes().Header(version).Raw(body).Bytes();
}

// A one-staff body of version 16 with no items and the given staff fields.
std::string StaffWith(const test::TOlderStaffFields& fields) { return test::OneStaffBody(16, {}, fields); }

// Each case breaks one thing in an otherwise sound older file; loaded plain and compressed, each
// must still give a score with at least one staff, marked kCorrupt.
TEST_F(BinaryScoreFile, DamagedOlderLayoutsLoadAsCorrupt) {
  test::TOlderStaffFields badColor;
  badColor.color = 40;
  test::TOlderStaffFields badChannel;
  badChannel.channel = 99;
  test::TOlderScorePart zeroStaffSize;
  zeroStaffSize.staffSize = 0;
  const std::string clef = TLayoutBytes().U16(0).U8(0).U16(9).U16(0).Bytes();
  const std::string nested =
      TLayoutBytes().U16(10).U8(0).U16(2).U16(0).U16(0).U16(0x0500).U16(2).Raw(test::NoteRecord(2, 1))
          .U16(10).U8(0).U16(2).U16(0).U16(0).U16(0x0500).U16(1).Raw(test::NoteRecord(2, 3)).Bytes();
  const std::string tempoZero = TLayoutBytes().U16(6).U8(0).U8(0).U8(0).U16(0).U8(2).Str("").Bytes();
  const std::string dynamic = TLayoutBytes().U16(7).U8(0).U8(0).U8(0).U8(14).U16(0).U16(0).Bytes();
  // Three hundred staves, each with its fields and items, written after the score part and the
  // staff count.
  TLayoutBytes manyStaves;
  test::AppendScorePart(manyStaves, 16, {});
  manyStaves.U16(300);
  for (int i = 0; i < 300; ++i) {
    test::AppendStaffFields(manyStaves, 16, {});
    test::AppendStaffItems(manyStaves, 2, {});
  }
  // The undamaged one-staff body; CutShort drops its last four bytes, and the end of the test
  // loads it whole to show that only the damage makes a case corrupt.
  const std::string whole = test::OneStaffBody(16, {test::NoteRecord(2, 1), test::BarRecord(0)});
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"StaffColour", OlderFile(16, StaffWith(badColor))},
      {"StaffChannel", OlderFile(16, StaffWith(badChannel))},
      {"StaffSizeZero", OlderFile(16, test::OneStaffBody(16, {}, {}, zeroStaffSize))},
      {"ClefType", OlderFile(16, test::OneStaffBody(16, {clef}))},
      {"ChordInAChord", OlderFile(16, test::OneStaffBody(16, {nested}))},
      {"TempoZero", OlderFile(24, test::OneStaffBody(24, {tempoZero}))},
      {"DynamicLevel", OlderFile(16, test::OneStaffBody(16, {dynamic}))},
      {"TooManyStaves", OlderFile(16, manyStaves.Bytes())},
      {"CutShort", OlderFile(16, whole.substr(0, whole.size() - 4))},
      {"UnknownItem", OlderFile(16, test::OneStaffBody(16, {TLayoutBytes().U16(77).Bytes()}))},
  };
  for (const Case& c : cases) {
    for (bool compressed : {false, true}) {
      std::string bytes = c.bytes;
      // The compressed variant passes the very same bytes through the tagged zlib stream.
      if (compressed) {
        TByteVectorStream packed;
        {
          TKRVZLibOutStream out(TKRVZLibInStream::kModeTagged, &packed);
          out.Write(bytes.data(), static_cast<int>(bytes.size()));
          ASSERT_TRUE(out.End());
        }
        bytes = packed.Text();
      }
      const std::string path = folder / "damaged.kvt";
      TTempFolder::WriteFile(path, bytes);
      std::unique_ptr<TMusicScore> score = Load(path);
      ASSERT_NE(score, nullptr) << c.name;
      EXPECT_EQ(header.status, TLoadStatus::kCorrupt) << c.name << (compressed ? " compressed" : "");
      EXPECT_GE(score->GetStaffCount(), 1) << c.name;
    }
  }
  // The same file undamaged loads as an older version.
  TTempFolder::WriteFile(folder / "whole.kvt", OlderFile(16, whole));
  ASSERT_NE(Load(folder / "whole.kvt"), nullptr);
  EXPECT_EQ(header.status, TLoadStatus::kOlder);
}

// A compressed older export cut to half its size, or five bytes short, still loads in part and is
// marked corrupt.
TEST_F(BinaryScoreFile, ATruncatedCompressedOlderExportIsCorrupt) {
  const std::string path = folder / "old.kvt";
  ASSERT_TRUE(ExportScoreFile175(path, *sample));
  const std::string bytes = TTempFolder::ReadFile(path);
  for (size_t keep : {bytes.size() / 2, bytes.size() - 5}) {
    TTempFolder::WriteFile(path, bytes.substr(0, keep));
    std::unique_ptr<TMusicScore> score = Load(path);
    ASSERT_NE(score, nullptr) << keep;
    EXPECT_EQ(header.status, TLoadStatus::kCorrupt) << keep;
  }
}

// Each header check refuses the file with its own status and gives no score.
TEST_F(BinaryScoreFile, TheHeaderChecksRefuseWithTheirStatus) {
  struct Case {
    std::string bytes;
    TLoadStatus status;
  } cases[] = {
      {TLayoutBytes().Header(37).Raw("!TarlowmedeRazadove(2.75)\r\n").Bytes(), TLoadStatus::kTooNew},
      {TLayoutBytes().Header(36, "[Tarlowmede Sorbyle]", 3).Bytes(), TLoadStatus::kNewerApp},
      {TLayoutBytes().Header(36, "[Tarlowmede Sorbyle]", 0, "[Someone]").Bytes(), TLoadStatus::kRefused},
      {TLayoutBytes().Header(36).Raw("no score text here").Bytes(), TLoadStatus::kNotScore},
      // Tagged as compressed, but no zlib data follows: damage, not a foreign file.
      {std::string("[KVZ]") + '\0' + std::string(40, 'z'), TLoadStatus::kCorrupt},
  };
  for (const Case& c : cases) {
    const std::string path = folder / "refused.kvt";
    TTempFolder::WriteFile(path, c.bytes);
    EXPECT_EQ(Load(path), nullptr);
    EXPECT_EQ(header.status, c.status);
  }
}

// "[KVZ]"-tagged zlib data of the bytes in stored blocks, so that each byte of the data stands
// unchanged in the file and damage can be aimed at one field.
std::string StoredCompressedFile(const std::string& bytes) {
  // compressBound gives the largest size compress2 can need; level 0 writes stored blocks,
  // compress2 sets size to the bytes it wrote, and resize cuts the buffer to that.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string packed(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                      reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()), 0),
            Z_OK);
  packed.resize(size);
  return std::string("[KVZ]") + '\0' + packed;
}

// Damage that makes the header read as a refusal (a newer format, a newer application) is
// still damage: the check sum says so, and the status is the corrupt one, not the refusal.
TEST_F(BinaryScoreFile, DamagedCompressedDataIsNeverTakenForARefusal) {
  const std::string head = TLayoutBytes().Header(36).Bytes();
  const std::string whole = StoredCompressedFile(head + WriteScore(*sample));
  // Stored blocks leave the header unchanged inside the file, so find gives its offset and a
  // single header field can be changed in place.
  const size_t at = whole.find(head);
  ASSERT_NE(at, std::string::npos);
  const struct {
    const char* name;
    size_t offset;  // in the header
    char value;
  } cases[] = {
      {"format version 40", head.size() - 2, 40},
      {"reserved field 1", std::strlen("[Tarlowmede Sorbyle]") + 1, 1},
  };
  const std::string path = folder / "damaged.kvt";
  for (const auto& c : cases) {
    std::string damaged = whole;
    // The changed byte makes the header read as a refusal, but the zlib check sum no longer
    // matches, so the status must be kCorrupt.
    damaged[at + c.offset] = c.value;
    TTempFolder::WriteFile(path, damaged);
    EXPECT_EQ(Load(path), nullptr) << c.name;
    EXPECT_EQ(header.status, TLoadStatus::kCorrupt) << c.name;
  }
  // A byte changed past the tag (each one of the header's, then every 11th) is found, unless
  // it changed only bits the data does not use (the padding of the last compressed byte).
  const std::string packed = TTempFolder::ReadFile(Saved(true));
  const std::string text = WriteScore(*sample);
  // The six tag bytes are skipped; each byte up to offset 128 is changed, then every 11th one.
  for (size_t i = 6; i < packed.size(); i += i < 128 ? 1 : 11) {
    std::string damaged = packed;
    // XOR with this value flips two bits of the byte.
    damaged[i] = static_cast<char>(damaged[i] ^ 0x24);
    TTempFolder::WriteFile(path, damaged);
    std::unique_ptr<TMusicScore> score = Load(path);
    // Corruption is the expected outcome; any other load must be whole, with kLoaded and the
    // sample's exact text.
    if (header.status == TLoadStatus::kCorrupt) continue;
    ASSERT_EQ(header.status, TLoadStatus::kLoaded) << "byte " << i;
    ASSERT_NE(score, nullptr) << "byte " << i;
    EXPECT_TRUE(SameText(WriteScore(*score), text)) << "byte " << i;
  }
}

TEST_F(BinaryScoreFile, ScoreTextWithoutItsEndLineIsCorrupt) {
  std::string text = WriteScore(*sample);
  // Resizing to the end line's position drops that line and everything after it.
  text.resize(text.find("!TarlowmedeRazadove-End"));
  const std::string path = folder / "cut.kvt";
  TTempFolder::WriteFile(path, TLayoutBytes().Header(36).Raw(text).Bytes());
  std::unique_ptr<TMusicScore> score = Load(path);
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(header.status, TLoadStatus::kCorrupt);
}

// With backups on and one kept, the file's old bytes must end up in the .bak file next to it.
TEST_F(BinaryScoreFile, SavingKeepsABackupAndAFailedSaveKeepsTheOldFile) {
  const std::string path = Saved(true);
  const std::string before = TTempFolder::ReadFile(path);
  TMusicScore other;
  other.AddStaff(std::make_unique<TMusicStaff>());
  TSaveBackups backups;
  backups.enabled = true;
  backups.keep = 1;
  ASSERT_TRUE(WriteScoreToFile(path.c_str(), false, other, backups));
  EXPECT_EQ(TTempFolder::ReadFile(path + ".bak"), before);

  // A folder standing where the file should go: nothing in it changes.
  const std::string blocked = folder / "blocked.kvt";
  // A directory stands at the target path: the write must fail and the directory's content must
  // stay.
  std::filesystem::create_directory(blocked);
  TTempFolder::WriteFile(blocked + "/keep", "kept");
  EXPECT_FALSE(WriteScoreToFile(blocked.c_str(), true, other));
  EXPECT_EQ(TTempFolder::ReadFile(blocked + "/keep"), "kept");
  // A save into a folder that does not exist must fail as well.
  EXPECT_FALSE(WriteScoreToFile((folder / "no/such/folder.kvt").c_str(), true, other));
}

// ReadScoreSettings reads only the settings of current and older files; title, starting bar and
// mirrored margins must match the sample.
TEST_F(BinaryScoreFile, SettingsOfCurrentAndOlderFiles) {
  const std::string current = Saved(true);
  const std::string older = folder / "old.kvt";
  ASSERT_TRUE(ExportScoreFile175(older, *sample));
  for (const std::string& path : {current, older}) {
    TScoreSettingsBlock settings;
    ASSERT_TRUE(ReadScoreSettings(path.c_str(), header, settings)) << path;
    EXPECT_EQ(std::u16string(settings.songInfo.title), sample->GetSongInfoText(kSongTitle));
    EXPECT_EQ(settings.startingBar, sample->GetStartingBar());
    EXPECT_EQ(settings.margins.mirror, sample->GetMargins().mirror);
  }
  TScoreSettingsBlock settings;
  // Both a one-byte stream and a missing file give no settings.
  TByteVectorStream tiny(std::string("x"));
  EXPECT_FALSE(ReadScoreSettings(tiny, header, settings));
  EXPECT_FALSE(ReadScoreSettings((folder / "missing.kvt").c_str(), header, settings));
}

}  // namespace
}  // namespace kvt
