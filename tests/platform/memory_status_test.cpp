// The memory status read from a meminfo text, and when it counts as critically low.

#include "platform/memory_status.h"

#include <gtest/gtest.h>

namespace kvt {
namespace {

TEST(MemoryStatusTest, ReadsTotalAndAvailableAndRefusesWhatLacksThem) {
  const std::optional<TMemoryStatus> status = ParseMemoryStatus(
      "MemTotal:       16000000 kB\nMemFree:          200000 kB\nMemAvailable:     700000 kB\n");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->totalKiB, 16000000);
  EXPECT_EQ(status->availableKiB, 700000);
  EXPECT_TRUE(IsMemoryCriticallyLow(*status));
  EXPECT_FALSE(IsMemoryCriticallyLow({16000000, 900000}));

  for (const char* bad :
       {"", "MemTotal: 100 kB\n", "MemAvailable: 5 kB\n", "MemTotal: x kB\nMemAvailable: 5 kB\n",
        "MemTotal: 0 kB\nMemAvailable: 0 kB\n", "MemTotalX: 100 kB\nMemAvailable: 5 kB\n"})
    EXPECT_FALSE(ParseMemoryStatus(bad)) << bad;
  EXPECT_FALSE(ReadMemoryStatus("/no/such/meminfo"));
}

}  // namespace
}  // namespace kvt
