// The toolbar catalogue and its name rules.

#include "app/dialogs/toolbars/toolbar_catalog.h"

#include <gtest/gtest.h>

#include <set>

namespace kvt {
namespace {

TEST(ToolbarCatalogTest, HoldsEachCommandOnceAndEveryDefaultCommand) {
  std::set<int32_t> ids;
  for (const TToolbarCatalogEntry& entry : ToolbarCatalog()) {
    // insert's .second is false for a repeated id, so a duplicate fails here and the message names
    // the id.
    EXPECT_TRUE(ids.insert(entry.id).second) << entry.id;
    // Each entry's text must map back to its own id, so two entries cannot share a text either.
    EXPECT_EQ(ToolbarCatalogCommand(entry.text), entry.id) << entry.text;
  }
  EXPECT_EQ(ids.size(), 105u);
  for (const TDefaultToolbar& toolbar : DefaultToolbars()) {
    for (const int32_t id : toolbar.commands) {
      // Separators are not catalogue commands, so they are skipped.
      if (id != kSeparatorId) {
        EXPECT_TRUE(ids.count(id)) << toolbar.title << " " << id;
      }
    }
  }
  EXPECT_EQ(ToolbarCatalogText(12345), nullptr);
  EXPECT_EQ(ToolbarCatalogCommand("No such tool"), 0);
}

TEST(ToolbarCatalogTest, CustomTitlesTakeTheSmallestFreeNumber) {
  const struct {
    std::vector<std::string> titles;
    const char* next;
  } cases[] = {
      {{}, "Custom 1"},
      {{"Custom 1", "Custom 3"}, "Custom 2"},
      {{"Notes", "Custom 1", "Custom 2"}, "Custom 3"},
      {{"Custom 10"}, "Custom 1"},
  };
  // With "Custom 1" and "Custom 3" taken, 2 is the smallest free number. "Custom 10" does not
  // occupy 1. "Notes" is ignored.
  for (const auto& c : cases) EXPECT_EQ(NextCustomToolbarTitle(c.titles), c.next);
}

TEST(ToolbarCatalogTest, ExportNamesKeepOnlyLettersAndDigitsInUpperCase) {
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"Selector - Clefs", "SELECTOR___CLEFS"},
      {"Notehead: Shape 4 'fa' (alt)", "NOTEHEAD__SHAPE_4__FA___ALT_"},
      {"File New...", "FILE_NEW___"},
      {"Note: 64th", "NOTE__64TH"},
  };
  // Every character that is not a letter or digit becomes one underscore, so "File New..." gets
  // three for the dots and "Note: 64th" gets two for the colon and space.
  for (const auto& c : cases) EXPECT_EQ(ToolbarExportName(c.text), c.name) << c.text;
}

}  // namespace
}  // namespace kvt
