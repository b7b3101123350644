/*
 * Lists the system's General MIDI soundfont paths and checks a file the user picks before the
 * synthesizer takes it. The check reads the first 12 bytes and tests the RIFF tag, the form type
 * and the declared size against the size on disk. It gives the user a reason for the first test
 * that fails.
 */
#include "midi/devices/sound_font_file.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace kvt {

std::vector<std::string> SystemSoundFonts() {
  return {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3"};
}

std::vector<std::string> SoundFontCandidates(const std::string& userChoice) {
  std::vector<std::string> paths;
  if (!userChoice.empty()) paths.push_back(userChoice);
  // The user's choice is not removed from the system list, so picking a system path lists it
  // twice.
  for (std::string& path : SystemSoundFonts()) paths.push_back(std::move(path));
  return paths;
}

std::string InstalledSystemSoundFont() {
  // The error_code overload makes a filesystem failure count as a missing file instead of
  // throwing.
  std::error_code error;
  for (const std::string& path : SystemSoundFonts())
    if (std::filesystem::is_regular_file(path, error)) return path;
  return {};
}

bool CheckSoundFontFile(const std::string& path, std::string& reason) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    reason = "The file does not exist or is not a plain file.";
    return false;
  }
  const uintmax_t size = std::filesystem::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  unsigned char head[12] = {};
  if (error || !in) {
    reason = "The file cannot be read.";
    return false;
  }
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) {
    reason = in.eof() ? "The file is too short to be a soundfont." : "The file cannot be read.";
    return false;
  }
  if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "sfbk", 4) != 0) {
    reason = "The file is not a soundfont (.sf2 or .sf3).";
    return false;
  }
  // The RIFF size counts what follows its own 8 bytes, little-endian.
  const uint64_t body = uint64_t{head[4]} | uint64_t{head[5]} << 8 | uint64_t{head[6]} << 16 |
                        uint64_t{head[7]} << 24;
  // For example, a body size of 100 needs a file of at least 108 bytes; a longer file still
  // passes.
  if (body + 8 > size) {
    reason = "The file is cut short: it ends before the size its header gives.";
    return false;
  }
  return true;
}

}  // namespace kvt
