// The staves a few generated imports give, item by item, against the text they gave when
// written down: a rework of the import's passes must leave every staff as it was. Setting
// KVT_WRITE_IMPORT_TEXTS writes the texts afresh (only for a change meant to alter them).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "notation/files/text/score_text_writer.h"
#include "tests/midi/import/import_fixture.h"

namespace kvt::test {
namespace {

struct ImportTextCase {
  const char* name;
  int seed;
  int numerator;  // the time signature: numerator and power of two of the denominator
  int denominatorPower;
  int restResolution;
  int tracks;
  int bars;
};

std::string ImportedStavesText(const TMusicScore& score) {
  std::string text;
  for (int s = 0; s < score.GetStaffCount(); ++s) {
    const TMusicStaff& staff = *score.GetStaff(s);
    text += "staff " + std::to_string(s) + "\n";
    for (int i = 0; i <= staff.GetLastIndex(); ++i) {
      AppendItemLine(text, *staff.GetItem(i), kTextModeLone);
      text += '\n';
    }
  }
  return text;
}

class ImportStaffTextTest : public ImportFixture,
                            public testing::WithParamInterface<ImportTextCase> {};

// Melodies of uneven lengths with jitter, rests of every size, notes held across beats and
// bars, and a chord now and then: every case of the duration normalising.
TEST_P(ImportStaffTextTest, StavesAreAsWrittenDown) {
  const ImportTextCase& c = GetParam();
  Tracks(c.tracks + 1);
  data.GetOptions().restResolution = c.restResolution;
  Add(0, 0, TMidiMsg::TimeSignature(c.numerator, c.denominatorPower));
  const uint32_t bar = static_cast<uint32_t>(c.numerator) * (768u >> c.denominatorPower);
  std::mt19937 rng(static_cast<uint32_t>(c.seed));
  static constexpr uint32_t kLengths[] = {24, 48, 72, 96, 144, 192, 288, 384, 576, 768, 1100};
  for (int t = 1; t <= c.tracks; ++t) {
    uint32_t time = 0;
    while (time < bar * static_cast<uint32_t>(c.bars)) {
      // One draw a statement: the order of the draws is the compilers' own otherwise.
      uint32_t length = kLengths[rng() % std::size(kLengths)];
      length += rng() % 7;
      const int pitch = 40 + static_cast<int>(rng() % 40);
      const int voices = rng() % 6 == 0 ? 3 : 1;
      for (int v = 0; v < voices; ++v) {
        const uint32_t start = time + rng() % 5;
        const uint32_t end = time + length - rng() % 9;
        Note(t, t - 1, pitch + 4 * v, start, end);
      }
      time += length;
      if (rng() % 3 == 0) time += kLengths[rng() % 8];
    }
  }
  const std::string text = ImportedStavesText(Convert());

  const std::string path =
      std::string(KVT_TEST_DATA_DIR) + "/../import/data/" + c.name + ".items.txt";
  if (std::getenv("KVT_WRITE_IMPORT_TEXTS")) {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_TRUE(expected.str() == text) << "the staves differ from " << path;
}

const ImportTextCase kImportTextCases[] = {
    {"common_time", 11, 4, 2, 2, 2, 40},
    {"compound_time", 12, 6, 3, 2, 2, 40},
    {"three_four_fine_rests", 13, 3, 2, 5, 1, 60},
};

INSTANTIATE_TEST_SUITE_P(Imports, ImportStaffTextTest, testing::ValuesIn(kImportTextCases),
                         [](const testing::TestParamInfo<ImportTextCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kvt::test
