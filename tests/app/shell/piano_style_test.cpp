// Piano styles: the defaults a section's missing keys take, the validation that makes any file
// drawable, the colours, and where the configuration file is looked for.

#include "app/shell/piano_style.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/shell/app_folders.h"
#include "app/shell/piano_setup.h"
#include "tests/app/shell/shell_test_env.h"
#include "utils/ini_document.h"
#include "utils/ini_file_io.h"

namespace kvt {
namespace {

// One row of the parameterised read test: the case name, the profile text that is parsed, and the
// style that reading section "S" of that text must give after validation.
struct TPianoStyleCase {
  const char* name;
  const char* ini;  // the chosen section is "S"
  TPianoStyle expected;
};

// GoogleTest calls this overload to print a parameter, so a failing case is reported by its name
// instead of as the raw bytes of the struct.
void PrintTo(const TPianoStyleCase& c, std::ostream* os) { *os << c.name; }

class PianoStyleReadTest : public ::testing::TestWithParam<TPianoStyleCase> {};

TEST_P(PianoStyleReadTest, ReadsAndValidates) {
  // Every case reads section "S". In the first case the text has no such section, so the built-in
  // style must come back even though another section sets NumKeys.
  const TPianoStyle got = ReadPianoStyle(TIniDocument::Parse(GetParam().ini), "S");
  const TPianoStyle& want = GetParam().expected;
  // Each field is compared on its own rather than with one whole-style equality, so a failure
  // names the field that differs.
  EXPECT_EQ(got.numKeys, want.numKeys);
  EXPECT_EQ(got.startKey, want.startKey);
  EXPECT_EQ(got.whiteHeight, want.whiteHeight);
  EXPECT_EQ(got.blackHeight, want.blackHeight);
  EXPECT_EQ(got.whiteWidth, want.whiteWidth);
  EXPECT_EQ(got.blackWidth, want.blackWidth);
  EXPECT_EQ(got.keySpacer, want.keySpacer);
  EXPECT_EQ(got.offsets, want.offsets);
  EXPECT_EQ(got.playColor, want.playColor);
  EXPECT_EQ(got.selectColor, want.selectColor);
}

// Worked numbers. In BlackFirstKeyMovesDown, key 22 is black, so the first key moves down to 21.
// In KeysEndAtKey127, 100 keys from 40 would pass 127, and keys 40 to 127 are 88 keys. In
// FirstKeyAtMost63, 70 is held to 63, which is black, so the first key becomes 62, and 0 keys
// grows to 1. In BlackKeysNeverOverlap, D and G rise from 5 to 10. In
// ColoursFromDefaultThenTheSection, "red" does not parse, so the [Default] play colour is kept
// while the section's select colour wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, PianoStyleReadTest,
    ::testing::Values(
        TPianoStyleCase{"NoSectionGivesTheBuiltInStyle", "[Other]\nNumKeys=12\n", TPianoStyle{}},
        TPianoStyleCase{"BlackFirstKeyMovesDown", "[S]\nStartingKeyNumber=22\n",
                        TPianoStyle{.numKeys = 88, .startKey = 21}},
        TPianoStyleCase{"KeysEndAtKey127", "[S]\nNumKeys=100\nStartingKeyNumber=40\n",
                        TPianoStyle{.numKeys = 88, .startKey = 40}},
        TPianoStyleCase{"BlackLastKeyIsDropped", "[S]\nNumKeys=89\n", TPianoStyle{}},
        TPianoStyleCase{"SpacerAtMostAThirdOfTheBlackWidth", "[S]\nKeySpacer=10\nBlackKeyWidth=9\n",
                        TPianoStyle{.blackWidth = 9, .keySpacer = 3}},
        // Every missing size follows the white height, rounded half away from zero.
        TPianoStyleCase{"MissingSizesFollowTheWhiteHeight", "[S]\nWhiteKeyHeight=50\n",
                        TPianoStyle{.whiteHeight = 50,
                                    .blackHeight = 33,
                                    .whiteWidth = 18,
                                    .blackWidth = 13,
                                    .keySpacer = 1,
                                    .offsets = {11, 11, 11, 11, 11}}},
        TPianoStyleCase{"SpacerDefaultRoundsUp", "[S]\nWhiteKeyWidth=25\nBlackKeyWidth=12\n",
                        TPianoStyle{.whiteWidth = 25,
                                    .blackWidth = 12,
                                    .keySpacer = 2,
                                    .offsets = {19, 19, 19, 19, 19}}},
        TPianoStyleCase{"TinyKeysGrowToTheLeastSizes", "[S]\nWhiteKeyHeight=3\nBlackKeyHeight=2\n",
                        TPianoStyle{.whiteHeight = 6,
                                    .blackHeight = 4,
                                    .whiteWidth = 3,
                                    .blackWidth = 3,
                                    .keySpacer = 1,
                                    .offsets = {1, 1, 1, 1, 1}}},
        // C at the right edge pushes D right; F beyond the white key is held to it.
        TPianoStyleCase{"BlackKeysNeverOverlap",
                        "[S]\nOffset_C=14\nOffset_D=5\nOffset_F=20\nOffset_G=5\nOffset_A=6\n",
                        TPianoStyle{.offsets = {14, 10, 14, 10, 6}}},
        TPianoStyleCase{"OffsetsReachPastTheirWhiteKey", "[S]\nOffset_C=2\nOffset_A=-100\n",
                        TPianoStyle{.offsets = {5, 9, 9, 9, 5}}},
        TPianoStyleCase{"RangeIsClamped", "[S]\nStartingKeyNumber=-5\nNumKeys=500\n",
                        TPianoStyle{.numKeys = 128, .startKey = 0}},
        TPianoStyleCase{"FirstKeyAtMost63", "[S]\nStartingKeyNumber=70\nNumKeys=0\n",
                        TPianoStyle{.numKeys = 1, .startKey = 62}},
        // Text after the number, quotes and an empty value read as the profile calls do.
        TPianoStyleCase{"NumbersReadAsProfileIntegers",
                        "[S]\nNumKeys=\"61\"\nStartingKeyNumber=36 (C2)\nWhiteKeyHeight=\n",
                        TPianoStyle{.numKeys = 61, .startKey = 36}},
        TPianoStyleCase{"ExtremeNumbersStayInRange",
                        "[S]\nWhiteKeyWidth=2147483647\nBlackKeyWidth=-2147483648\n"
                        "WhiteKeyHeight=2147483647\n",
                        TPianoStyle{.whiteHeight = 1002,
                                    .blackHeight = 1000,
                                    .whiteWidth = 1000,
                                    .blackWidth = 3,
                                    .keySpacer = 1,
                                    .offsets = {1000, 1000, 1000, 1000, 1000}}},
        TPianoStyleCase{"ColoursFromDefaultThenTheSection",
                        "[Default]\nPlayColor=00FF00\nSelectColor=010203\n"
                        "[S]\nSelectColor=#aabbcc\nPlayColor=red\n",
                        TPianoStyle{.playColor = 0x00FF00, .selectColor = 0xAABBCC}}),
    [](const auto& info) { return std::string(info.param.name); });

// Running the validation again on a style that has already been read must change nothing, both for
// the built-in style and for an unusual one that reading has already fixed up.
TEST(PianoStyleCheck, ValidStylesStayAsTheyAre) {
  // The built-in style and a validated odd one are fixed points of the validation.
  for (TPianoStyle style :
       {TPianoStyle{},
        ReadPianoStyle(TIniDocument::Parse("[S]\nNumKeys=7\nWhiteKeyHeight=9\nOffset_D=1\n"),
                       "S")}) {
    // The loop variable is a copy, so validation changes only the copy, and that copy is compared
    // with its value from before.
    const TPianoStyle before = style;
    ValidatePianoStyle(style);
    EXPECT_EQ(style, before);
  }
}

// A colour text is exactly six hex digits in either case, with at most one leading '#'. Anything
// else, including an empty text, a sign, five or seven digits, or a second '#', gives no colour.
TEST(PianoStyleCheck, ColourTexts) {
  struct TColourCase {
    const char* text;
    std::optional<uint32_t> color;
  };
  for (const TColourCase& c :
       {TColourCase{"FF0000", 0xFF0000u}, TColourCase{"#8080ff", 0x8080FFu},
        TColourCase{"0a0B0c", 0x0A0B0Cu}, TColourCase{"", std::nullopt},
        TColourCase{"#", std::nullopt}, TColourCase{"12345", std::nullopt},
        TColourCase{"1234567", std::nullopt}, TColourCase{"##123456", std::nullopt},
        TColourCase{"12345G", std::nullopt}, TColourCase{"-12345", std::nullopt}})
    EXPECT_EQ(ParsePianoColor(c.text), c.color) << c.text;
}

// Only the program folder holds the file at first, so the path falls back to it. Once the config
// folder has its own file, that file is chosen.
TEST(PianoStyleCheck, TheConfigFolderFileWinsOverTheProgramFolder) {
  namespace fs = std::filesystem;
  // The folders are created under the shell tests' own folder, so the files written here stay out
  // of the real configuration.
  const fs::path root = fs::path(test::ShellTestFolder()) / "piano_style";
  const fs::path config = root / "config";
  const fs::path program = root / "program";
  fs::create_directories(config);
  fs::create_directories(program);
  std::ofstream(program / "piano.ini") << "[S]\nNumKeys=25\nStartingKeyNumber=48\n";
  EXPECT_EQ(PianoConfigPath(config.string(), program.string()), (program / "piano.ini").string());
  const TPianoStyle fromProgram =
      LoadPianoStyle(PianoConfigPath(config.string(), program.string()), "S", DefaultIniFileIo());
  EXPECT_EQ(fromProgram.numKeys, 25);
  EXPECT_EQ(fromProgram.startKey, 48);

  std::ofstream(config / "piano.ini") << "[S]\nNumKeys=13\nStartingKeyNumber=60\n";
  EXPECT_EQ(PianoConfigPath(config.string(), program.string()), (config / "piano.ini").string());
  EXPECT_EQ(LoadPianoStyle((config / "piano.ini").string(), "S", DefaultIniFileIo()).numKeys, 13);

  // A missing or unreadable file gives the built-in style.
  EXPECT_EQ(LoadPianoStyle((root / "none.ini").string(), "S", DefaultIniFileIo()), TPianoStyle());
  // A folder passed as the file path cannot be read as a file, so it gives the built-in style just
  // as a missing file does.
  EXPECT_EQ(LoadPianoStyle(root.string(), "S", DefaultIniFileIo()), TPianoStyle());
}

// An empty config folder leaves only the program data folder, so this reads the file shipped with
// the program. Its default section must equal the built-in style, and its "Large" section must
// give the sizes checked below.
TEST(PianoStyleCheck, TheShippedStylesRead) {
  const std::string shipped = PianoConfigPath("", GetProgramDataFolder());
  EXPECT_EQ(LoadPianoStyle(shipped, kPianoDefaultSection, DefaultIniFileIo()), TPianoStyle());
  const TPianoStyle large = LoadPianoStyle(shipped, "Large", DefaultIniFileIo());
  EXPECT_EQ(large.numKeys, 61);
  EXPECT_EQ(large.startKey, 36);
  EXPECT_EQ(large.whiteWidth, 30);
  EXPECT_EQ(large.blackWidth, 21);
}

}  // namespace
}  // namespace kvt
