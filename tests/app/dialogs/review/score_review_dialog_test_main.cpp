// The score review's tests run under the UI library's application base; QT_QPA_PLATFORM=offscreen
// lets them run without a display.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/tools/test_app.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  kvt::test::TTestApp app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
