// The find history: newest first, no duplicates, bounded, texts cut at a character boundary.

#include "notation/find/find_request.h"

#include <gtest/gtest.h>

#include "notation/find/find_expression.h"
#include "utils/text_encoding.h"

namespace kvt {
namespace {

// The history persists between calls, so each check below relies on the calls before it.
TEST(FindHistory, NewestFirstWithoutDuplicatesAndBounded) {
  std::vector<std::string> history = {"a", "b", "c"};
  // The repeated b moves to the front instead of being added a second time.
  RememberFindText(history, "b");
  EXPECT_EQ(history, (std::vector<std::string>{"b", "a", "c"}));
  // An empty text is not stored.
  RememberFindText(history, "");
  EXPECT_EQ(history.size(), 3u);
  // Forty new texts keep the history at its bound, newest first.
  for (int i = 0; i < 40; ++i) RememberFindText(history, std::to_string(i));
  EXPECT_EQ(history.size(), kFindHistoryMax);
  EXPECT_EQ(history.front(), "39");

  std::string longText(kFindTextMaxBytes - 1, 'x');
  // The first three-byte character would cross kFindTextMaxBytes, so the cut falls before it and
  // keeps only the run of x.
  longText += "\xE2\x82\xAC\xE2\x82\xAC";
  RememberFindText(history, longText);
  EXPECT_EQ(history.front(), std::string(kFindTextMaxBytes - 1, 'x'));
  EXPECT_EQ(Utf8CompleteLength(history.front()), history.front().size());
}

}  // namespace
}  // namespace kvt
