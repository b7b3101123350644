/*
 * Checks that a command-line conversion which runs into a play limit still writes its output file
 * but returns 1 and reports the problem. Each test builds a one-staff text score, writes it into a
 * temporary folder and runs ConvertFiles with a kvt2 argument list. It then checks the return
 * code, the message text and that the output exists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/command_line_convert.h"
#include "notation/staff/music_score.h"
#include "tests/app/convert_fixture.h"
#include "tests/midi/score_builder.h"

namespace kvt {
namespace {

// A few items whose repeats play for 68 hours: 250 passes of a 255-bar rest.
TEST(ConvertPlayLimitTest, ACutPerformanceIsKeptButTheConversionFailsAndSaysWhere) {
  TTempFolder folder;
  ASSERT_TRUE(folder.IsValid());
  TMusicScore score;
  // The outer repeat plays 250 times and holds a 255-bar rest, so the playing time passes 24:00:00
  // long before the repeats end.
  test::AddStaff(score, "{: M255 | :}250 C");
  const std::string input = folder / "long.kvttxt";
  test::WriteTextScore(input, score);
  // Both type flags go through the same conversion, so each must give the same code, message and
  // file; the flag is streamed with each check to tell failures apart.
  for (const char* type : {"-0", "-1"}) {
    const std::string output = folder / (std::string("long") + type + ".mid");
    std::string messages;
    EXPECT_EQ(ConvertFiles({"kvt2", "-convert", type, input, output}, messages), 1) << type;
    // The whole message is compared, so the staff, the bar, the time where the cut fell and the
    // wording must all stay exactly as written.
    EXPECT_EQ(messages,
              "Warning: The performance was cut at staff 1, bar 43351 (24:05:00): its repeats "
              "and jumps play longer than 24:00:00.\n")
        << type;
    EXPECT_TRUE(std::filesystem::exists(output)) << type;
  }
}

// 1.2 million notes on one staff, more than a MIDI file track holds.
TEST(ConvertPlayLimitTest, AMidiFileThatLostEventsIsKeptButTheConversionFails) {
  TTempFolder folder;
  ASSERT_TRUE(folder.IsValid());
  TMusicScore score;
  std::string text = "{: |: ";
  // Forty notes in the inner repeat, played many times over by the outer 250 passes, give more
  // events than one track can take.
  for (int i = 0; i < 40; ++i) text += "X60 ";
  test::AddStaff(score, text + ":| | :}250");
  const std::string input = folder / "dense.kvttxt";
  test::WriteTextScore(input, score);
  const std::string output = folder / "dense.mid";
  std::string messages;
  EXPECT_EQ(ConvertFiles({"kvt2", "-convert", input, output}, messages), 1);
  // rfind with position 0 only matches at the start, so this checks the message's opening and
  // leaves the counts after it free.
  EXPECT_EQ(messages.rfind("Error: Staff 1 has more events than a MIDI file can hold", 0), 0u)
      << messages;
  EXPECT_TRUE(std::filesystem::exists(output));
}

}  // namespace
}  // namespace kvt
