// The rows of "Manage Objects": the files of a type, the repository path, own types, the
// "Installed" texts, sorting by a column, and installing and deleting plug-in files.
#include "scripting/object_repository.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/utils/temp_folder.h"

namespace kvt {
namespace {

// The file is read whole in binary; a missing file gives an empty string.
std::string ReadRepoFile(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Each type maps to a .kvtuser.lua, .kvtuser.dl or .kvtuser.bak file. In the repository path a
// space becomes '+', followed by the version. ObjectLookupUrl joins bases with or without a
// trailing slash. An empty type gives the bare page, and an empty base gives an empty URL.
TEST(ObjectRepository, PathsOfAType) {
  EXPECT_EQ(PluginFilePath("/plug", "Text Box"), "/plug/Text Box.kvtuser.lua");
  EXPECT_EQ(DownloadFilePath("/plug", "Text Box"), "/plug/Text Box.kvtuser.dl");
  EXPECT_EQ(PluginBackupPath("/plug", "Text Box"), "/plug/Text Box.kvtuser.bak");
  EXPECT_EQ(RepositoryPath("Text Box", "2.75"), "/manage-objects/?t=Text+Box&v=2.75");
  EXPECT_EQ(ObjectLookupUrl("https://site.example/", "Text Box", "2.75"),
            "https://site.example/manage-objects/?t=Text+Box&v=2.75");
  EXPECT_EQ(ObjectLookupUrl("https://site.example", "", "2.75"),
            "https://site.example/manage-objects/");
  EXPECT_EQ(ObjectLookupUrl("", "Text Box", "2.75"), "");
  // Names a score may hold but no plug-in can have never make a path.
  for (const char* bad : {"../escape", ".hidden", "", "a/b", "no\\pe"}) {
    EXPECT_EQ(PluginFilePath("/plug", bad), "") << bad;
    EXPECT_EQ(DownloadFilePath("/plug", bad), "") << bad;
  }
  EXPECT_EQ(PluginFilePath("", "Marker"), "");
}

// A type is own only when a non-empty name, a dot and exactly the whole id end it. "Marker.142"
// and id "4" fail because the id must match whole, ".42" has no name before the dot, and an empty
// id never matches. The row state follows from whether the plug-in is installed and whether the
// type is own.
TEST(ObjectRepository, OwnTypesAndInstalledTexts) {
  struct Case {
    const char* type;
    const char* id;
    bool own;
  } cases[] = {
      {"Marker.42", "42", true}, {"Marker.42", "", false}, {"Marker42", "42", false},
      {".42", "42", false},      {"Marker.142", "42", false}, {"Marker.42", "4", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsOwnType(c.type, c.id), c.own) << c.type << " " << c.id;

  EXPECT_EQ(DownloadRowState(false, false), kRepoRowNewInstall);
  EXPECT_EQ(DownloadRowState(true, false), kRepoRowUpgrade);
  EXPECT_EQ(DownloadRowState(true, true), kRepoRowUploadNeeded);
  EXPECT_EQ(InstalledText(kRepoRowNewInstall, false), "N (new install available)");
  EXPECT_EQ(InstalledText(kRepoRowUpgrade, true), "Y (upgrade available)");
  EXPECT_EQ(InstalledText(kRepoRowUploadNeeded, true), "Y (upload needed)");
  EXPECT_EQ(InstalledText(kRepoRowPlain, true), "Y");
  EXPECT_EQ(InstalledText(kRepoRowPlain, false), "N");
}

// Rows built from a score show its counts in column 1, and rows built with null counts leave that
// cell blank. Column 2 comes from the installed flag passed in. 2000 types are cut to kMaxRepoRows
// rows.
TEST(ObjectRepository, RowsFromAScoreCarryCountsElseBlank) {
  const std::vector<std::string> types = {"Marker", "TextBox"};
  const std::vector<int> counts = {3, 1};
  const std::vector<TRepoRow> fromScore = MakeRepoRows(types, &counts);
  ASSERT_EQ(fromScore.size(), 2u);
  EXPECT_EQ(RepoCellText(fromScore[0], 1, true), "3");
  const std::vector<TRepoRow> loaded = MakeRepoRows(types, nullptr);
  EXPECT_EQ(RepoCellText(loaded[1], 0, true), "TextBox");
  EXPECT_EQ(RepoCellText(loaded[1], 1, true), "");
  EXPECT_EQ(RepoCellText(loaded[1], 2, false), "N");
  EXPECT_EQ(MakeRepoRows(std::vector<std::string>(2000, "x"), nullptr).size(),
            static_cast<size_t>(kMaxRepoRows));
}

// Worked example: names compared without case give Alpha, beta, gamma, that is {1, 0, 2}. Sorting
// the same column again, when the order is already sorted, reverses it. Counts sort by value, 2,
// 9, 10. Column 2 sorts by installed text. An unknown column leaves the order as it is.
TEST(ObjectRepository, SortAscendingThenDescendingWhenNothingMoved) {
  const std::vector<TRepoRow> rows = {
      {"beta", 10, kRepoRowPlain}, {"Alpha", 2, kRepoRowUpgrade}, {"gamma", 9, kRepoRowPlain}};
  const std::vector<bool> loaded = {true, true, false};
  std::vector<int> order = {0, 1, 2};
  SortRepoOrder(order, rows, 0, loaded);
  EXPECT_EQ(order, (std::vector<int>{1, 0, 2})) << "names without regard to case";
  SortRepoOrder(order, rows, 0, loaded);
  EXPECT_EQ(order, (std::vector<int>{2, 0, 1}));
  SortRepoOrder(order, rows, 1, loaded);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 0})) << "counts by value, 9 before 10";
  SortRepoOrder(order, rows, 2, loaded);
  EXPECT_EQ(order, (std::vector<int>{2, 0, 1})) << "N, Y, Y (upgrade available)";
  SortRepoOrder(order, rows, 7, loaded);
  EXPECT_EQ(order, (std::vector<int>{2, 0, 1})) << "no such column: no change";
}

// The download replaces the plug-in, the old plug-in replaces the older backup, and the download
// file goes away. With no download left, a second install fails and changes nothing. Deleting
// removes the plug-in but leaves its backup.
TEST(ObjectRepository, InstallKeepsTheOldPluginAsBackup) {
  TTempFolder folder;
  const std::string& dir = folder.Path();
  std::ofstream(PluginFilePath(dir, "Marker"), std::ios::binary) << "old";
  std::ofstream(PluginBackupPath(dir, "Marker"), std::ios::binary) << "older";
  std::ofstream(DownloadFilePath(dir, "Marker"), std::ios::binary) << "new";
  ASSERT_TRUE(InstallDownload(dir, "Marker"));
  EXPECT_EQ(ReadRepoFile(PluginFilePath(dir, "Marker")), "new");
  EXPECT_EQ(ReadRepoFile(PluginBackupPath(dir, "Marker")), "old");
  EXPECT_FALSE(std::filesystem::exists(DownloadFilePath(dir, "Marker")));
  EXPECT_FALSE(InstallDownload(dir, "Marker")) << "no download waits any more";
  EXPECT_EQ(ReadRepoFile(PluginFilePath(dir, "Marker")), "new");

  // A first install has nothing to back up.
  std::ofstream(DownloadFilePath(dir, "Fresh"), std::ios::binary) << "fresh";
  ASSERT_TRUE(InstallDownload(dir, "Fresh"));
  EXPECT_EQ(ReadRepoFile(PluginFilePath(dir, "Fresh")), "fresh");
  EXPECT_FALSE(std::filesystem::exists(PluginBackupPath(dir, "Fresh")));

  EXPECT_TRUE(DeletePluginFiles(dir, "Marker"));
  EXPECT_FALSE(std::filesystem::exists(PluginFilePath(dir, "Marker")));
  EXPECT_TRUE(std::filesystem::exists(PluginBackupPath(dir, "Marker"))) << "the backup stays";
}

// The type comes from the file name with the suffix matched without regard to case, so
// "Fresh.KVTUSER.Lua" gives "Fresh". The missing folder is made and the source is copied, not
// moved. Installing again backs up the current plug-in, and installing the plug-in file onto
// itself leaves both files as they were. A missing source fails and makes no file.
TEST(ObjectRepository, InstallingAFileCopiesItUnderItsTypeAndKeepsTheOldPlugin) {
  TTempFolder folder;
  const std::string dir = folder.Path() + "/made/Plugin";
  const std::string fresh = folder.Path() + "/Fresh.KVTUSER.Lua";
  std::ofstream(fresh, std::ios::binary) << "fresh";
  std::string type;
  ASSERT_EQ(InstallPluginFile(dir, fresh, type), TPluginFileInstall::kInstalled)
      << "the folder is made when missing";
  EXPECT_EQ(type, "Fresh");
  EXPECT_EQ(ReadRepoFile(PluginFilePath(dir, "Fresh")), "fresh");
  EXPECT_EQ(ReadRepoFile(fresh), "fresh") << "the source stays";
  EXPECT_FALSE(std::filesystem::exists(PluginBackupPath(dir, "Fresh")));

  std::ofstream(fresh, std::ios::binary) << "newer";
  std::ofstream(PluginBackupPath(dir, "Fresh"), std::ios::binary) << "oldest";
  ASSERT_EQ(InstallPluginFile(dir, fresh, type), TPluginFileInstall::kInstalled);
  EXPECT_EQ(ReadRepoFile(PluginFilePath(dir, "Fresh")), "newer");
  EXPECT_EQ(ReadRepoFile(PluginBackupPath(dir, "Fresh")), "fresh");

  // The plug-in file itself is already in place: no backup of it over itself.
  ASSERT_EQ(InstallPluginFile(dir, PluginFilePath(dir, "Fresh"), type),
            TPluginFileInstall::kInstalled);
  EXPECT_EQ(ReadRepoFile(PluginFilePath(dir, "Fresh")), "newer");
  EXPECT_EQ(ReadRepoFile(PluginBackupPath(dir, "Fresh")), "fresh");

  EXPECT_EQ(InstallPluginFile(dir, folder.Path() + "/Gone.kvtuser.lua", type),
            TPluginFileInstall::kFailed);
  EXPECT_FALSE(std::filesystem::exists(PluginFilePath(dir, "Gone")));
}

// Each name is refused: a leading dot, a '$', a leading space, an empty name before the suffix, or
// the wrong suffix. Refusal clears type and creates no folder.
TEST(ObjectRepository, AFileNamingNoValidTypeIsNotInstalled) {
  TTempFolder folder;
  const std::string dir = folder.Path() + "/Plugin";
  for (const char* name : {".hidden.kvtuser.lua", "bad$name.kvtuser.lua", " Lead.kvtuser.lua",
                           ".kvtuser.lua", "Plain.lua"}) {
    const std::string source = folder.Path() + "/" + name;
    std::ofstream(source, std::ios::binary) << "x";
    std::string type = "before";
    EXPECT_EQ(InstallPluginFile(dir, source, type), TPluginFileInstall::kInvalidName) << name;
    EXPECT_EQ(type, "") << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir)) << "nothing is made for a refused file";
}

}  // namespace
}  // namespace kvt
