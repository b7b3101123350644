/*
 * Converts toolbar layouts to and from the byte form of the toolbar file. EncodeToolbarFile and
 * DecodeToolbarFile are pure conversions between records and bytes. ReadToolbarFile and
 * WriteToolbarFile only move those bytes between disk and memory, and the write is one atomic file
 * replacement. Decoding trims titles by character count with CutOnCharacter, so a cut never splits
 * a UTF-8 sequence.
 */
#include "app/shell/toolbar_file.h"

#include <fstream>
#include <iterator>

#include "app/dialogs/toolbars/toolbar_catalog.h"
#include "utils/atomic_file_write.h"
#include "utils/stream.h"

namespace kvt {

namespace {

// The bytes of the first `limit` characters of UTF-8 text (a continuation byte counts with
// the character it continues).
size_t CutOnCharacter(const std::string& text, size_t limit) {
  size_t characters = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    // Counts only lead bytes and returns at the first lead byte past the limit. For "éab" (C3 A9
    // 61 62) and a limit of 2 it returns 3, keeping "éa".
    if (characters++ == limit) return at;
  }
  return text.size();
}

}  // namespace

std::vector<uint8_t> EncodeToolbarFile(const std::vector<TToolbarFileRecord>& records) {
  std::vector<uint8_t> bytes;
  const auto put16 = [&bytes](uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
  };
  for (const TToolbarFileRecord& record : records) {
    for (const char c : record.title) {
      // Zero bytes inside a title are dropped, because on reading the first zero ends the title.
      if (c != '\0') bytes.push_back(static_cast<uint8_t>(c));
    }
    bytes.push_back(0);
    for (const int32_t id : record.ids) {
      // A zero would end the record: it stands for a gadget without an id.
      put16(static_cast<uint16_t>(id == 0 ? kSeparatorId : id));
    }
    put16(0);
  }
  return bytes;
}

std::vector<TToolbarFileRecord> DecodeToolbarFile(const std::vector<uint8_t>& bytes) {
  std::vector<TToolbarFileRecord> records;
  size_t at = 0;
  while (at < bytes.size()) {
    TToolbarFileRecord record;
    while (at < bytes.size() && bytes[at] != 0) record.title += static_cast<char>(bytes[at++]);
    // A title without its zero byte is a record cut short before any gadget.
    if (at == bytes.size() || record.title.empty()) break;
    ++at;
    record.title.resize(CutOnCharacter(record.title, kMaxToolbarTitle));
    while (at + 1 < bytes.size()) {
      // The two bytes are read little-endian as signed 16 bits, so FF FF becomes -1 and ids above
      // 32767 come back negative.
      const auto value = static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
      at += 2;
      if (value == 0) break;
      // Ids past the limit are still read and only discarded. This way the record's end marker is
      // found and the next record starts in the right place.
      if (record.ids.size() < kMaxToolbarGadgets) record.ids.push_back(value);
    }
    records.push_back(std::move(record));
  }
  return records;
}

std::optional<std::vector<TToolbarFileRecord>> ReadToolbarFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
  // Reaching the end of the file sets only eof and fail; bad marks a real read error.
  if (file.bad()) return std::nullopt;
  return DecodeToolbarFile(bytes);
}

bool WriteToolbarFile(const std::string& path, const std::vector<TToolbarFileRecord>& records) {
  const std::vector<uint8_t> bytes = EncodeToolbarFile(records);
  return WriteFileAtomically(path, TSaveBackups(), [&bytes](TKRVStream& file) {
    file.Write(bytes.data(), static_cast<int>(bytes.size()));
    return !file.IsError();
  });
}

}  // namespace kvt
