// The toolbar file is the user's: any bytes must decode to records with a title of 1 to 31
// characters and at most 48 gadgets, none of them 0, that survive a round trip.
#include "app/shell/toolbar_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/dialogs/toolbars/toolbar_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const std::vector<kvt::TToolbarFileRecord> records = kvt::DecodeToolbarFile(bytes);
  for (const kvt::TToolbarFileRecord& record : records) {
    if (record.title.empty() || record.title.find('\0') != std::string::npos) std::abort();
    size_t characters = 0;
    for (const char c : record.title) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (characters > kvt::kMaxToolbarTitle) std::abort();
    if (record.ids.size() > kvt::kMaxToolbarGadgets) std::abort();
    for (const int32_t id : record.ids) {
      if (id == 0) std::abort();
    }
  }
  if (kvt::DecodeToolbarFile(kvt::EncodeToolbarFile(records)) != records) std::abort();
  return 0;
}
