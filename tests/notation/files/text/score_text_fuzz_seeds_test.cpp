// The seed corpora of the score text and clip fuzz targets are texts this writer produces.
// Run with KVT_WRITE_FUZZ_SEEDS=1 to write them again into fuzz/corpus/; otherwise the test
// checks that every committed seed still reads cleanly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "notation/files/text/clip_text.h"
#include "notation/services/services.h"
#include "notation/files/text/score_text_reader.h"
#include "tests/notation/score_text_fixture.h"

namespace kvt {
namespace {

using namespace score_text_test;

// Each fuzz target reads its seeds from its own subdirectory here, named by the keys of `corpora`
// below.
const std::filesystem::path kCorpus = std::filesystem::path(KVT_SOURCE_DIR) / "fuzz" / "corpus";

// Builds a score with a named staff and a second, empty staff. The named staff holds a clef, a
// key, a time signature, the chosen item cases and a lyric line.
std::unique_ptr<TMusicScore> SmallTextScore() {
  auto score = std::make_unique<TMusicScore>();
  auto staff = std::make_unique<TMusicStaff>();
  staff->SetName(u"Flute");
  AddItem(*staff, TItemPtr(new TClefData(kClefTreble)));
  AddItem(*staff, TItemPtr(new TKeyData(1 << 5, 0, 6)));
  AddItem(*staff, TItemPtr(new TTimeSignatureData(3, 2)));
  for (const char* name : {"NoteEverything", "ChordSplitTwoDurations", "RestChordChord", "Text", "User", "MpcSweep",
                           "EndingFull", "BarRepeat"}) {
    // Items follow the order of the name list. A name missing from kItemCases adds nothing.
    for (const TItemCase& c : kItemCases)
      if (std::string(c.name) == name) AddItem(*staff, c.make());
  }
  staff->MakeLyrics().Add(std::make_unique<TLyricText>());
  staff->GetLyrics()->GetLine(0)->ReadFromEdit(u"la-la lu", true);
  score->AddStaff(std::move(staff));
  score->AddStaff(std::make_unique<TMusicStaff>());
  return score;
}

// Seed name (with the first byte the fuzz target reads as its options) and text.
std::map<std::string, std::string> ScoreSeeds() {
  TMusicScore empty;
  empty.AddStaff(std::make_unique<TMusicStaff>());
  const std::string small = WriteScore(*SmallTextScore());
  std::string lf = small;
  // Erasing only the '\r' of each CRLF leaves LF line ends. The search resumes at `at`, where the
  // kept '\n' now stands, so no pair is skipped.
  for (size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at)) lf.erase(at, 1);
  // The first byte of every seed is the option byte. Its low bit selects tool mode for the score
  // reader. The tool seed has no header, no end line and LF line ends.
  return {
      {"empty_staff", std::string(1, '\0') + WriteScore(empty)},
      {"small_score", std::string(1, '\0') + small},
      {"small_score_lf_bom", std::string(1, '\0') + "\xEF\xBB\xBF" + lf},
      {"tool_text", std::string(1, '\1') + "|SongInfo|Title:\"T\"\n|AddStaff|Name:\"A\"\n|Note|Dur:8th|Pos:2\n"},
  };
}

std::map<std::string, std::string> ClipSeeds() {
  TMusicStaff staff;
  const std::unique_ptr<TMusicScore> score = SmallTextScore();
  TMusicStaff* source = score->GetStaff(0);
  TOutStream framed;
  // The framed clip gets option byte 0 and the bare one byte 1. That bit is later passed to the
  // clip reader as its flag.
  WriteClipText(*source, 5, 8, *framed, false, true);
  TOutStream bare;
  WriteClipText(*source, 4, 4, *bare, false, false);
  return {
      {"clip_with_context", std::string(1, '\0') + framed.Text()},
      {"bare_note", std::string(1, '\1') + bare.Text()},
      {"plain_text", std::string(1, '\1') + "two lines\r\nof text\r\n"},
  };
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(ScoreTextFuzzSeedsTest, SeedsAreCleanWriterOutput) {
  const std::map<std::string, std::map<std::string, std::string>> corpora = {
      {"score_text_reader", ScoreSeeds()}, {"clip_reader", ClipSeeds()}};
  // With the variable set, the files are rewritten first. The checks below then read the files
  // just written.
  if (std::getenv("KVT_WRITE_FUZZ_SEEDS")) {
    for (const auto& [dir, seeds] : corpora) {
      std::filesystem::create_directories(kCorpus / dir);
      for (const auto& [name, bytes] : seeds) std::ofstream(kCorpus / dir / name, std::ios::binary) << bytes;
    }
  }
  for (const auto& [name, expected] : corpora.at("score_text_reader")) {
    const std::string bytes = ReadFile(kCorpus / "score_text_reader" / name);
    // An empty or absent file fails here, because the option byte is needed.
    ASSERT_FALSE(bytes.empty()) << name;
    // The reader sees the text without the option byte.
    TTextStream stream(std::string_view(bytes).substr(1));
    const int mode = (bytes[0] & 1) ? kScoreTextModeTool : kScoreTextModeFile;
    const TScoreLoadResult info = ReadScoreText(*stream, TServices{}, mode);
    EXPECT_TRUE(info.score) << name;
    EXPECT_EQ(info.status, TLoadStatus::kLoaded) << name;
    // Tool-mode seeds carry no end line, so endLineMissing must equal the mode bit.
    EXPECT_EQ(info.endLineMissing, (bytes[0] & 1) != 0) << name;  // tool texts have no end line
  }
  for (const auto& [name, expected] : corpora.at("clip_reader")) {
    const std::string bytes = ReadFile(kCorpus / "clip_reader" / name);
    ASSERT_FALSE(bytes.empty()) << name;
    TTextStream stream(std::string_view(bytes).substr(1));
    TMusicStaff staff;
    TClipTextReader reader(*stream, staff, (bytes[0] & 1) != 0, nullptr);
    // Each clip seed must give at least one item, and reading it must not mark the clip corrupt.
    EXPECT_GT(reader.Read().items, 0) << name;
    EXPECT_FALSE(reader.IsCorrupt()) << name;
  }
}

}  // namespace
}  // namespace kvt
