#pragma once
// Test helper: reads one pixel of an XWD screen image, such as the framebuffer file a virtual
// display keeps (its -fbdir). The header is 25 big-endian 32-bit fields, the window name up to
// the header size, then 12 bytes a colormap entry, then the rows of pixels. Only true-colour
// images of 32 bits a pixel are read; anything else, or a short file, reads as no pixel.

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

namespace kvt::test {

// The colour at (x, y) of the XWD file as 0xRRGGBB; none when the file cannot be read or the
// point is outside the image.
inline std::optional<uint32_t> XwdPixelAt(const std::string& file, int x, int y) {
  std::ifstream in(file, std::ios::binary);
  unsigned char raw[100];
  if (!in.read(reinterpret_cast<char*>(raw), sizeof raw)) return std::nullopt;
  auto field = [&raw](int index) {
    const unsigned char* p = raw + 4 * index;
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  };
  const uint32_t headerSize = field(0), width = field(4), height = field(5);
  const uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
  const uint32_t masks[3] = {field(14), field(15), field(16)};
  const uint32_t colors = field(19);
  if (field(1) != 7 || bitsPerPixel != 32 || headerSize < 100 || colors > 65536)
    return std::nullopt;
  if (x < 0 || y < 0 || uint32_t(x) >= width || uint32_t(y) >= height) return std::nullopt;
  if (uint64_t{bytesPerLine} < uint64_t{width} * 4) return std::nullopt;
  const uint64_t offset =
      uint64_t{headerSize} + uint64_t{colors} * 12 + uint64_t(y) * bytesPerLine + uint64_t(x) * 4;
  unsigned char p[4];
  in.seekg(static_cast<std::streamoff>(offset));
  if (!in.read(reinterpret_cast<char*>(p), 4)) return std::nullopt;
  const uint32_t pixel =
      byteOrder == 0
          ? (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0]
          : (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  uint32_t rgb = 0;
  for (uint32_t mask : masks) {
    if (mask == 0) return std::nullopt;
    uint32_t value = pixel & mask, m = mask;
    while ((m & 1) == 0) {
      m >>= 1;
      value >>= 1;
    }
    // Scales a channel of any width to 8 bits.
    int bits = 0;
    while (m >> bits) ++bits;
    rgb = (rgb << 8) | (bits >= 8 ? value >> (bits - 8) : value * 255 / ((1u << bits) - 1));
  }
  return rgb;
}

}  // namespace kvt::test
