// Generated scores of the kind musicians write, through every score format the notation
// library writes: what comes back must be what went out.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "notation/files/binary/binary_score_file.h"
#include "notation/files/older/older_score_export.h"
#include "notation/files/text/clip_exchange.h"
#include "notation/items/lyric_text.h"
#include "notation/items/multi_measure_rest.h"
#include "notation/items/music_note.h"
#include "notation/items/rest_note.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "notation/staff/staff_lyrics.h"
#include "tests/notation/realistic_score.h"
#include "tests/notation/score_text_fixture.h"
#include "tests/utils/byte_vector_stream.h"
#include "tests/utils/temp_folder.h"

namespace kvt {
namespace {

using score_text_test::SameText;
using score_text_test::TTextStream;
using score_text_test::WriteScore;

// A lone voice, a small ensemble with the piano's braced pair, and a full orchestra.
const TRealisticScoreCase kRealisticCases[] = {
    {1, 40, 3}, {3, 60, 11}, {6, 30, 29}, {13, 20, 47}, {16, 24, 5}, {24, 20, 71},
};

// What the older layout must keep of a staff: every note and rest with its pitches and
// duration. A multi-bar rest counts as the whole rests the export writes for it.
std::vector<std::string> TimedItems(const TMusicStaff& staff) {
  std::vector<std::string> out;
  for (int i = 1; i < staff.GetLastIndex(); ++i) {
    const TNotatedItem& item = *staff.GetItem(i);
    if (item.GetType() == kItemMultiBarRest) {
      const int bars = static_cast<const TMultiMeasureRest&>(item).GetNumBars();
      for (int bar = 0; bar < bars; ++bar) out.push_back("rest 0/0");
      continue;
    }
    if (!item.IsSongNoteClass()) continue;
    if (const TRestNote* rest = item.AsRest(); rest && rest->GetMemberCount() == 0) {
      // A whole rest fills its bar: its code, not its length, is what the file holds.
      out.push_back("rest " + std::to_string(rest->GetDurationCode()) + "/" +
                    std::to_string(rest->GetFlags() & kDotsMask));
      continue;
    }
    std::string line = item.AsRest() ? "rest chord " : "note ";
    line += std::to_string(item.GetDuration());
    for (int m = 0; m < item.GetMemberCount(); ++m) {
      const TMusicNote& note = *item.GetMember(m);
      line += " " + std::to_string(note.GetStaffPos()) + "/" +
              std::to_string(note.GetRawAccidental()) + "/" + std::to_string(note.GetDuration());
    }
    out.push_back(line);
  }
  return out;
}

// The staff's lyric lines as the lyrics editor shows them.
std::vector<std::u16string> LyricLines(const TMusicStaff& staff) {
  std::vector<std::u16string> lines;
  if (const TStaffLyrics* lyrics = staff.GetLyrics())
    for (int i = 0; i < lyrics->GetCount(); ++i) lines.push_back(lyrics->GetLine(i)->WriteToEdit());
  return lines;
}

class RealisticRoundTrip : public testing::TestWithParam<TRealisticScoreCase> {
protected:
  void SetUp() override {
    score = MakeRealisticScore(GetParam().staves, GetParam().bars, GetParam().seed);
    ASSERT_NE(score, nullptr);
    text = WriteScore(*score);
  }

  std::unique_ptr<TMusicScore> score;
  std::string text;
  TTempFolder folder;
};

TEST_P(RealisticRoundTrip, TextReadsBackToTheSameText) {
  TTextStream in(text);
  TScoreLoadResult loaded = ReadScoreText(*in, TServices{});
  ASSERT_NE(loaded.score, nullptr);
  EXPECT_EQ(loaded.status, TLoadStatus::kLoaded);
  EXPECT_TRUE(SameText(WriteScore(*loaded.score), text));
}

TEST_P(RealisticRoundTrip, BinaryReadsBackToTheSameTextAndBytes) {
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "plain");
    const std::string path = folder / "score.kvt";
    ASSERT_TRUE(WriteScoreToFile(path.c_str(), compressed, *score));
    TScoreFileHeader header;
    std::unique_ptr<TMusicScore> loaded =
        ReadScoreFromFile(path.c_str(), header, TServices{}).score;
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(header.status, TLoadStatus::kLoaded);
    EXPECT_TRUE(SameText(WriteScore(*loaded), text));

    const std::string again = folder / "again.kvt";
    ASSERT_TRUE(WriteScoreToFile(again.c_str(), compressed, *loaded));
    EXPECT_TRUE(TTempFolder::ReadFile(again) == TTempFolder::ReadFile(path))
        << "the bytes written again differ";
  }
}

TEST_P(RealisticRoundTrip, OlderExportKeepsEveryNoteAndRest) {
  const std::string path = folder / "older.kvt";
  ASSERT_TRUE(ExportScoreFile175(path, *score));
  TScoreFileHeader header;
  std::unique_ptr<TMusicScore> loaded = ReadScoreFromFile(path.c_str(), header, TServices{}).score;
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(header.status, TLoadStatus::kOlder);
  EXPECT_EQ(header.dataFaults, 0);
  ASSERT_EQ(loaded->GetStaffCount(), score->GetStaffCount());
  for (int s = 0; s < score->GetStaffCount(); ++s) {
    SCOPED_TRACE("staff " + std::to_string(s));
    EXPECT_EQ(TimedItems(*loaded->GetStaff(s)), TimedItems(*score->GetStaff(s)));
    EXPECT_EQ(std::u16string(loaded->GetStaff(s)->GetName()),
              std::u16string(score->GetStaff(s)->GetName()));
    EXPECT_EQ(LyricLines(*loaded->GetStaff(s)), LyricLines(*score->GetStaff(s)));
  }
}

// The score text without the staves' connections. Version 16 holds those only as one legacy
// style per staff, which the load turns back by group names: a bracket there reaches the next
// staff of the same group, so they change from one export to the next.
std::string WithoutConnections(const std::string& text) {
  std::string out;
  for (const std::string& line : score_text_test::SplitLines(text)) {
    std::string kept = line;
    const size_t field = kept.find("|WithNextStaff:");
    if (kept.rfind("|StaffProperties", 0) == 0 && field != std::string::npos)
      kept.erase(field, kept.find('|', field + 1) - field);
    out += kept + "\n";
  }
  return out;
}

// Whatever the older layout holds reads back whole: what was read exports and reads back the same.
TEST_P(RealisticRoundTrip, OlderExportOfTheReadBackScoreReadsTheSame) {
  std::unique_ptr<TMusicScore> scores[3];
  scores[0] = std::move(score);
  for (int pass = 1; pass < 3; ++pass) {
    TByteVectorStream stream;
    ASSERT_TRUE(WriteScoreFile175(stream, *scores[pass - 1]));
    stream.Rewind();
    TScoreFileHeader header;
    scores[pass] = LoadScore(stream, header, TServices{}).score;
    ASSERT_NE(scores[pass], nullptr);
    EXPECT_EQ(header.status, TLoadStatus::kOlder);
  }
  EXPECT_TRUE(SameText(WithoutConnections(WriteScore(*scores[2])),
                       WithoutConnections(WriteScore(*scores[1]))));
}

TEST_P(RealisticRoundTrip, EveryStaffCopiedAsAClipPastesBackToItsItems) {
  for (int s = 0; s < score->GetStaffCount(); ++s) {
    SCOPED_TRACE("staff " + std::to_string(s));
    TMusicStaff& staff = *score->GetStaff(s);
    const auto bytes = WriteCompressedClip(staff, 1, staff.GetLastIndex() - 1);
    ASSERT_TRUE(bytes.has_value());
    std::unique_ptr<TMusicStaff> pasted = ReadPastedClip(*bytes, TClipFormat::kScore, score.get());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(score_text_test::ItemLines(*pasted), score_text_test::ItemLines(staff));
  }
}

INSTANTIATE_TEST_SUITE_P(GeneratedScores, RealisticRoundTrip, testing::ValuesIn(kRealisticCases),
                         [](const auto& info) { return RealisticScoreCaseName(info.param); });

}  // namespace
}  // namespace kvt
