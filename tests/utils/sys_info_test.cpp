/*
 * Tests TSysInfo, the settings store, in two modes. In its default mode one ini-style file per
 * product under the user's configuration folder holds sections of named values. In ini mode the
 * product argument is the path of an ini file read by the private-profile rules. The fixture
 * points XDG_CONFIG_HOME at a temporary folder before the store is built and sets the company and
 * product names, so every path the tests touch lies inside that folder. The tests cover path
 * rules, case-blind lookups, defaults for bad or missing values, deletion, the product key,
 * keeping the old file when a write fails, and the platform answers.
 */
#include "utils/sys_info.h"

#include "tests/utils/ini_test_env.h"
#include "utils/stream.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <string>

#include <unistd.h>

namespace kvt {
namespace {

using test::ReadWholeFile;
using test::TScopedEnv;
using test::WriteWholeFile;

class SysInfoTest : public ::testing::Test {
protected:
  // The names are set after the members are built, so the store already sees the temporary
  // XDG_CONFIG_HOME.
  SysInfoTest() { store.SetProfileLocation("Tarlowmede Software", "Test Product"); }

  std::string SettingsPath() const {
    return folder.Path() + "/Tarlowmede Software/Test Product.ini";
  }

  // Member order matters. folder is built before config, which reads folder.Path(), and the store
  // is built last. On destruction the store goes first, then the environment is restored, then the
  // folder is removed.
  TTempFolder folder;
  TScopedEnv config{"XDG_CONFIG_HOME", folder.Path().c_str()};
  TSysInfo store;
};

TEST_F(SysInfoTest, SettingsLiveInOneFileNamedAfterTheProduct) {
  EXPECT_EQ(store.GetProfilePath(), SettingsPath());
  ASSERT_TRUE(store.WriteProfileInt("Options", "Zoom", 150));
  ASSERT_TRUE(store.WriteProfileString("Folders", "Songs", "/home/u/My Songs"));
  // Sections appear in the order they were first written, separated by a blank line, and the value
  // keeps its spaces without added quotes.
  EXPECT_EQ(ReadWholeFile(SettingsPath()),
            "[Options]\nZoom=150\n\n[Folders]\nSongs=/home/u/My Songs\n");
  // A second store on the same names sees the values.
  TSysInfo other;
  other.SetProfileLocation("Tarlowmede Software", "Test Product");
  // Section and key names match regardless of case.
  EXPECT_EQ(other.GetProfileInt("options", "zoom", 0), 150);
  EXPECT_EQ(other.GetProfileString("FOLDERS", "songs", ""), "/home/u/My Songs");
}

TEST_F(SysInfoTest, ConfigHomeFallsBackToHomeDotConfig) {
  // A relative XDG_CONFIG_HOME is not used, so the path falls back to HOME followed by .config.
  TScopedEnv noConfig("XDG_CONFIG_HOME", "relative/ignored");
  TScopedEnv home("HOME", folder.Path().c_str());
  TSysInfo local;
  local.SetProfileLocation("Tarlowmede Software", "P");
  EXPECT_EQ(local.GetProfilePath(), folder.Path() + "/.config/Tarlowmede Software/P.ini");
}

TEST_F(SysInfoTest, NamesThatAreNotSingleFileNamesGiveNoLocation) {
  // Each product is null, empty, a dot name or holds a slash, so none names a single file in the
  // company folder. Every read then gives the caller's default, and every write fails.
  const char* products[] = {nullptr, "", ".", "..", "../escape", "a/b"};
  for (const char* product : products) {
    TSysInfo bad;
    bad.SetProfileLocation("Tarlowmede Software", product);
    EXPECT_EQ(bad.GetProfilePath(), "") << (product ? product : "(null)");
    EXPECT_EQ(bad.OpenProductKey(), nullptr);
    EXPECT_EQ(bad.GetProfileInt("S", "k", 7), 7);
    EXPECT_EQ(bad.GetProfileString("S", "k", "d"), "d");
    EXPECT_FALSE(bad.WriteProfileInt("S", "k", 1));
  }
  TSysInfo noCompany;
  noCompany.SetProfileLocation(nullptr, "P");
  EXPECT_EQ(noCompany.OpenProductKey(), nullptr);
  // Zero entries in the temporary folder shows that none of these stores created a folder or file.
  EXPECT_EQ(test::CountEntries(folder.Path()), 0);
}

// A file edited by hand: every value of the wrong kind, too long or badly formed gives the
// caller's default; nothing crashes or writes past a buffer.
TEST_F(SysInfoTest, HandEditedValuesOfTheWrongFormGiveDefaults) {
  WriteWholeFile(SettingsPath(),
                 "[Options]\n"
                 "Text=hello\n"
                 "Trailing=12abc\n"
                 "Hex=0x10\n"
                 "Huge=99999999999\n"
                 "Empty=\n"
                 "Float=1.5\n"
                 "Long=" + std::string(300, 'L') + "\n"
                 "BadHex=0g1b\n"
                 "ShortHex=0a1b\n"
                 "OddHex=0a1\n"
                 "Good=42\n"
                 "Quoted=\"17\"\n");
  // Each of these fails as an integer: plain text, trailing letters, a 0x prefix, a number too
  // large for the result, an empty value, a decimal point, 300 letters and a bad hex form.
  for (const char* key : {"Text", "Trailing", "Hex", "Huge", "Empty", "Float", "Long", "BadHex"})
    EXPECT_EQ(store.GetProfileInt("Options", key, -7), -7) << key;
  EXPECT_EQ(store.GetProfileInt("Options", "Good", -7), 42);
  // Surrounding double quotes are stripped before the number is read, so the quoted 17 is
  // accepted.
  EXPECT_EQ(store.GetProfileInt("Options", "Quoted", -7), 17);

  char buffer[16];
  std::memset(buffer, 'x', sizeof buffer);
  // The 300-character value does not fit the 10-byte buffer, so the default is copied instead and
  // its length 4 returned. Byte 10, just past the buffer, must still hold the 'x' fill.
  EXPECT_EQ(store.GetProfileString("Options", "Long", "dflt", buffer, 10), 4);
  EXPECT_STREQ(buffer, "dflt");
  EXPECT_EQ(buffer[10], 'x');

  const std::array<uint8_t, 3> def = {1, 2, 3};
  // Binary values are hex pairs that must give exactly the requested count. A non-hex digit, four
  // digits for three bytes, an odd digit count, plain text, a long value or an empty one each
  // return the default bytes with the size 3.
  for (const char* key : {"BadHex", "ShortHex", "OddHex", "Text", "Long", "Empty"}) {
    std::array<uint8_t, 3> out = {};
    EXPECT_EQ(store.GetProfileBinary("Options", key, def.data(), out.data(), 3), 3) << key;
    EXPECT_EQ(out, def) << key;
  }
}

TEST_F(SysInfoTest, IntegerOfATextValueIsTheDefaultButEveryValueReadsAsText) {
  ASSERT_TRUE(store.WriteProfileString("S", "name", "Piano"));
  ASSERT_TRUE(store.WriteProfileInt("S", "count", -12));
  // A value written as text does not read as an integer, while an integer reads back as its
  // decimal text.
  EXPECT_EQ(store.GetProfileInt("S", "name", 5), 5);
  EXPECT_EQ(store.GetProfileString("S", "count", ""), "-12");
}

TEST_F(SysInfoTest, TextsRoundTripExactly) {
  // Spaces at either end, both kinds of quotes, separators and parentheses must all survive
  // unchanged, and the return value is the text's length.
  const char* texts[] = {"", " lead and trail ", "\"in quotes\"", "'single'", "a;b=c",
                         "RGB(1,2,3)"};
  for (const char* text : texts) {
    ASSERT_TRUE(store.WriteProfileString("T", "v", text));
    char buffer[64];
    EXPECT_EQ(store.GetProfileString("T", "v", "dflt", buffer, sizeof buffer),
              static_cast<int32_t>(std::strlen(text)));
    EXPECT_STREQ(buffer, text);
  }
  EXPECT_FALSE(store.WriteProfileString("T", "v", "two\nlines"));
}

TEST_F(SysInfoTest, BinaryRoundTripAndSizeCheck) {
  // Only the first seven bytes are given and the rest are zero, so the round trip also covers zero
  // bytes.
  const uint8_t placement[44] = {1, 2, 3, 250, 0, 0, 7};
  ASSERT_TRUE(store.WriteProfileBinary("Placement", "Main", placement, sizeof placement));
  uint8_t back[44] = {};
  EXPECT_EQ(store.GetProfileBinary("Placement", "Main", nullptr, back, 44), 44);
  EXPECT_EQ(std::memcmp(back, placement, 44), 0);
  uint8_t other[40] = {};
  // Reading 40 bytes of a 44-byte value returns 0, because the sizes must match exactly.
  EXPECT_EQ(store.GetProfileBinary("Placement", "Main", nullptr, other, 40), 0);
  // Larger values than the ini-file hex calls allow are fine in the settings file.
  uint8_t big[200] = {9};
  ASSERT_TRUE(store.WriteProfileBinary("Toolbars", "State", big, sizeof big));
  uint8_t bigBack[200] = {};
  EXPECT_EQ(store.GetProfileBinary("Toolbars", "State", nullptr, bigBack, 200), 200);
  EXPECT_EQ(bigBack[0], 9);
}

TEST_F(SysInfoTest, NullTextDeletesValueAndNullKeyDeletesSection) {
  ASSERT_TRUE(store.WriteProfileInt("Queue", "a", 1));
  ASSERT_TRUE(store.WriteProfileInt("Queue", "b", 2));
  ASSERT_TRUE(store.WriteProfileInt("Keep", "c", 3));
  // A null text removes one key and leaves its neighbours.
  ASSERT_TRUE(store.WriteProfileString("Queue", "a", nullptr));
  EXPECT_EQ(store.GetProfileInt("Queue", "a", -1), -1);
  EXPECT_EQ(store.GetProfileInt("Queue", "b", -1), 2);
  // A null key removes the whole section, found here by a differently cased name, which leaves
  // only the Keep section in the file.
  ASSERT_TRUE(store.WriteProfileString("QUEUE", nullptr, nullptr));
  EXPECT_EQ(store.GetProfileInt("Queue", "b", -1), -1);
  EXPECT_EQ(ReadWholeFile(SettingsPath()), "[Keep]\nc=3\n");
  // The product key's own values cannot go through a missing section name.
  EXPECT_FALSE(store.WriteProfileString(nullptr, nullptr, nullptr));
  EXPECT_FALSE(store.WriteProfileString("", nullptr, nullptr));
}

TEST_F(SysInfoTest, NullOrEmptySectionIsTheProductKey) {
  std::unique_ptr<TKey> key = store.OpenSectionKey(nullptr);
  ASSERT_NE(key, nullptr);
  // A null section opens the product key itself. The file holds its values before the first
  // section header, with no header of their own.
  EXPECT_TRUE(key->IsProductKey());
  ASSERT_TRUE(store.WriteProfileInt("", "Top", 5));
  ASSERT_TRUE(store.WriteProfileInt("Options", "Top", 6));
  EXPECT_EQ(store.GetProfileInt(nullptr, "top", 0), 5);
  EXPECT_EQ(ReadWholeFile(SettingsPath()), "Top=5\n\n[Options]\nTop=6\n");
}

TEST_F(SysInfoTest, ReadsNeverCreateTheFile) {
  EXPECT_EQ(store.GetProfileInt("Options", "Zoom", 3), 3);
  // Opening a section key succeeds even when nothing is stored, and it does not create the file.
  ASSERT_NE(store.OpenSectionKey("Options"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
}

TEST_F(SysInfoTest, IniModeUsesThePrivateProfileRules) {
  std::string ini = folder / "kvt2.ini";
  WriteWholeFile(ini, "[Options]\nCount=12 items\nName=\"x\"\nHex=0a1b\n");
  // Ini mode is switched on before the location is set, so the product argument is taken as the
  // file's full path.
  store.SetRegistryMode(false);
  store.SetProfileLocation("Tarlowmede Software", ini.c_str());
  EXPECT_FALSE(store.IsRegistryMode());
  EXPECT_EQ(store.GetProfilePath(), ini);
  // Key objects do not exist in ini mode, so both open calls return null.
  EXPECT_EQ(store.OpenProductKey(), nullptr);
  EXPECT_EQ(store.OpenSectionKey("Options"), nullptr);
  // Unlike the default mode, an integer read here takes the leading number and ignores the rest.
  // Double or single quotes are stripped on reading but kept on writing.
  EXPECT_EQ(store.GetProfileInt("Options", "Count", 0), 12);  // leading number
  EXPECT_EQ(store.GetProfileString("Options", "Name", ""), "x");
  uint8_t bytes[2] = {};
  EXPECT_EQ(store.GetProfileBinary("Options", "Hex", nullptr, bytes, 2), 2);
  EXPECT_EQ(bytes[1], 0x1B);
  ASSERT_TRUE(store.WriteProfileString("Options", "Name", "'y'"));  // stored as given
  EXPECT_EQ(store.GetProfileString("Options", "Name", ""), "y");
  ASSERT_TRUE(store.WriteProfileInt("Options", "N", -3));
  // In ini mode a call with all three arguments null flushes pending writes. The file compared
  // afterwards shows the new key appended to its section and 'y' stored with its quotes.
  EXPECT_TRUE(store.WriteProfileString(nullptr, nullptr, nullptr));  // the flush
  EXPECT_EQ(ReadWholeFile(ini), "[Options]\nCount=12 items\nName='y'\nHex=0a1b\nN=-3\n");
}

// The real file operations with the file's final flush failing on request.
class TFlushFailingIo : public TPosixIniFileIo {
public:
  // When set, every later WriteContent still writes but then marks the file stream failed, so the
  // store must see the final flush of the file as failed.
  bool fail = false;

protected:
  bool WriteContent(TKRVStream& file, std::string_view content) override {
    const bool written = TPosixIniFileIo::WriteContent(file, content);
    if (fail) file.SetFailed();
    return written;
  }
};

TEST_F(SysInfoTest, FailedWriteKeepsTheOldSettingsFile) {
  TFlushFailingIo io;
  TSysInfo failing(&io);
  failing.SetProfileLocation("Tarlowmede Software", "Test Product");
  ASSERT_TRUE(failing.WriteProfileInt("Options", "Zoom", 100));
  std::string before = ReadWholeFile(SettingsPath());
  io.fail = true;
  // Both a value change and a section deletion report failure, and the file on disk keeps its
  // earlier content.
  EXPECT_FALSE(failing.WriteProfileInt("Options", "Zoom", 200));
  EXPECT_FALSE(failing.WriteProfileString("Options", nullptr, nullptr));
  EXPECT_EQ(ReadWholeFile(SettingsPath()), before);
  EXPECT_EQ(failing.GetProfileInt("Options", "Zoom", 0), 100);
  // Exactly one entry in the company folder means the failed writes left no other file behind.
  EXPECT_EQ(test::CountEntries(folder.Path() + "/Tarlowmede Software"), 1);
}

TEST_F(SysInfoTest, SystemQueriesAnswerForThisPlatform) {
  // The version queries give fixed answers on this platform, and the admin check follows only
  // whether the effective user id is root.
  EXPECT_TRUE(store.IsNT());
  EXPECT_TRUE(store.IsWin4OrLater());
  EXPECT_TRUE(store.HasNewShell());
  EXPECT_TRUE(store.IsWin2000OrLater());
  EXPECT_TRUE(store.IsVistaOrLater());
  EXPECT_FALSE(store.IsWin95Family());
  EXPECT_FALSE(store.IsWin98OrLater());
  EXPECT_FALSE(store.IsWin32s());
  EXPECT_FALSE(store.IsElevationLimited());
  EXPECT_EQ(store.IsAdminUser(), ::geteuid() == 0);
}

}  // namespace
}  // namespace kvt
