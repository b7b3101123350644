#pragma once
// TKeyBitSet: a set of MIDI key numbers 0..127 in four 32-bit words (key n is bit n % 32 of
// word n / 32). Keys outside 0..127 are never members: Test answers false for them, Set and
// Clear ignore them.

#include <array>
#include <bit>
#include <cstdint>

namespace kvt {

class TKeyBitSet {
public:
  static constexpr int kKeyCount = 128;

  bool Test(int key) const { return IsKey(key) && (words[key / 32] >> (key % 32) & 1u) != 0; }
  void Set(int key) {
    if (IsKey(key)) words[key / 32] |= 1u << (key % 32);
  }
  void Clear(int key) {
    if (IsKey(key)) words[key / 32] &= ~(1u << (key % 32));
  }
  void ClearAll() { words = {}; }
  bool Any() const { return (words[0] | words[1] | words[2] | words[3]) != 0; }
  int Count() const {
    int n = 0;
    for (const uint32_t w : words) n += std::popcount(w);
    return n;
  }
  // The lowest and highest member; -1 when the set is empty.
  int Lowest() const {
    for (int w = 0; w < 4; ++w)
      if (words[w] != 0) return w * 32 + std::countr_zero(words[w]);
    return -1;
  }
  int Highest() const {
    for (int w = 3; w >= 0; --w)
      if (words[w] != 0) return w * 32 + 31 - std::countl_zero(words[w]);
    return -1;
  }

  friend TKeyBitSet operator|(TKeyBitSet a, const TKeyBitSet& b) {
    for (int w = 0; w < 4; ++w) a.words[w] |= b.words[w];
    return a;
  }
  // The keys in exactly one of the two sets.
  friend TKeyBitSet operator^(TKeyBitSet a, const TKeyBitSet& b) {
    for (int w = 0; w < 4; ++w) a.words[w] ^= b.words[w];
    return a;
  }
  bool operator==(const TKeyBitSet&) const = default;

private:
  static bool IsKey(int key) { return key >= 0 && key < kKeyCount; }

  std::array<uint32_t, 4> words{};
};

}  // namespace kvt
