/*
 * Builds a score text of nested repeats followed by seven numbered endings, copies it onto 32 and
 * then 255 staves, and writes each as a text score. It then times ConvertFiles turning that file
 * into MIDI and prints the return code, seconds, both file sizes and any messages, asserting
 * nothing.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include "app/command_line_convert.h"
#include "notation/staff/music_score.h"
#include "tests/app/convert_fixture.h"
#include "tests/midi/score_builder.h"
namespace kvt { namespace {
TEST(DrillTmp, Full) {
  std::string text = "|: {: X60 X60 X60 X60 :}250 ";
  // For e from 1 to 7 this appends "[e X60 :| ". Only the seventh ending closes with "| " instead.
  for (int e = 1; e <= 7; ++e) text += "[" + std::to_string(e) + " X60 " + (e < 7 ? ":| " : "| ");
  for (int staves : {32, 255}) {
    TMusicScore score;
    // The third argument cycles through 0 to 15, so staves past the sixteenth repeat earlier
    // values.
    for (int i = 0; i < staves; ++i) test::AddStaff(score, text, i % 16);
    test::WriteTextScore("/tmp/i47drill.kvttxt", score);
    std::string messages;
    auto t0 = std::chrono::steady_clock::now();
    int rc = ConvertFiles({"kvt2", "-convert", "/tmp/i47drill.kvttxt", "/tmp/i47drill.mid"}, messages);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("staves %d rc %d %.1f s size %lld in %lld: %s\n", staves, rc, s,
      (long long)std::filesystem::file_size("/tmp/i47drill.mid"), (long long)std::filesystem::file_size("/tmp/i47drill.kvttxt"), messages.c_str());
  }
}
}}
