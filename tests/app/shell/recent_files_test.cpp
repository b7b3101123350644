// The recent files: the list file's codec, the order and bounds of the list, the old settings
// as the fallback, and saving only what changed.
#include "app/shell/recent_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/utils/temp_settings.h"
#include "utils/sys_info.h"

namespace kvt {
namespace {

using TRecentPaths = std::vector<std::string>;

// The file is read in binary mode so that the line endings written by Save are compared exactly as
// stored.
std::string ReadRecentListFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Decoding splits on LF or CR LF and drops empty lines. It keeps blanks and case, keeps only the
// first copy of a repeated line, and skips a line too long to be a path while still reading the
// lines after it.
TEST(RecentFilesCodec, DecodesLinesWhole) {
  const std::string longPath = "/" + std::string(1000, 'p') + ".kvt";
  struct Case {
    const char* name;
    std::string text;
    TRecentPaths paths;
  } cases[] = {
      {"LF lines", "/a/One.kvt\n/b/Two.kvttxt\n", {"/a/One.kvt", "/b/Two.kvttxt"}},
      {"CR LF lines", "/a/One.kvt\r\n/b/Two.kvt\r\n", {"/a/One.kvt", "/b/Two.kvt"}},
      {"last line without its end", "/a/One.kvt\n/b/Two.kvt", {"/a/One.kvt", "/b/Two.kvt"}},
      {"empty lines skipped", "\n/a/One.kvt\n\r\n\n", {"/a/One.kvt"}},
      {"longer than the old 259 characters", longPath + "\n", {longPath}},
      {"too long to be a path", "/" + std::string(5000, 'q') + "\n/a/One.kvt\n", {"/a/One.kvt"}},
      {"case matters", "/a/Song.kvt\n/a/song.kvt\n", {"/a/Song.kvt", "/a/song.kvt"}},
      {"a repeated line kept once",
       "/a/One.kvt\n/b/Two.kvt\n/a/One.kvt\n",
       {"/a/One.kvt", "/b/Two.kvt"}},
      {"blanks belong to the name", " /a/One.kvt \n", {" /a/One.kvt "}},
  };
  for (const Case& c : cases) EXPECT_EQ(TRecentFiles::Decode(c.text), c.paths) << c.name;

  // With 300 lines, only the first kMaxEntries are kept; the last kept line is "/f255.kvt", so the
  // limit is 256.
  std::string many;
  for (int i = 0; i < 300; ++i) many += "/f" + std::to_string(i) + ".kvt\n";
  const TRecentPaths decoded = TRecentFiles::Decode(many);
  ASSERT_EQ(decoded.size(), TRecentFiles::kMaxEntries);
  EXPECT_EQ(decoded.back(), "/f255.kvt");
}

// A name holding LF or CR cannot be one line, so Encode leaves it out rather than splitting it. An
// empty list encodes to an empty text.
TEST(RecentFilesCodec, EncodesOneLineEachAndSkipsWhatALineCannotHold) {
  EXPECT_EQ(TRecentFiles::Encode({"/a/One.kvt", "/a/new\nline.kvt", "/b/Two.kvt", "/c/cr\r"}),
            "/a/One.kvt\n/b/Two.kvt\n");
  EXPECT_EQ(TRecentFiles::Encode({}), "");
}

// Adding a name already in the list moves it to the front instead of copying it. Names differing
// only in case are different files.
TEST(RecentFiles, AddMovesToTheTopAndTheOldestFallsOff) {
  TRecentFiles recent;
  recent.Add("/a/One.kvt");
  recent.Add("/a/Two.kvt");
  recent.Add("/a/One.kvt");
  recent.Add("/a/ONE.kvt");  // another file here
  EXPECT_EQ(recent.Entries(), (TRecentPaths{"/a/ONE.kvt", "/a/One.kvt", "/a/Two.kvt"}));
  recent.Add("/a/line\nfeed.kvt");
  recent.Add("");
  EXPECT_EQ(recent.Entries().size(), 3u) << "names the list file cannot hold are left out";
  // After 300 more adds, the newest, "/f299.kvt", is first. The 256 kept names run down to
  // "/f44.kvt".
  for (int i = 0; i < 300; ++i) recent.Add("/f" + std::to_string(i) + ".kvt");
  ASSERT_EQ(recent.Entries().size(), TRecentFiles::kMaxEntries);
  EXPECT_EQ(recent.Entries().front(), "/f299.kvt");
  EXPECT_EQ(recent.Entries().back(), "/f44.kvt");
}

// Each test gets temporary settings and a list file path in its own temporary folder.
class RecentFilesStoreTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(temp.IsValid());
    listPath = folder / "FileMRU.dat";
  }
  test::TTempSettings temp;
  const TTempFolder& folder = temp.Folder();
  TSysInfo& settings = temp.Store();
  std::string listPath;
};

// With no list file, the FileHistory NameN settings are read in order; the missing Name2 is simply
// skipped. Loading does not count as a change.
TEST_F(RecentFilesStoreTest, WithoutTheListFileTheOldSettingsAreRead) {
  settings.WriteProfileString("FileHistory", "Name1", "/old/First.kvt");
  settings.WriteProfileString("FileHistory", "Name3", "/old/Third.kvt");
  TRecentFiles recent;
  recent.Load(listPath, settings);
  EXPECT_EQ(recent.Entries(), (TRecentPaths{"/old/First.kvt", "/old/Third.kvt"}));
  EXPECT_FALSE(recent.IsChanged());

  // The list file, once there, wins.
  std::ofstream(listPath) << "/new/Only.kvt\r\n";
  recent.Load(listPath, settings);
  EXPECT_EQ(recent.Entries(), TRecentPaths{"/new/Only.kvt"});
}

// Save on an unchanged list succeeds without writing a file. After a real save, the list is stored
// newest first and is no longer marked changed. A cleared list saves an empty file, which on the
// next load outranks the old settings.
TEST_F(RecentFilesStoreTest, SaveWritesOnlyAChangedListAndClearLastsARestart) {
  TRecentFiles recent;
  recent.Load(listPath, settings);
  EXPECT_TRUE(recent.Save(listPath));
  EXPECT_FALSE(std::ifstream(listPath).good()) << "nothing changed, nothing written";

  recent.Add("/a/One.kvt");
  recent.Add("/b/Two.kvt");
  ASSERT_TRUE(recent.Save(listPath));
  EXPECT_FALSE(recent.IsChanged());
  EXPECT_EQ(ReadRecentListFile(listPath), "/b/Two.kvt\n/a/One.kvt\n");

  recent.Clear();
  ASSERT_TRUE(recent.Save(listPath));
  TRecentFiles restarted;
  settings.WriteProfileString("FileHistory", "Name1", "/old/First.kvt");
  restarted.Load(listPath, settings);
  EXPECT_TRUE(restarted.Entries().empty()) << "an empty list file is still the list";
}

// A save into a missing folder fails and still clears the changed flag, so it is not retried. The
// earlier file keeps its old content.
TEST_F(RecentFilesStoreTest, FailedSaveKeepsTheOldFileAndIsNotRetried) {
  TRecentFiles recent;
  recent.Add("/a/One.kvt");
  ASSERT_TRUE(recent.Save(listPath));
  recent.Add("/b/Two.kvt");
  EXPECT_FALSE(recent.Save(folder / "missing-folder/FileMRU.dat"));
  EXPECT_FALSE(recent.IsChanged());
  EXPECT_EQ(ReadRecentListFile(listPath), "/a/One.kvt\n");
}

}  // namespace
}  // namespace kvt
