// Help topics of dialogs and menu commands, and the help file that may be missing.

#include "app/shell/help_topics.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/utils/temp_folder.h"

namespace kvt {
namespace {

// Each case pairs an id with the topic GetDialogHelpTopic answers: ids of zero and below, such as
// -5 and 0, give 192, some ids keep their own number (1, 203, 558), and runs of ids share one
// topic, as 226 and 227 both give 223.
TEST(HelpTopicsTest, DialogTopics) {
  const struct {
    int id;
    int topic;
  } cases[] = {
      {-5, 192},  {0, 192},     {1, 1},       {83, 81},       {193, 192}, {202, 192},   {203, 203},
      {204, 192}, {205, 205},   {206, 192},   {207, 192},     {226, 223}, {227, 223},   {247, 247},
      {248, 247}, {254, 247},   {255, 255},   {529, 15},      {533, 3},   {546, 20304}, {555, 37},
      {557, 37},  {558, 558},   {574, 574},   {575, 3},       {580, 3},   {581, 581},   {590, 223},
      {594, 594}, {596, 8192},  {608, 608},   {609, 17},      {614, 17},  {615, 615},   {621, 17},
      {635, 166}, {16389, 166}, {16390, 167}, {16391, 16391},
  };
  // Streaming the id names the case that failed.
  for (const auto& c : cases) EXPECT_EQ(GetDialogHelpTopic(c.id), c.topic) << c.id;
}

// Help commands map to their own topics through HelpCommandTopic; 192 keeps its number, while 203,
// 204, 205 and 207 answer 0.
TEST(HelpTopicsTest, MenuCommandTopics) {
  const struct {
    int command;
    int topic;
  } cases[] = {{192, 192}, {193, 4352}, {195, 4354}, {202, 4361}, {206, 4363},
               {203, 0},   {204, 0},    {205, 0},    {207, 0}};
  for (const auto& c : cases) EXPECT_EQ(HelpCommandTopic(c.command), c.topic) << c.command;
}

// HelpFolder answers the help folder only when a file under the contents page's name is in it;
// otherwise, and for an empty path, it answers an empty string.
TEST(HelpTopicsTest, WithoutAContentsPageThereIsNoManual) {
  TTempFolder folder;
  EXPECT_EQ(HelpFolder(folder.Path()), "");
  EXPECT_EQ(HelpFolder(""), "");
  // A directory made at the page's own path checks that only a file counts.
  std::filesystem::create_directories(folder / (std::string(kHelpFolderName) + "/" + kHelpContentsPage));
  EXPECT_EQ(HelpFolder(folder.Path()), "") << "a folder under the page's name is no page";
  // The empty directory goes first so that the file can be written at the same path.
  std::filesystem::remove(folder / (std::string(kHelpFolderName) + "/" + kHelpContentsPage));
  TTempFolder::WriteFile(folder / (std::string(kHelpFolderName) + "/" + kHelpContentsPage), "<html></html>");
  EXPECT_EQ(HelpFolder(folder.Path()), folder / kHelpFolderName);
}

TEST(HelpTopicsTest, IndexFindsAnchorsAndTheirHeadings) {
  TTempFolder folder;
  TTempFolder::WriteFile(folder / "a.html",
                         "<h2><a name=\"topic16\"></a>&amp;History...</h2><p><a name=\"x\"></a>"
                         "text</p><a name=\"topic3\"></a><h3>Next</h3>");
  TTempFolder::WriteFile(folder / "b.html", "<h3><a name=\"topic16\"></a>Again</h3>");
  TTempFolder::WriteFile(folder / "c.txt", "<a name=\"topic9\"></a>");
  const THelpIndex index = THelpIndex::Read(folder.Path());
  EXPECT_EQ(index.PageOf("topic16"), "a.html") << "the first page in name order holds it";
  // The heading keeps its ampersand, read from the &amp; entity.
  EXPECT_EQ(index.HeadingOf("topic16"), "&History...");
  EXPECT_EQ(index.PageOf("x"), "a.html");
  EXPECT_EQ(index.HeadingOf("x"), "") << "an anchor in a paragraph names no heading";
  EXPECT_EQ(index.PageOf("topic3"), "a.html");
  EXPECT_EQ(index.HeadingOf("topic3"), "") << "nor does one before a later heading";
  EXPECT_EQ(index.PageOf("topic9"), "") << "only .html files are pages";
  // The keyboard reference page is indexed though no file in the folder holds it.
  EXPECT_EQ(index.PageOf(HelpTopicAnchor(kKeyboardReferenceTopic)), kKeyboardReferencePage);
  // Even a folder that does not exist reads as an index of one page.
  EXPECT_EQ(THelpIndex::Read(folder / "none").Pages().size(), 1u);
}

}  // namespace
}  // namespace kvt
