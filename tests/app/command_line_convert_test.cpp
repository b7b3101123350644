/*
 * Tests the command-line converter from end to end. Each test calls ConvertFiles with "kvt2
 * -convert" placed before its arguments, then checks the returned status (0 converted, 1 failed, 2
 * usage shown), the exact message text and which files exist afterwards. The fixture writes one
 * small score as both a text input and a binary input in a temporary folder. Tests build cut,
 * damaged, limited or oversized inputs from these and convert between the .kvt, .kvttxt, .mid and
 * .info kinds.
 */
#include "app/command_line_convert.h"

#include <gtest/gtest.h>

#include "notation/files/binary/binary_score_file.h"
#include "notation/files/binary/score_file_header.h"
#include "tests/app/convert_fixture.h"
#include "tests/utils/linked_output.h"
#include "utils/buffered_file_stream.h"
#include "utils/zlib_out_stream.h"

namespace kvt {
namespace {

class ConvertTest : public ::testing::Test {
protected:
  void SetUp() override {
    // An ASSERT failing in SetUp stops the test before its body runs, which happens when the
    // temporary folder could not be made.
    ASSERT_TRUE(folder.IsValid());
    test::WriteTextScore(textInput, *test::MakeSmallScore());
    test::WriteBinaryScore(binaryInput, *test::MakeSmallScore(), true);
  }

  int Convert(std::vector<std::string> arguments) {
    // The program name and option go first, as on a real command line, so each test lists only its
    // file names and options.
    arguments.insert(arguments.begin(), {"kvt2", "-convert"});
    // Cleared so that each check sees only the messages of this call.
    messages.clear();
    return ConvertFiles(arguments, messages);
  }
  // The format field of a MIDI file's header, or -1.
  static int MidiFormat(const std::string& path) {
    const std::string bytes = TTempFolder::ReadFile(path);
    // A MIDI header chunk is "MThd", a 4-byte length and three 16-bit big-endian fields, 14 bytes
    // in all. The format is the first field, at bytes 8 and 9, so 0x00 0x01 reads as 1.
    if (bytes.size() < 14 || bytes.compare(0, 4, "MThd") != 0) return -1;
    return (static_cast<uint8_t>(bytes[8]) << 8) | static_cast<uint8_t>(bytes[9]);
  }

  TTempFolder folder;
  // These are declared after `folder`, so `folder` is built first; the paths depend on that member
  // order.
  std::string textInput = folder / "in.kvttxt";
  std::string binaryInput = folder / "in.kvt";
  std::string messages;
};

TEST_F(ConvertTest, InvalidRequestsShowTheUsage) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
  } cases[] = {
      {"binary to binary", {binaryInput, folder / "out.kvt"}},
      {"text to text", {textInput, folder / "out.KVTTXT"}},
      {"midi to binary", {folder / "in.mid", folder / "out.kvt"}},
      {"report as input", {folder / "in.info", folder / "out.kvt"}},
      {"unknown output", {binaryInput, folder / "out.txt"}},
      {"unknown input", {folder / "in.txt", folder / "out.mid"}},
      {"one name", {binaryInput}},
      {"no names", {}},
      {"options only", {"-0", "-x"}},
  };
  for (const Case& c : cases) {
    // Each request is refused with status 2 and the whole usage text instead of an error message.
    EXPECT_EQ(Convert(c.arguments), 2) << c.name;
    EXPECT_EQ(messages, GetConvertUsageText()) << c.name;
  }
  // No request left an output behind: only the two inputs remain.
  EXPECT_EQ(test::ListFolder(folder.Path()), (std::vector<std::string>{"in.kvt", "in.kvttxt"}));
}

TEST_F(ConvertTest, UsageTextNamesTheProgramAndEveryConversion) {
  const std::string usage = GetConvertUsageText();
  // rfind(..., 0) == 0 checks that the text starts with the phrase.
  EXPECT_EQ(usage.rfind("convert: This option can be used", 0), 0u);
  EXPECT_NE(usage.find("Usage: kvt2 -convert \"[input-file]\" \"[output-file]\"\n"),
            std::string::npos);
  // The usage names the program without a system-specific extension.
  EXPECT_EQ(usage.find("kvt2.exe"), std::string::npos);
  EXPECT_NE(
      usage.find("\t.kvt    -> .kvttxt, .mid, or .info\n\t.kvttxt -> .kvt, .mid, or .info\n\n"),
      std::string::npos);
  EXPECT_NE(usage.find("\"-0\" option for type 0 files."), std::string::npos);
}

TEST_F(ConvertTest, MissingInputIsAnError) {
  ASSERT_TRUE(std::filesystem::create_directory(folder / "folder.kvt"));
  // A folder named with a score extension counts as missing, just like an absent path: status 1
  // and the same message.
  for (const std::string& input : {folder / "missing.kvt", folder / "folder.kvt"}) {
    EXPECT_EQ(Convert({input, folder / "out.mid"}), 1) << input;
    EXPECT_EQ(messages, "Error: The input file \"" + input + "\" could not be found.");
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "out.mid"));
}

TEST_F(ConvertTest, MidiTypeFromOptionsAnywhere) {
  struct Case {
    std::vector<std::string> arguments;
    std::string output;
    int format;
  } cases[] = {
      {{textInput, folder / "a.mid"}, folder / "a.mid", 1},
      {{"-0", textInput, folder / "b.mid"}, folder / "b.mid", 0},
      {{textInput, "-0", folder / "c.mid"}, folder / "c.mid", 0},
      {{binaryInput, folder / "d.mid", "-0"}, folder / "d.mid", 0},
      {{"-0", binaryInput, "-1", folder / "e.mid"}, folder / "e.mid", 1},  // the later wins
      {{"-1", textInput, folder / "f.mid"}, folder / "f.mid", 1},
      {{"-07", textInput, folder / "g.mid"}, folder / "g.mid", 0},  // the second character decides
      {{"-x", "-", textInput, folder / "h.mid"}, folder / "h.mid", 1},  // others are ignored
  };
  // Without an option the MIDI file is format 1. The cases show "-0" taking effect anywhere, the
  // later of two options winning, only the second character being read ("-07" gives 0) and other
  // options being ignored.
  for (const Case& c : cases) {
    // ASSERT stops at the first failed conversion, since its output file would not exist to be
    // checked.
    ASSERT_EQ(Convert(c.arguments), 0) << messages;
    EXPECT_EQ(messages, "");
    EXPECT_EQ(MidiFormat(c.output), c.format) << c.output;
  }
}

TEST_F(ConvertTest, ExtensionsOfAnyCase) {
  const std::string upperInput = folder / "IN2.KVTTXT";
  // The upper-case copy shows that extensions match without case, for inputs and outputs alike.
  std::filesystem::copy_file(textInput, upperInput);
  EXPECT_EQ(Convert({upperInput, folder / "OUT.Mid"}), 0) << messages;
  EXPECT_EQ(MidiFormat(folder / "OUT.Mid"), 1);
  EXPECT_EQ(Convert({upperInput, folder / "OUT.KVT"}), 0) << messages;
  EXPECT_EQ(Convert({folder / "OUT.KVT", folder / "OUT.INFO"}), 0) << messages;
  // A report made from a binary file carries the format version line.
  EXPECT_NE(TTempFolder::ReadFile(folder / "OUT.INFO").find("KVT Version:\t2.75\r\n"),
            std::string::npos);
}

TEST_F(ConvertTest, NamesAfterTheSecondAreIgnored) {
  // Only the first two names count; the third is neither written nor treated as an error.
  EXPECT_EQ(Convert({textInput, folder / "out.kvt", folder / "extra.mid"}), 0) << messages;
  EXPECT_TRUE(std::filesystem::exists(folder / "out.kvt"));
  EXPECT_FALSE(std::filesystem::exists(folder / "extra.mid"));
}

TEST_F(ConvertTest, EveryConversionRoundTrips) {
  // text -> binary -> text keeps the score: the text written from the binary file equals
  // the text written from the first reading.
  ASSERT_EQ(Convert({textInput, folder / "a.kvt"}), 0) << messages;
  ASSERT_EQ(Convert({folder / "a.kvt", folder / "b.kvttxt"}), 0) << messages;
  ASSERT_EQ(Convert({folder / "b.kvttxt", folder / "c.kvt"}), 0) << messages;
  ASSERT_EQ(Convert({folder / "c.kvt", folder / "d.kvttxt"}), 0) << messages;
  EXPECT_EQ(TTempFolder::ReadFile(folder / "b.kvttxt"), TTempFolder::ReadFile(folder / "d.kvttxt"));
  // Guards against two texts that are equal only because both are empty or hold no score.
  EXPECT_NE(TTempFolder::ReadFile(folder / "b.kvttxt").find("Melody"), std::string::npos);
  // The binary output is compressed.
  EXPECT_EQ(TTempFolder::ReadFile(folder / "a.kvt").rfind("[KVZ]", 0), 0u);
}

TEST_F(ConvertTest, ReportFromTextAndFromBinary) {
  ASSERT_EQ(Convert({textInput, folder / "text.info"}), 0) << messages;
  ASSERT_EQ(Convert({binaryInput, folder / "binary.info"}), 0) << messages;
  const std::string fromText = TTempFolder::ReadFile(folder / "text.info");
  const std::string fromBinary = TTempFolder::ReadFile(folder / "binary.info");
  // The text report starts with the title and author lines and has no version line.
  EXPECT_EQ(fromText.rfind("Title:\tSmall Tune\r\nAuthor:\tA. Writer\r\n", 0), 0u);
  EXPECT_EQ(fromText.find("KVT Version"), std::string::npos);
  // The binary report is the text report followed by a blank line, the version line and the code
  // page line.
  EXPECT_EQ(fromBinary, fromText + "\r\nKVT Version:\t2.75\r\nANSICodePage:\t1252\r\n");
}

// Every output kind of the converter, written through a chain of links: the links stay and
// the file at their end gets the new contents with its old permissions.
TEST_F(ConvertTest, OutputsThroughLinksReplaceTheLinkedFile) {
  struct Case {
    const char* output;
    bool fromText;  // a conversion needs another kind on each side
    const char* startsWith;
  };
  // The .kvt case starts from text because a binary-to-binary request is refused with the usage.
  // Each expected start is the opening bytes of that kind of file.
  const Case cases[] = {
      {"out.kvt", true, "[KVZ]"},
      {"out.kvttxt", false, "!TarlowmedeRazadove("},
      {"out.mid", false, "MThd"},
      {"out.info", false, "Title:\tSmall Tune\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    // A new folder for each case keeps one case's links from meeting another's.
    TTempFolder outputs;
    TLinkedOutput output(outputs, c.output);
    ASSERT_EQ(Convert({c.fromText ? textInput : binaryInput, output.LinkPath()}), 0) << messages;
    // TLinkedOutput checks both the links themselves and the permissions of the file they point
    // to.
    output.ExpectWrittenThroughLinks();
    EXPECT_EQ(output.RealContents().rfind(c.startsWith, 0), 0u);
  }
}

TEST_F(ConvertTest, LoadFailuresOfBinaryFiles) {
  // Status 3: no score file.
  const std::string garbage = folder / "garbage.kvt";
  TTempFolder::WriteFile(garbage, "no score here");
  // Status 4: a format version from the future.
  const std::string future = folder / "future.kvt";
  {
    TKRVBFStream file(kFileModeWrite, future.c_str(), 1024);
    TScoreHeaderFields fields;
    fields.formatVersion = kFirstRefusedVersion;
    // Only the header is written, uncompressed, with a version the reader refuses.
    WriteScoreHeader(file, fields);
    ASSERT_TRUE(file.Close());
  }
  // Status 7: compressed data cut short.
  const std::string cut = folder / "cut.kvt";
  std::string bytes = TTempFolder::ReadFile(binaryInput);
  // Dropping the last 8 bytes of the compressed file cuts its data short.
  bytes.resize(bytes.size() - 8);
  TTempFolder::WriteFile(cut, bytes);
  // Status 7, not 4: compressed data whose header reads as a newer format but whose check
  // sum is wrong is damage, whatever the damaged bytes say.
  const std::string damagedFuture = folder / "damaged-future.kvt";
  {
    TKRVBFStream file(kFileModeWrite, damagedFuture.c_str(), 1024);
    // Written through the tagged compressing stream, so the future version sits inside compressed
    // data that carries a check.
    TKRVZLibOutStream packed(TKRVZLibInStream::kModeTagged, &file);
    TScoreHeaderFields fields;
    fields.formatVersion = kFirstRefusedVersion;
    WriteScoreHeader(packed, fields);
    ASSERT_TRUE(packed.End());
    ASSERT_TRUE(file.Close());
    std::string damaged = TTempFolder::ReadFile(damagedFuture);
    // Only the last byte changes, by one bit; the message must still be the corrupt one, not the
    // new-version one.
    damaged.back() = static_cast<char>(damaged.back() ^ 0x01);
    TTempFolder::WriteFile(damagedFuture, damaged);
  }

  struct Case {
    std::string path;
    std::string tail;
  } cases[] = {
      {garbage, "\" does not appear to be a valid Tarlowmede Razadove file."},
      {future, "\" appears to be from a new version of Tarlowmede Razadove."},
      {cut, "\" appears to be corrupt.\n"},
      {damagedFuture, "\" appears to be corrupt.\n"},
  };
  // Every failure exits with 1, gives its exact message and leaves no MIDI file. The status
  // numbers in the comments above belong to the loader, not to the exit code.
  for (const Case& c : cases) {
    const std::string output = c.path + ".mid";
    EXPECT_EQ(Convert({c.path, output}), 1) << c.path;
    EXPECT_EQ(messages, "Error: The file \"" + c.path + c.tail);
    EXPECT_FALSE(std::filesystem::exists(output)) << output;
  }
}

TEST_F(ConvertTest, LoadFailuresOfTextFiles) {
  const std::string text = TTempFolder::ReadFile(textInput);
  const std::string endLine = "!TarlowmedeRazadove-End\r\n";
  ASSERT_GE(text.size(), endLine.size());
  // Confirms that the text fixture ends with its end line, as the derived inputs of the text tests
  // assume.
  ASSERT_EQ(text.substr(text.size() - endLine.size()), endLine);

  const std::string noScore = folder / "letter.kvttxt";
  TTempFolder::WriteFile(noScore, "Dear reader,\r\nthis is no score.\r\n");
  // A clip header past the lines the header search reads: no score, not an empty one.
  const std::string lateHeader = folder / "late.kvttxt";
  std::string junk;
  // 40000 lines of 6 bytes, 240000 bytes in all, push the clip header past the lines the header
  // search reads.
  for (int i = 0; i < 40000; ++i) junk += "junk\r\n";
  TTempFolder::WriteFile(lateHeader, junk + "!TarlowmedeRazadoveClip(2.75,Single)\r\n|Note|Dur:4th|Pos:0\r\n"
                                            "!TarlowmedeRazadoveClip-End\r\n");
  struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {noScore, "Error: The file \"" + noScore + "\" could not be processed."},
      {lateHeader, "Error: The file \"" + lateHeader + "\" could not be processed."},
  };
  for (const Case& c : cases) {
    // Every output kind gives the same message and leaves no file.
    for (const char* extension : {".kvt", ".mid", ".info"}) {
      const std::string output = c.path + extension;
      EXPECT_EQ(Convert({c.path, output}), 1) << output;
      EXPECT_EQ(messages, c.message);
      EXPECT_FALSE(std::filesystem::exists(output)) << output;
    }
  }
}

// The text format reads to its end line or to the end of the file: a score cut before its end
// line converts all it holds, with a warning.
TEST_F(ConvertTest, ATextScoreWithoutItsEndLineConvertsWithAWarning) {
  const std::string text = TTempFolder::ReadFile(textInput);
  const std::string endLine = "!TarlowmedeRazadove-End\r\n";
  ASSERT_EQ(text.substr(text.size() - endLine.size()), endLine);
  const std::string noEnd = folder / "noend.kvttxt";
  // The same score with only its final end line removed.
  TTempFolder::WriteFile(noEnd, text.substr(0, text.size() - endLine.size()));
  for (const char* extension : {".kvt", ".mid", ".info"}) {
    const std::string output = noEnd + extension;
    // Status 0: the warning does not make the conversion fail, and each output kind is written.
    EXPECT_EQ(Convert({noEnd, output}), 0) << output;
    EXPECT_EQ(messages, "Warning: The file \"" + noEnd +
                            "\" ends without its end line; it may have been cut short.\n");
    EXPECT_TRUE(std::filesystem::exists(output)) << output;
  }
  // Nothing of the score was lost on the way.
  EXPECT_EQ(Convert({noEnd + ".kvt", folder / "back.kvttxt"}), 0) << messages;
  // Writing text from the binary file restores the end line, so the result equals the whole
  // original text.
  EXPECT_EQ(TTempFolder::ReadFile(folder / "back.kvttxt"), text);
}

// A hand-written score with values the format bounds or defaults converts: that is reading,
// not damage.
TEST_F(ConvertTest, LenientTextScoresConvert) {
  const std::string lenient = folder / "lenient.kvttxt";
  // The score holds a bare Clef, a wide Spacer, a Lyric9 record, a line that is not a record and a
  // Shade field; all of these are read without any message.
  TTempFolder::WriteFile(lenient,
                         "!TarlowmedeRazadove(2.75)\r\n|AddStaff|Name:\"A\"\r\n|Clef\r\n"
                         "|Spacer|Width:12000\r\n|Lyric9|Text:\"x\"\r\n|Glissando|Length:3\r\n"
                         "plain words\r\n|Note|Dur:4th|Pos:1|Shade:Blue\r\n!TarlowmedeRazadove-End\r\n");
  for (const char* extension : {".kvt", ".mid", ".info"}) {
    const std::string output = lenient + extension;
    EXPECT_EQ(Convert({lenient, output}), 0) << output;
    EXPECT_EQ(messages, "") << output;
    EXPECT_TRUE(std::filesystem::exists(output)) << output;
  }
}

// What goes past the score's limits is left out with a warning, and the rest converts as the
// editor opens it.
TEST_F(ConvertTest, TextsPastTheScoresLimitsConvertWithWarnings) {
  std::string staves;
  // 257 staves, two more than the 255 limit, each with a bass clef.
  for (int i = 0; i < 257; ++i)
    staves += "|AddStaff|Name:\"S" + std::to_string(i) + "\"\r\n|Clef|Type:Bass\r\n";
  const struct {
    const char* name;
    std::string body;
    const char* warning;
  } cases[] = {
      {"staves.kvttxt", staves,
       "has more than 255 staves: the staves after the 255th were left out."},
      {"object.kvttxt",
       "|AddStaff|Name:\"A\"\r\n|User|T|a:1|b:2|c:3|d:4|e:5|f:6|g:7|h:8|i:9|j:10|k:11|l:12|m:13|"
       "n:14|o:15|p:16|q:17\r\n",
       "has user objects of more than 16 properties: the properties after the 16th were left out."},
      {"text.kvttxt", "|AddStaff|Name:\"A\"\r\n|Text|Text:\"" + std::string(300, 'x') + "\"\r\n",
       "has texts of more than 254 characters: they keep their first 254."},
  };
  // Each input warns once on its way to binary. The binary file then converts back without a
  // warning, since only what was kept remains.
  for (const auto& c : cases) {
    const std::string input = folder / c.name;
    TTempFolder::WriteFile(
        input, "!TarlowmedeRazadove(2.75)\r\n" + c.body + "!TarlowmedeRazadove-End\r\n");
    const std::string binary = input + ".kvt";
    EXPECT_EQ(Convert({input, binary}), 0) << c.name << ": " << messages;
    EXPECT_EQ(messages, "Warning: The file \"" + input + "\" " + c.warning + "\n");
    // What was kept converts back whole and without a warning.
    EXPECT_EQ(Convert({binary, input + ".back.kvttxt"}), 0) << c.name << ": " << messages;
    EXPECT_EQ(messages, "") << c.name;
  }
  const std::string back = TTempFolder::ReadFile(folder / "text.kvttxt.back.kvttxt");
  // The text kept its first 254 characters, and the "|" that follows shows that more fields come
  // after it.
  EXPECT_NE(back.find("|Text|Text:\"" + std::string(254, 'x') + "\"|"), std::string::npos);
  const std::string object = TTempFolder::ReadFile(folder / "object.kvttxt.back.kvttxt");
  // The 16th property, p:16, ends the line, so q:17 was dropped.
  EXPECT_NE(object.find("|o:15|p:16\r\n"), std::string::npos);
  const std::string kept = TTempFolder::ReadFile(folder / "staves.kvttxt.back.kvttxt");
  // Staves S0 to S254 are the 255 that were kept; S255 and S256 are gone.
  EXPECT_NE(kept.find("|Name:\"S254\""), std::string::npos);
  EXPECT_EQ(kept.find("|Name:\"S255\""), std::string::npos);
}

TEST_F(ConvertTest, GzipCompressedTextScores) {
  const std::string text = TTempFolder::ReadFile(textInput);
  const std::string packed = folder / "packed.kvttxt";
  {
    TKRVBFStream file(kFileModeWrite, packed.c_str(), 1024);
    // kModeGzip writes a gzip stream, whose first two bytes are 0x1F 0x8B, as checked below.
    TKRVZLibOutStream gzip(TKRVZLibInStream::kModeGzip, &file);
    gzip.Write(text.data(), static_cast<int>(text.size()));
    ASSERT_TRUE(gzip.End());
    ASSERT_TRUE(file.Close());
  }
  const std::string bytes = TTempFolder::ReadFile(packed);
  ASSERT_EQ(bytes.substr(0, 2), "\x1F\x8B");
  // Both the compressed and the plain input pass through a .kvt before becoming text, so the two
  // routes are compared on equal terms.
  EXPECT_EQ(Convert({packed, folder / "packed.kvt"}), 0) << messages;
  EXPECT_EQ(Convert({folder / "packed.kvt", folder / "unpacked.kvttxt"}), 0) << messages;
  EXPECT_EQ(Convert({textInput, folder / "plain.kvt"}), 0) << messages;
  EXPECT_EQ(Convert({folder / "plain.kvt", folder / "plain.kvttxt"}), 0) << messages;
  EXPECT_EQ(TTempFolder::ReadFile(folder / "unpacked.kvttxt"),
            TTempFolder::ReadFile(folder / "plain.kvttxt"));

  // Compressed data that breaks off is corrupt, even where the text read so far looks whole.
  const std::string cut = folder / "cut.kvttxt";
  // A gzip file ends with an 8-byte trailer holding a CRC-32 and the length. Cutting 6 bytes
  // leaves the compressed data intact but breaks the trailer, and that must still be reported as
  // corrupt.
  TTempFolder::WriteFile(cut, bytes.substr(0, bytes.size() - 6));
  EXPECT_EQ(Convert({cut, folder / "cut.mid"}), 1);
  EXPECT_EQ(messages, "Error: The file \"" + cut + "\" appears to be corrupt.\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "cut.mid"));
}

// Every output kind, written into a folder that does not exist or cut short by a file-size
// limit: failure (1) with the kind's message, no file left behind, an old target untouched.
struct TWriteFailureCase {
  const char* output;
  // Which input to use, since a conversion needs a different kind on each side.
  bool binaryInput;
  // The full message is head + output path + tail; some tails end with a newline and some do not.
  const char* messageHead;
  const char* messageTail;
};

// One case per output kind; only the .kvt case starts from the text input.
const TWriteFailureCase kWriteFailures[] = {
    {"out.kvt", false, "Error: The creation of file \"", "\" caused an error.\n"},
    {"out.kvttxt", true, "Error: The creation of file \"", "\" caused an error."},
    {"out.mid", true, "Error: The file \"", "\" could not be created.\n"},
    {"out.info", true, "Error: The creation of file \"", "\" caused an error."},
};

TEST_F(ConvertTest, WriteIntoMissingFolderFails) {
  for (const TWriteFailureCase& c : kWriteFailures) {
    // `/` binds tighter than `+`, so the file name is appended to the path of the missing folder.
    const std::string output = folder / "missing/" + c.output;
    EXPECT_EQ(Convert({c.binaryInput ? binaryInput : textInput, output}), 1) << c.output;
    EXPECT_EQ(messages, c.messageHead + output + c.messageTail);
  }
  // The missing folder was not created, and nothing was left in the fixture's folder.
  EXPECT_EQ(test::ListFolder(folder.Path()), (std::vector<std::string>{"in.kvt", "in.kvttxt"}));
}

TEST_F(ConvertTest, WriteCutShortFailsAndLeavesTheOldFile) {
  for (const TWriteFailureCase& c : kWriteFailures) {
    const std::string output = folder / c.output;
    // An old target that the failed write must leave unchanged.
    TTempFolder::WriteFile(output, "old contents");
    int result = 0;
    {
      // The 20-byte file-size limit lasts only for this block, so the checks and the next case's
      // setup run without it.
      test::TFileSizeLimit limit(20);
      ASSERT_TRUE(limit.IsActive());
      result = Convert({c.binaryInput ? binaryInput : textInput, output});
    }
    EXPECT_EQ(result, 1) << c.output;
    EXPECT_EQ(messages, c.messageHead + output + c.messageTail);
    EXPECT_EQ(TTempFolder::ReadFile(output), "old contents") << c.output;
    // The old file is removed so that the listing would show any temporary file the failed write
    // left behind.
    std::filesystem::remove(output);
    EXPECT_EQ(test::ListFolder(folder.Path()), (std::vector<std::string>{"in.kvt", "in.kvttxt"}))
        << c.output;
  }
}

}  // namespace
}  // namespace kvt
