// kvt2 under a real (virtual) display, Score Review as a user finds it: from the Staff menu
// (Alt+S, then its mnemonic R, which "B&race with Next" shares, so Return takes the first),
// not only by its key in the view.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

class Kvt2ReviewDisplayTest : public test::TKvt2DisplayFixture {
protected:
  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable()) GTEST_SKIP() << "Xvfb and xdotool are needed";
    StartDisplay("review_home");
  }
};

TEST_F(Kvt2ReviewDisplayTest, StaffMenuOpensScoreReview) {
  const fs::path song = CopyExample("review.kvttxt");
  test::TProcessResult run;
  std::thread runner([&] {
    run =
        test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE, song.string()}, Environment());
  });
  std::string review;
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove - \\[review ", 200);
  if (!frame.empty()) {
    Settle();
    review = KeysUntilWindow(frame, {"alt+s", "r", "Return"}, "^Score Review$");
  }
  if (!review.empty()) {
    for (int attempt = 0; attempt < 6 && !screen.WaitForWindow("^Score Review$", 1).empty();
         ++attempt) {
      FocusForTyping(review);
      screen.Xdotool({"key", "Escape"});
      Settle(10);
    }
  }
  if (!frame.empty()) QuitFrame(frame);
  runner.join();
  ASSERT_FALSE(frame.empty()) << "the score was not shown: " << run.err;
  EXPECT_FALSE(review.empty()) << "Staff > Score Review showed no review: " << run.err;
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace kvt
