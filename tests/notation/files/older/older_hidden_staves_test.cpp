// Hidden staves of the older binary layout survive a load from the file: the visibility flags
// of the score part stand for the staves that follow them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "notation/files/binary/binary_score_file.h"
#include "notation/files/binary/score_file_header.h"
#include "notation/files/older/older_layout_io.h"
#include "notation/files/older/older_score_export.h"
#include "notation/files/older/older_score_writer.h"
#include "notation/files/text/score_text_legacy_styles.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/utils/temp_folder.h"
#include "utils/atomic_file_write.h"
#include "utils/stream.h"

namespace kvt {
namespace {

// Three staves named after their group; `visible` says which are shown.
std::unique_ptr<TMusicScore> ScoreOfThree(const std::vector<bool>& visible,
                                          const std::vector<const char16_t*>& groups) {
  auto score = std::make_unique<TMusicScore>();
  for (size_t i = 0; i < visible.size(); ++i) {
    auto staff = std::make_unique<TMusicStaff>();
    staff->SetName(u"Staff");
    staff->SetGroup(groups[i]);
    score->AddStaff(std::move(staff));
  }
  for (size_t i = 0; i < visible.size(); ++i)
    score->SetStaffIncluded(static_cast<int>(i), visible[i]);
  return score;
}

// A file of the given format version written by the layout's own writers: the header, the
// score part and each staff's fields with only its two enclosing bar lines.
bool WriteOlderFile(const std::string& path, const TMusicScore& score, int version) {
  return WriteFileAtomically(path, {}, [&](TKRVStream& s) {
    TScoreHeaderFields fields;
    fields.writerVersion = kExportWriterVersion;
    fields.fileCode = MakeScoreFileCode(score);
    fields.codePage = 0;
    fields.formatVersion = version;
    WriteScoreHeader(s, fields);
    WriteScoreProperties(s, score, version);
    s.WriteShort(score.GetStaffCount());
    for (int i = 0; i < score.GetStaffCount(); ++i) {
      WriteStaffProperties(s, *score.GetStaff(i), &score.GetFonts(), version, kLegacyStaffStandard);
      s.WriteShort(0);  // no lyrics
      s.WriteShort(0);
      s.WriteShort(0);
      s.WriteShort(2);  // the enclosing bar lines alone
    }
    return !s.IsError();
  });
}

std::vector<bool> VisibleStaves(const TMusicScore& score) {
  std::vector<bool> shown;
  for (int i = 0; i < score.GetStaffCount(); ++i) shown.push_back(score.IsStaffIncluded(i));
  return shown;
}

struct TLoaded {
  std::unique_ptr<TMusicScore> score;
  TScoreFileHeader header;
};

TLoaded Load(const std::string& path) {
  TLoaded r;
  r.score = ReadScoreFromFileRepairing(path.c_str(), r.header, TServices{}).score;
  return r;
}

// The score written at version v and loaded from its file; no score when the write failed.
TLoaded WriteAndLoad(const TMusicScore& score, int v) {
  TTempFolder folder;
  const std::string path = folder / "vis.kvt";
  if (!WriteOlderFile(path, score, v)) return TLoaded{};
  return Load(path);
}

// Every version that stores the flags, one from each run of versions with its own score part.
class OlderHiddenStaves : public testing::TestWithParam<int> {};

TEST_P(OlderHiddenStaves, TheHiddenMiddleStaffStaysHidden) {
  const int v = GetParam();
  TLoaded r = WriteAndLoad(*ScoreOfThree({true, false, true}, {u"A", u"A", u"A"}), v);
  ASSERT_NE(r.score, nullptr) << "version " << v;
  EXPECT_EQ(r.header.status, v < 33 ? TLoadStatus::kOlder : TLoadStatus::kLoaded)
      << "version " << v;
  ASSERT_EQ(r.score->GetStaffCount(), 3) << "version " << v;
  EXPECT_EQ(VisibleStaves(*r.score), (std::vector<bool>{true, false, true})) << "version " << v;
}

// With no staff visible the first staff's group is shown, whatever its place in the file.
TEST_P(OlderHiddenStaves, NoVisibleStaffShowsTheFirstStaffsGroup) {
  const int v = GetParam();
  TLoaded r = WriteAndLoad(*ScoreOfThree({false, false, false}, {u"Keys", u"Winds", u"Keys"}), v);
  ASSERT_NE(r.score, nullptr) << "version " << v;
  EXPECT_EQ(VisibleStaves(*r.score), (std::vector<bool>{true, false, true})) << "version " << v;
}

INSTANTIATE_TEST_SUITE_P(FromEightToThirtyFour, OlderHiddenStaves,
                         testing::Values(8, 9, 10, 15, 16, 17, 19, 23, 26, 28, 29, 31, 33, 34));

// The export command's own file (version 16, compressed) keeps a hidden staff hidden, and the
// first staff may be the hidden one.
TEST(OlderHiddenStavesExport, AnExportedHiddenStaffStaysHidden) {
  TTempFolder folder;
  const std::string path = folder / "export.kvt";
  auto score = ScoreOfThree({false, true, true}, {u"A", u"A", u"A"});
  ASSERT_TRUE(ExportScoreFile175(path, *score));
  TLoaded r = Load(path);
  ASSERT_NE(r.score, nullptr);
  EXPECT_EQ(r.header.status, TLoadStatus::kOlder);
  EXPECT_EQ(VisibleStaves(*r.score), (std::vector<bool>{false, true, true}));
}

}  // namespace
}  // namespace kvt
