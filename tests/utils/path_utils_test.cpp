/*
 * Checks the string path helpers: where the file name and extension begin, how extensions are
 * compared, added and replaced, how folder paths are trimmed and joined, how relative paths become
 * absolute, and how a path is split into parts or tested for lying under a folder. Most tests walk
 * a table of cases, and SCOPED_TRACE labels each failing row with its input. The only shared state
 * is the process's current folder, which MakeAbsolutePath reads.
 */
#include "utils/path_utils.h"

#include "utils/file_utils.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kvt {
namespace {

struct PathSplitCase {
  const char* path;
  // Index where the last component starts, one past the last slash; for "/home/a/song.kvt" the
  // last slash is at index 7, so 8.
  size_t nameOffset;
  // Index of the last dot inside the file name, or the path's length when the name has no dot;
  // "song" gives 4 and "/a/b/" gives 5.
  size_t extensionOffset;
};

TEST(PathUtilsTest, FileNameAndExtensionOffsets) {
  const PathSplitCase cases[] = {
      {"/home/a/song.kvt", 8, 12},
      {"song.kvt", 0, 4},
      {"song", 0, 4},
      {"/dir.x/name", 7, 11},  // the only dot is in a folder name: no extension
      {"/a/b.c.d", 3, 6},      // the last dot counts
      {"/a/b/", 5, 5},
      {"", 0, 0},
      {"/", 1, 1},
  };
  // Empty and root-only paths also run through the loop, so neither function may index before the
  // start or past the end.
  for (const PathSplitCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GetFileNameOffset(c.path), c.nameOffset);
    EXPECT_EQ(GetExtensionOffset(c.path), c.extensionOffset);
  }
  EXPECT_EQ(GetFileNamePart("/x/y/song.kvt"), "song.kvt");
  EXPECT_EQ(GetExtensionPart("/x/y/song.kvt"), ".kvt");
  // A dot that only appears in a folder name gives an empty extension rather than ".d/song".
  EXPECT_EQ(GetExtensionPart("/x.d/song"), "");
}

// The leading dot of the wanted extension is optional and case is ignored, but the whole extension
// must match, so ".kvtx" is no match. An empty wanted extension matches a path that has none.
TEST(PathUtilsTest, ExtensionsCompareWithoutCaseAndOptionalDot) {
  EXPECT_TRUE(HasExtension("/a/Song.KVT", ".kvt"));
  EXPECT_TRUE(HasExtension("/a/song.kar", "KAR"));
  EXPECT_FALSE(HasExtension("/a/song.kvtx", ".kvt"));
  EXPECT_FALSE(HasExtension("/a.kvt/song", ".kvt"));
  EXPECT_TRUE(HasExtension("/a/song", ""));
}

struct EditCase {
  const char* path;
  const char* extension;
  const char* added;     // AddDefaultExtension
  const char* replaced;  // ReplaceExtension
};

// AddDefaultExtension only acts when the name has no extension, while ReplaceExtension swaps an
// existing one or, given an empty extension, removes it together with its dot. Both add exactly
// one dot whether or not the argument has one.
TEST(PathUtilsTest, AddDefaultAndReplaceExtension) {
  const EditCase cases[] = {
      {"/a/song", "kvt", "/a/song.kvt", "/a/song.kvt"},
      {"/a/song", ".kvt", "/a/song.kvt", "/a/song.kvt"},
      {"/a/song.mid", "kvt", "/a/song.mid", "/a/song.kvt"},
      {"/a/song.mid", "", "/a/song.mid", "/a/song"},
      {"/a/song", "", "/a/song", "/a/song"},
      {"/a.b/song", ".kvt", "/a.b/song.kvt", "/a.b/song.kvt"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " + " + c.extension);
    std::string added = c.path;
    AddDefaultExtension(added, c.extension);
    EXPECT_EQ(added, c.added);
    std::string replaced = c.path;
    ReplaceExtension(replaced, c.extension);
    EXPECT_EQ(replaced, c.replaced);
  }
}

struct NormalizeCase {
  const char* path;
  bool cutFileName;
  const char* expected;
};

// Trailing slashes are dropped down to a single root slash, so "//" becomes "/". With cutFileName
// the last component goes first, and "/song.kvt" cut back leaves "/".
TEST(PathUtilsTest, NormalizeDirPathKeepsOnlyTheRootsSlash) {
  const NormalizeCase cases[] = {
      {"/", false, "/"},
      {"/", true, "/"},
      {"/a/b/", false, "/a/b"},
      {"/a/b//", false, "/a/b"},
      {"//", false, "/"},
      {"/a/b/song.kvt", true, "/a/b"},
      {"/song.kvt", true, "/"},
      {"song.kvt", true, "song.kvt"},  // no folder to cut back to
      {"a/", false, "a"},
      {"", false, ""},
  };
  for (const NormalizeCase& c : cases) {
    SCOPED_TRACE(c.path);
    std::string path = c.path;
    NormalizeDirPath(path, c.cutFileName);
    EXPECT_EQ(path, c.expected);
  }
}

// A separator is added only when the path does not already end in one, and an empty path takes the
// component as it is.
TEST(PathUtilsTest, AppendPathComponentAddsOneSeparator) {
  std::string path = "/a";
  AppendPathComponent(path, "b");
  EXPECT_EQ(path, "/a/b");
  path = "/a/";
  AppendPathComponent(path, "b");
  EXPECT_EQ(path, "/a/b");
  path = "";
  AppendPathComponent(path, "b");
  EXPECT_EQ(path, "b");
}

// The expected result depends on the test's current folder. When that folder is the root, the join
// must not give "//song.kvt".
TEST(PathUtilsTest, MakeAbsolutePathPrefixesEveryRelativePath) {
  std::string current = GetCurrentDir();
  ASSERT_FALSE(current.empty());
  std::string path = "/already/absolute";
  EXPECT_TRUE(MakeAbsolutePath(path));
  EXPECT_EQ(path, "/already/absolute");
  path = "song.kvt";
  EXPECT_TRUE(MakeAbsolutePath(path));
  EXPECT_EQ(path, current == "/" ? "/song.kvt" : current + "/song.kvt");
  path = "sub/song.kvt";
  EXPECT_TRUE(MakeAbsolutePath(path));
  EXPECT_EQ(path.front(), '/');
  // The relative remainder under the current folder must be exactly the input, which shows the
  // current folder was put in front unchanged.
  EXPECT_EQ(GetPathUnderFolder(path, current), std::optional<std::string_view>("sub/song.kvt"));
}

struct PartsCase {
  const char* path;
  int parts;
  const char* expected;
};

// The folder part keeps its trailing slash and the extension part keeps its dot, so parts joined
// in order rebuild the path. A mask of 0 gives an empty string.
TEST(PathUtilsTest, ExtractPathParts) {
  const PartsCase cases[] = {
      {"/a/b/song.kvt", kPathPartFolder, "/a/b/"},
      {"/a/b/song.kvt", kPathPartName, "song"},
      {"/a/b/song.kvt", kPathPartExtension, ".kvt"},
      {"/a/b/song.kvt", kPathPartFolder | kPathPartName, "/a/b/song"},
      {"/a/b/song.kvt", 7, "/a/b/song.kvt"},
      {"/a/b/song", kPathPartName | kPathPartExtension, "song."},  // a lone dot
      {"song.kvt", kPathPartFolder, ""},
      {"/a/b/song.kvt", 0, ""},
  };
  for (const PartsCase& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " parts " + std::to_string(c.parts));
    EXPECT_EQ(ExtractPathParts(c.path, c.parts), c.expected);
  }
}

struct UnderCase {
  const char* path;
  const char* folder;
  std::optional<std::string_view> rest;
};

// A folder only matches a whole leading run of components, with or without its trailing slash, and
// the comparison keeps case. A match with nothing after it, a relative path under "/" and an empty
// folder all give nullopt.
TEST(PathUtilsTest, GetPathUnderFolderComparesWholeComponents) {
  const UnderCase cases[] = {
      {"/a/b/x", "/a/b", "x"},
      {"/a/b/x", "/a/b/", "x"},
      {"/a/b/c/x", "/a/b", "c/x"},
      {"/a/bc/x", "/a/b", std::nullopt},  // a longer component is not the folder
      {"/a/bc/x", "/a/b/", std::nullopt},
      {"/a/b", "/a/b", std::nullopt},   // nothing follows
      {"/a/b/", "/a/b", std::nullopt},
      {"/A/b/x", "/a/b", std::nullopt},  // names compare with case
      {"/x", "/", "x"},
      {"relative/x", "/", std::nullopt},
      {"/a/b/x", "", std::nullopt},
  };
  for (const UnderCase& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " under " + c.folder);
    EXPECT_EQ(GetPathUnderFolder(c.path, c.folder), c.rest);
  }
}

// The name has 300 characters in a 600-character folder, so after ".kvt" is added the size is 1 +
// 600 + 1 + 300 + 4 = 906. No helper here cuts it to a fixed length.
TEST(PathUtilsTest, LongPathsAreNeverCut) {
  std::string path = "/" + std::string(600, 'd') + "/" + std::string(300, 'n');
  AddDefaultExtension(path, "kvt");
  EXPECT_EQ(path.size(), 1 + 600 + 1 + 300 + 4u);
  EXPECT_EQ(ExtractPathParts(path, kPathPartName).size(), 300u);
  EXPECT_EQ(GetShortPath(path), path);
}

}  // namespace
}  // namespace kvt
