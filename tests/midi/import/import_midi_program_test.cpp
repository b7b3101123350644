// The developer program import_midi shows the importer's alerts on standard error, so that its
// user sees what a conversion left out.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/midi/smf_bytes.h"

namespace kvt {
namespace {

#ifdef KVT_IMPORT_MIDI_PROGRAM

// A type 0 file of `notes` quarter notes, each a quarter apart (division 192).
Bytes QuarterNotesFile(int notes) {
  Bytes body;
  for (int i = 0; i < notes; ++i) {
    const int key = 60 + i % 12;
    // Delta 0, note on; delta 96 (one byte), note off; delta 96 before the next.
    body.insert(body.end(), {static_cast<uint8_t>(i == 0 ? 0 : 96), 0x90, static_cast<uint8_t>(key),
                             90, 96, 0x80, static_cast<uint8_t>(key), 0});
  }
  body.insert(body.end(), {0, 0xFF, 0x2F, 0});
  const uint32_t n = static_cast<uint32_t>(body.size());
  Bytes file = Cat({"MThd", 0, 0, 0, 6, 0, 0, 0, 1, 0, 192, "MTrk", static_cast<int>(n >> 24),
                    static_cast<int>((n >> 16) & 255), static_cast<int>((n >> 8) & 255),
                    static_cast<int>(n & 255)});
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

TEST(ImportMidiProgramTest, PrintsEachAlertOnStandardError) {
  char pattern[] = "/tmp/kvt-import-midi-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  const std::string in = folder + "/full.mid";
  {
    const Bytes file = QuarterNotesFile(16000);  // more notes and rests than a staff holds
    FILE* out = std::fopen(in.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
  }
  const std::string command =
      "'" KVT_IMPORT_MIDI_PROGRAM "' '" + in + "' '" + folder + "/full.kvttxt' 2>&1 >/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string err;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) err.append(buffer, got);
  EXPECT_EQ(pclose(pipe), 0) << err;
  EXPECT_NE(err.find("MIDI import: a staff from track 0 is full;"), std::string::npos) << err;
  EXPECT_NE(err.find("notes from bar"), std::string::npos) << err;
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

#endif

}  // namespace
}  // namespace kvt
