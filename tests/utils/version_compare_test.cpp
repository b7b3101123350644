// Versions the servers give, compared number by number rather than as text.
#include "utils/version_compare.h"

#include <gtest/gtest.h>

namespace kvt {
namespace {

TEST(VersionCompare, ComparedNumberByNumber) {
  struct Case {
    const char* offered;
    bool newer;
  } cases[] = {
      {"2.75", false},  {"2.7", false},    {"2.76", true},   {"10.0", true},  {"3", true},
      {"2.75.1", true}, {"2.75.0", false}, {"2.8", false},   {"1.99", false}, {"", false},
      {"2..75", false}, {"v2.76", false},  {"2.76a", false}, {"-3.0", false}, {"9999999.0", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNewerVersion(c.offered, "2.75"), c.newer) << c.offered;
}

}  // namespace
}  // namespace kvt
