#pragma once
// Program versions as the servers give them: decimal numbers ("2.75"), compared as numbers
// rather than as text or part by part, so "2.8" and "10.0" are both newer than "2.75".

#include <string_view>

namespace kvt {

// A version is a decimal number: digits, then optionally a point and more digits ("2", "2.75");
// anything else (empty, a sign, a second point, other characters) is not one.
bool IsVersion(std::string_view text);
// True when both are versions and `offered` is the greater number ("2.80" equals "2.8").
bool IsNewerVersion(std::string_view offered, std::string_view current);

}  // namespace kvt
