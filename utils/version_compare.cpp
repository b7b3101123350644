#include "utils/version_compare.h"

#include <algorithm>
#include <cctype>

namespace kvt {

namespace {

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// A version's whole part without leading zeros and its fraction without trailing zeros: as
// digit strings the two compare exactly, with no limit on their length.
struct TDecimal {
  std::string_view whole;
  std::string_view fraction;
};

TDecimal Normalized(std::string_view text) {
  const size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  return {whole, fraction};
}

}  // namespace

bool IsVersion(std::string_view text) {
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  if (whole.empty() || !AllDigits(whole)) return false;
  if (point == std::string_view::npos) return true;
  const std::string_view fraction = text.substr(point + 1);
  return !fraction.empty() && AllDigits(fraction);
}

bool IsNewerVersion(std::string_view offered, std::string_view current) {
  if (!IsVersion(offered) || !IsVersion(current)) return false;
  const TDecimal theirs = Normalized(offered);
  const TDecimal ours = Normalized(current);
  // A longer whole part is the greater number; digit strings of one length compare as text,
  // and so do fractions, a shorter one counting as padded with zeros.
  if (theirs.whole.size() != ours.whole.size()) return theirs.whole.size() > ours.whole.size();
  if (theirs.whole != ours.whole) return theirs.whole > ours.whole;
  return theirs.fraction > ours.fraction;
}

}  // namespace kvt
