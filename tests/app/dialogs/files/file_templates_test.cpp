// The template list: which folders make tabs and which files make entries, in what order, and
// the path each entry names.
#include "app/dialogs/files/file_templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/utils/temp_folder.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

// Tests ListTemplateTabs, ListTemplates and TemplatePath against real folders and files made under
// a TTempFolder. TouchTemplateFile creates a small file at a path, and TabNames reduces a tab list
// to its names so whole vectors can be compared. The tab tests fix the General tab for the folder
// itself, the order of subfolders, the skipped dot folder and the cap of fifteen subfolders. The
// entry tests fix which file names count as templates, their order, and that each entry keeps the
// file's real name for its path.
void TouchTemplateFile(const std::string& path) { std::ofstream(path) << "x"; }

std::vector<std::string> TabNames(const std::vector<TTemplateTab>& tabs) {
  std::vector<std::string> names;
  for (const TTemplateTab& tab : tabs) names.push_back(tab.name);
  return names;
}

TEST(FileTemplates, TabsAreTheFolderAndItsSubFoldersByName) {
  TTempFolder folder;
  ASSERT_TRUE(folder.IsValid());
  // Made in an order that is not the order by name.
  for (const char* name : {"strings", "Band & Brass", ".hidden", "general", "Choir"})
    fs::create_directory(folder / name);
  TouchTemplateFile(folder / "Folk.kvt");  // a file is no tab
  const std::vector<TTemplateTab> tabs = ListTemplateTabs(folder.Path());
  // The folders were made out of name order. The folder itself comes first as General, then the
  // subfolders by name; the dot folder and the subfolder named 'general' give no tabs.
  EXPECT_EQ(TabNames(tabs),
            (std::vector<std::string>{"General", "Band & Brass", "Choir", "strings"}));
  EXPECT_EQ(tabs[0].folder, folder.Path());
  EXPECT_EQ(tabs[2].folder, folder / "Choir");
  // TemplateTabLabel doubles the '&' so a Qt label shows it instead of taking it as a mnemonic
  // marker.
  EXPECT_EQ(TemplateTabLabel(tabs[1].name), "Band && Brass") << "'&' shows as itself";
}

TEST(FileTemplates, AtMostFifteenSubFolderTabsTheFirstByName) {
  TTempFolder folder;
  ASSERT_TRUE(folder.IsValid());
  // Made from T20 down to T01, so the creation order is the reverse of the name order.
  for (int i = 20; i >= 1; --i) {
    char name[8];
    std::snprintf(name, sizeof name, "T%02d", i);
    fs::create_directory(folder / name);
  }
  const std::vector<std::string> names = TabNames(ListTemplateTabs(folder.Path()));
  // 16 is the General tab plus the first 15 subfolders by name; T16 to T20 are left out.
  ASSERT_EQ(names.size(), 16u);
  EXPECT_EQ(names[1], "T01");
  EXPECT_EQ(names[15], "T15");
}

TEST(FileTemplates, MissingFolderGivesOnlyTheGeneralTabWithTheBlankScore) {
  // A folder that does not exist is not an error: the General tab remains.
  const std::vector<TTemplateTab> tabs = ListTemplateTabs("/nonexistent/kvt-templates");
  EXPECT_EQ(TabNames(tabs), std::vector<std::string>{"General"});
  // With true the blank score is listed and is the only entry here, and its path is empty; the
  // test below passes false and gets no blank entry.
  const std::vector<TTemplateEntry> entries = ListTemplates(tabs[0].folder, true);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].IsBlank());
  EXPECT_EQ(entries[0].shown, kBlankScoreEntry);
  EXPECT_EQ(TemplatePath(tabs[0].folder, entries[0]), "");
}

TEST(FileTemplates, EntriesAreScoresByNameWithTheirRealFileNames) {
  TTempFolder folder;
  ASSERT_TRUE(folder.IsValid());
  struct Case {
    const char* file;
    bool listed;
  } cases[] = {
      {"Song.KVT", true},    {"anthem.kvttxt", true}, {"Bass & Drums.kvt", true},
      {"Hymn.KvtTxt", true}, {"notes.txt", false},    {".hidden.kvt", false},
      {"Song.kvt~", false},  {"Song.kvt.bak", false}, {"Quartet.kvtx", false},
  };
  // Only .kvt and .kvttxt in any letter case are listed; a leading dot, a trailing ~ or .bak, and
  // .kvtx are not.
  for (const Case& c : cases) TouchTemplateFile(folder / c.file);
  fs::create_directory(folder / "Folder.kvt");  // a folder is no template
  const std::vector<TTemplateEntry> entries = ListTemplates(folder.Path(), false);
  // The order ignores case, since 'anthem' comes before 'Bass & Drums'; the shown name drops the
  // extension while the file name keeps it as written.
  const std::vector<TTemplateEntry> expected = {
      {"anthem", "anthem.kvttxt", TTemplateKind::kText},
      {"Bass & Drums", "Bass & Drums.kvt", TTemplateKind::kBinary},
      {"Hymn", "Hymn.KvtTxt", TTemplateKind::kText},
      {"Song", "Song.KVT", TTemplateKind::kBinary},
  };
  EXPECT_EQ(entries, expected);
  // The path is the file's own name, never rebuilt from the shown text.
  EXPECT_EQ(TemplatePath(folder.Path(), entries[3]), folder / "Song.KVT");
  // The path from the entry names the file that exists on disk, extension case included.
  EXPECT_TRUE(fs::exists(TemplatePath(folder.Path(), entries[3])));
}

}  // namespace
}  // namespace kvt
