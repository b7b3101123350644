/*
 * Checks saving and loading a score as a text file on disk. A saved file must hold exactly the
 * writer's text and load back to a score that writes the same text. Loads of absent or partial
 * files must report three things: whether the file opened, whether a score came back, and which
 * status.
 */
#include "notation/files/text/score_text_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "tests/notation/score_text_fixture.h"
#include "tests/utils/temp_folder.h"

namespace kvt {
namespace {

using score_text_test::MakeLoadedSampleScore;
using score_text_test::SameText;
using score_text_test::WriteScore;

TEST(ScoreTextFile, ASavedScoreLoadsBackAsItWas) {
  TTempFolder folder;
  const std::unique_ptr<TMusicScore> score = MakeLoadedSampleScore();
  const std::string path = folder / "sample.kvttxt";
  ASSERT_TRUE(SaveTextScoreFile(path, *score));
  EXPECT_TRUE(SameText(TTempFolder::ReadFile(path), WriteScore(*score)));
  // A default TServices is enough for the load.
  TScoreLoadResult back = LoadTextScoreFile(path, TServices{});
  ASSERT_NE(back.score, nullptr);
  EXPECT_EQ(back.status, TLoadStatus::kLoaded);
  // The round trip is judged by comparing writer output, not the score objects.
  EXPECT_TRUE(SameText(WriteScore(*back.score), WriteScore(*score)));
}

TEST(ScoreTextFile, WhatALoadReportsForFilesThatAreNotWhole) {
  TTempFolder folder;
  const struct {
    const char* name;
    const char* contents;  // null: no file
    bool opened;
    bool score;
    TLoadStatus status;
  } cases[] = {
      {"missing", nullptr, false, false, TLoadStatus::kNotScore},
      {"no header line", "|Note|Dur:4th|Pos:0\r\n", true, false, TLoadStatus::kNotScore},
      {"cut before its end line", "!TarlowmedeRazadove(2.75)\r\n|AddStaff|Name:\"A\"\r\n", true, true,
       TLoadStatus::kLoaded},
  };
  // A missing file gives kNotScore and fileOpened false. A file without its header line opens but
  // gives no score. A file cut before its end line still loads with kLoaded.
  for (const auto& c : cases) {
    const std::string path = folder / (std::string(c.name) + ".kvttxt");
    // Null contents write nothing, so the "missing" case really has no file at that path.
    if (c.contents) TTempFolder::WriteFile(path, c.contents);
    TScoreLoadResult result = LoadTextScoreFile(path, TServices{});
    EXPECT_EQ(result.fileOpened, c.opened) << c.name;
    EXPECT_EQ(result.score != nullptr, c.score) << c.name;
    EXPECT_EQ(result.status, c.status) << c.name;
  }
}

}  // namespace
}  // namespace kvt
