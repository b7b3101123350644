/*
 * Checks TKey, a registry-style key stored in an ini file. The product key is opened on a profile,
 * each subkey opened from it is a section, and sections cannot have subkeys of their own. Values
 * are stored as signed 32-bit numbers, text or hex bytes. A key that is not open, or was opened
 * for reading only, answers every query with the caller's default and refuses every change.
 */
#include "utils/registry_key.h"

#include "tests/utils/ini_test_env.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace kvt {
namespace {

using test::ReadWholeFile;
using test::WriteWholeFile;

class RegistryKeyTest : public ::testing::Test {
protected:
  // Each call makes a new profile on the same file, so tests that call it twice do not share one.
  std::shared_ptr<TIniProfile> Profile() {
    return std::make_shared<TIniProfile>(path, DefaultIniFileIo(), true);
  }

  TTempFolder folder;
  std::string path = folder / "Company/Product.ini";
};

// The string query returns the length of the default it copied, 4 for "dflt". The binary query
// returns the size when it has a default and 0 when it has none. The file must not exist
// afterwards.
TEST_F(RegistryKeyTest, KeyThatIsNotOpenFailsQuietly) {
  TKey key;
  char buffer[8] = "xxxxxxx";
  uint8_t bytes[2] = {};
  const uint8_t def[2] = {7, 8};
  EXPECT_FALSE(key.IsOpen());
  EXPECT_EQ(key.QueryDword(42, "v"), 42);
  EXPECT_EQ(key.QueryString(buffer, sizeof buffer, "dflt", "v"), 4);
  EXPECT_STREQ(buffer, "dflt");
  EXPECT_EQ(key.QueryBinary(bytes, 2, def, "v"), 2);
  EXPECT_EQ(bytes[1], 8);
  EXPECT_EQ(key.QueryBinary(bytes, 2, nullptr, "v"), 0);
  EXPECT_FALSE(key.SetDword("v", 1));
  EXPECT_FALSE(key.SetString("v", "x"));
  EXPECT_FALSE(key.SetBinary("v", def, 2));
  EXPECT_FALSE(key.DeleteValue("v"));
  EXPECT_FALSE(key.DeleteSubKey("v"));
  EXPECT_FALSE(TKey(key, "Sub", TKey::kCreate).IsOpen());
  EXPECT_FALSE(std::filesystem::exists(path));
}

// Opening without kCreate fails until the section exists, and a section name matches without
// regard to case. The key opened for reading refuses writes, but the key that created the section
// still sees Zoom as 3.
TEST_F(RegistryKeyTest, ReadOnlyOpenNeedsTheSectionAndRefusesWrites) {
  TKey product(Profile(), TKey::kCreate);
  EXPECT_FALSE(TKey(product, "Options").IsOpen());
  TKey options(product, "Options", TKey::kCreate);
  ASSERT_TRUE(options.SetDword("Zoom", 3));
  TKey reader(product, "OPTIONS");
  ASSERT_TRUE(reader.IsOpen());
  EXPECT_EQ(reader.QueryDword(0, "zoom"), 3);
  EXPECT_FALSE(reader.SetDword("Zoom", 4));
  EXPECT_FALSE(reader.DeleteValue("Zoom"));
  EXPECT_EQ(options.QueryDword(0, "Zoom"), 3);
  // Sections have no subkeys.
  EXPECT_FALSE(TKey(options, "Deeper", TKey::kCreate).IsOpen());
}

TEST_F(RegistryKeyTest, ValuesRoundTripByType) {
  // The child key is built from a product key that is a temporary, and it stays usable after that
  // temporary is gone.
  TKey key(TKey(Profile(), TKey::kCreate), "Types", TKey::kCreate);
  const int32_t dwords[] = {0, 1, -1, INT32_MAX, INT32_MIN};
  for (int32_t value : dwords) {
    ASSERT_TRUE(key.SetDword("d", value));
    EXPECT_EQ(key.QueryDword(12345, "d"), value);
  }
  const char* texts[] = {"", "plain", " padded ", "\"quoted\"", "'single'", "a=b;c", "[x]",
                         "\xC3\xA9t\xC3\xA9"};
  for (const char* text : texts) {
    ASSERT_TRUE(key.SetString("s", text)) << text;
    EXPECT_EQ(key.QueryString("dflt", "s"), text);
  }
  const uint8_t bytes[] = {0xDE, 0xAD, 0x00, 0x01, 0xFF};
  ASSERT_TRUE(key.SetBinary("b", bytes, 5));
  uint8_t back[5] = {};
  EXPECT_EQ(key.QueryBinary(back, 5, nullptr, "b"), 5);
  EXPECT_EQ(std::memcmp(back, bytes, 5), 0);
  // The file holds only the last value written under each name; d is INT32_MIN, the last in its
  // list, and the bytes are stored as lower-case hex.
  EXPECT_EQ(ReadWholeFile(path), "[Types]\nd=-2147483648\ns=\xC3\xA9t\xC3\xA9\nb=dead0001ff\n");
}

TEST_F(RegistryKeyTest, BinaryOfAnotherSizeGivesTheDefault) {
  TKey key(TKey(Profile(), TKey::kCreate), "B", TKey::kCreate);
  const uint8_t four[] = {1, 2, 3, 4};
  ASSERT_TRUE(key.SetBinary("v", four, 4));
  uint8_t buffer[8] = {};
  const uint8_t def[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  // Four stored bytes read as eight give the default, and read as two without a default give 0.
  EXPECT_EQ(key.QueryBinary(buffer, 8, def, "v"), 8);
  EXPECT_EQ(buffer[0], 9);
  EXPECT_EQ(key.QueryBinary(buffer, 2, nullptr, "v"), 0);
}

TEST_F(RegistryKeyTest, StringThatDoesNotFitGivesTheDefault) {
  TKey key(TKey(Profile(), TKey::kCreate), "S", TKey::kCreate);
  ASSERT_TRUE(key.SetString("v", "0123456789"));
  char buffer[11];
  // Ten characters and the terminator fill the 11-byte buffer exactly, and the result is 10.
  EXPECT_EQ(key.QueryString(buffer, sizeof buffer, "d", "v"), 10);
  EXPECT_STREQ(buffer, "0123456789");
  char small[10];
  // Unlike GetPrivateProfileString, a value that does not fit is not cut but replaced by the
  // default "d", with a result of 1.
  EXPECT_EQ(key.QueryString(small, sizeof small, "d", "v"), 1);
  EXPECT_STREQ(small, "d");
}

TEST_F(RegistryKeyTest, TextWithLineBreaksIsRefused) {
  TKey key(TKey(Profile(), TKey::kCreate), "S", TKey::kCreate);
  ASSERT_TRUE(key.SetString("v", "kept"));
  // The refused write leaves the earlier value in place.
  EXPECT_FALSE(key.SetString("v", "two\nlines"));
  EXPECT_EQ(key.QueryString("", "v"), "kept");
}

TEST_F(RegistryKeyTest, DeleteSubKeyOnlyFromTheProductKey) {
  TKey product(Profile(), TKey::kCreate);
  TKey a(product, "A", TKey::kCreate);
  ASSERT_TRUE(a.SetDword("x", 1));
  ASSERT_TRUE(a.SetDword("y", 2));
  // A section key cannot delete subkeys, not even one with its own name.
  EXPECT_FALSE(a.DeleteSubKey("A"));
  ASSERT_TRUE(a.DeleteValue("x"));
  EXPECT_FALSE(a.HasValue("x"));
  EXPECT_TRUE(a.HasValue("y"));
  // Deleting by lower-case "a" removes section "A", and the still-open key a then reads the
  // default -1.
  ASSERT_TRUE(product.DeleteSubKey("a"));
  EXPECT_FALSE(TKey(product, "A").IsOpen());
  EXPECT_EQ(a.QueryDword(-1, "y"), -1);
}

}  // namespace
}  // namespace kvt
