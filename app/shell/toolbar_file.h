#pragma once
// The toolbar file: which gadgets each toolbar holds, in list order. Binary, little-endian,
// one record per toolbar:
//
//   title    UTF-8 text ending in a zero byte (read back at most 31 characters)
//   gadgets  16-bit command ids in order; a separator or a gadget without an id is -1
//   end      16-bit 0
//
// The file ends at its end or at a record whose title is empty. Records come from a file, so
// decoding takes what it can: a record cut short keeps the ids read so far, an odd last byte
// is ignored, and a record keeps at most 48 gadgets (the rest are dropped). No Qt.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvt {

inline constexpr char kToolbarFileName[] = "kvt2toolbars.dat";

struct TToolbarFileRecord {
  std::string title;
  std::vector<int32_t> ids;  // -1 for a separator; ids from the file as signed 16-bit values

  bool operator==(const TToolbarFileRecord&) const = default;
};

std::vector<uint8_t> EncodeToolbarFile(const std::vector<TToolbarFileRecord>& records);
std::vector<TToolbarFileRecord> DecodeToolbarFile(const std::vector<uint8_t>& bytes);

// The file's records; nullopt when it is missing or cannot be read.
std::optional<std::vector<TToolbarFileRecord>> ReadToolbarFile(const std::string& path);
// Replaces the file in one atomic write; false when that failed (the old file stays).
bool WriteToolbarFile(const std::string& path, const std::vector<TToolbarFileRecord>& records);

}  // namespace kvt
