#pragma once
// Program versions as the servers give them: dot-separated decimal numbers, compared number by
// number rather than as text, so "10.0" is newer than "2.75".

#include <cstdint>
#include <string_view>
#include <vector>

namespace kvt {

// A version as dot-separated decimal numbers ("2.75" is {2, 75}); false for anything else
// (empty parts, signs, other characters, a number above 999999).
bool ParseVersion(std::string_view text, std::vector<uint32_t>& parts);
// True when `offered` is a version and is newer than `current`: compared number by number, a
// missing number counting as 0, so 10.0 is newer than 2.75 and 2.7 older.
bool IsNewerVersion(std::string_view offered, std::string_view current);

}  // namespace kvt
