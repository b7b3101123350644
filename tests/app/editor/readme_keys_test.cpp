// The README's list of keys is the key tables: every key it lists is in a table, and every
// key of the tables is listed.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/editor/edit_key_table.h"

namespace kvt {
namespace {

// The key of each line of the README's "## Keys" list ("    KEYS   what it does").
std::vector<std::string> ReadmeKeys() {
  std::ifstream readme(std::string(KVT_SOURCE_DIR) + "/README.md");
  std::vector<std::string> keys;
  std::string line;
  bool inKeys = false;
  while (std::getline(readme, line)) {
    if (line.rfind("## ", 0) == 0) inKeys = line == "## Keys";
    if (!inKeys || line.rfind("    ", 0) != 0) continue;
    const std::string entry = line.substr(4);
    const size_t gap = entry.find("  ");
    keys.push_back(entry.substr(0, gap));
    EXPECT_NE(gap, std::string::npos) << "no description: " << line;
  }
  return keys;
}

TEST(ReadmeKeysTest, TheReadmeListsExactlyTheKeysOfTheTables) {
  std::vector<std::string> listed = ReadmeKeys();
  ASSERT_FALSE(listed.empty()) << "README.md has no \"## Keys\" list";
  std::vector<std::string> tables;
  for (const TKeyBinding& binding : EditKeyBindings()) tables.push_back(binding.keys);
  std::sort(listed.begin(), listed.end());
  std::sort(tables.begin(), tables.end());
  std::vector<std::string> onlyListed, onlyInTables;
  std::set_difference(listed.begin(), listed.end(), tables.begin(), tables.end(),
                      std::back_inserter(onlyListed));
  std::set_difference(tables.begin(), tables.end(), listed.begin(), listed.end(),
                      std::back_inserter(onlyInTables));
  for (const std::string& keys : onlyListed) ADD_FAILURE() << "listed but in no table: " << keys;
  for (const std::string& keys : onlyInTables) ADD_FAILURE() << "in a table, not listed: " << keys;
}

// The names the list uses are the keys they stand for.
TEST(ReadmeKeysTest, KeyNamesMatchTheirKeys) {
  struct TCase {
    const char* keys;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
  };
  const TCase cases[] = {
      {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, ""},
      {"J", Qt::Key_J, Qt::NoModifier, "j"},
      {"Alt+Z", Qt::Key_Z, Qt::AltModifier, "z"},
      {"Shift+Alt+Backspace", Qt::Key_Backspace, Qt::ShiftModifier | Qt::AltModifier, ""},
      {"Enter", Qt::Key_Return, Qt::NoModifier, "\r"},
      {"Esc", Qt::Key_Escape, Qt::NoModifier, ""}};
  const std::vector<TKeyBinding> bindings = EditKeyBindings();
  for (const TCase& c : cases) {
    const auto named = std::find_if(bindings.begin(), bindings.end(),
                                    [&](const TKeyBinding& b) { return b.keys == c.keys; });
    ASSERT_NE(named, bindings.end()) << c.keys;
    const std::optional<TKeyHit> hit =
        MatchEditKey(c.key, c.modifiers, QString::fromLatin1(c.text));
    ASSERT_TRUE(hit.has_value()) << c.keys;
    EXPECT_EQ(hit->id, named->id) << c.keys;
  }
}

}  // namespace
}  // namespace kvt
