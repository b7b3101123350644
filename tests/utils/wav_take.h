#pragma once
// Test helper: what a test reads from a take the synthesizer rendered into a WAV file (44.1 kHz,
// 16-bit stereo PCM, one data chunk after the 44-byte header).

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kvt::test {

struct TWavTake {
  bool valid = false;  // the header is the synthesizer's and its sizes match the file
  int64_t frames = 0;
  int peak = 0;  // the largest sample's size
  int64_t DurationMs() const { return frames * 1000 / 44100; }
};

inline TWavTake ReadWavTake(const std::string& path) {
  TWavTake take;
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
  if (b.size() < 44) return take;
  const auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) |
           static_cast<uint32_t>(b[at + 3]) << 24;
  };
  const bool header = std::string(b.begin(), b.begin() + 4) == "RIFF" &&
                      std::string(b.begin() + 8, b.begin() + 16) == "WAVEfmt " &&
                      u32(24) == 44100 && b[22] == 2 && b[34] == 16 &&
                      std::string(b.begin() + 36, b.begin() + 40) == "data";
  take.valid = header && u32(40) == b.size() - 44 && u32(4) == b.size() - 8;
  take.frames = static_cast<int64_t>(b.size() - 44) / 4;
  for (size_t i = 44; i + 1 < b.size(); i += 2)
    take.peak =
        std::max(take.peak, std::abs(static_cast<int>(static_cast<int16_t>(b[i] | b[i + 1] << 8))));
  return take;
}

}  // namespace kvt::test
