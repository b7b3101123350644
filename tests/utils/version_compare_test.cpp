// Versions the servers give, compared as decimal numbers rather than as text or part by part.
#include "utils/version_compare.h"

#include <gtest/gtest.h>

namespace kvt {
namespace {

TEST(VersionCompare, ComparedAsDecimalNumbers) {
  struct Case {
    const char* offered;
    bool newer;
  } cases[] = {
      {"2.75", false},     {"2.7", false},   {"2.76", true},    {"2.8", true},
      {"10.0", true},      {"3", true},      {"2.750", false},  {"02.75", false},
      {"2.7500001", true}, {"1.99", false},  {"2", false},      {"123456789012345678901.5", true},
      {"", false},         {"2..75", false}, {"2.75.1", false}, {"v2.76", false},
      {"2.76a", false},    {"-3.0", false},  {"3.", false},     {".8", false},
      {" 2.8", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNewerVersion(c.offered, "2.75"), c.newer) << c.offered;
  EXPECT_TRUE(IsVersion("2.75"));
  EXPECT_FALSE(IsVersion("abc"));
  // Nothing is newer than a current version that is not one.
  EXPECT_FALSE(IsNewerVersion("3.0", "beta"));
}

}  // namespace
}  // namespace kvt
