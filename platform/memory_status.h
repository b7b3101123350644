#pragma once
// How much memory the system has left, as the kernel reports it in /proc/meminfo, and when
// that is critically low: the program then warns that work should be saved.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvt {

struct TMemoryStatus {
  int64_t totalKiB = 0;
  int64_t availableKiB = 0;
};

// The "MemTotal" and "MemAvailable" lines of a meminfo text; empty when either is missing or
// not a number.
std::optional<TMemoryStatus> ParseMemoryStatus(std::string_view meminfo);
// The system's status; empty where the file cannot be read (a system without /proc).
std::optional<TMemoryStatus> ReadMemoryStatus(const std::string& path = "/proc/meminfo");
// Critically low: less than a twentieth of the memory is available.
bool IsMemoryCriticallyLow(const TMemoryStatus& status);

}  // namespace kvt
