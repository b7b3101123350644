/*
 * Derives values from an import instruction's fields: the lowest channel set in its mask, the tick
 * grid of a duration code, and a one-line text of track, 1-based channels with runs compressed,
 * and pitch range.
 */
#include "midi/import/import_instructions.h"

#include <algorithm>
#include <cstdio>

#include "notation/staff/staff_utils.h"

namespace kvt {

int TSMFImportInstructions::LowestChannel() const {
  // An empty mask also yields 0, the same as a mask holding only channel 0.
  for (int c = 0; c < 16; ++c)
    if (channelMask & (1u << c)) return c;
  return 0;
}

// Each code halves the grid: code 0 gives 768, code 2 gives 192, and codes below 0 act as 0.
int ImportGridTicks(int code) { return 768 >> std::clamp(code, 0, kImportMaxDurationCode); }

std::string FormatChannelList(uint16_t mask) {
  if (mask == 0) return "-";
  std::string out;
  char part[32];  // room for two ints as the compiler counts them
  for (int c = 0; c < 16;) {
    if (!(mask & (1u << c))) {
      ++c;
      continue;
    }
    // Channels 0, 1 and 3 print as "1,2,4", and channels 0 to 2 print as "1-3", so only runs of
    // three or more get a dash.
    int end = c;
    while (end + 1 < 16 && (mask & (1u << (end + 1)))) ++end;
    if (end == c)
      std::snprintf(part, sizeof part, "%d", c + 1);
    else if (end == c + 1)
      std::snprintf(part, sizeof part, "%d,%d", c + 1, end + 1);
    else
      std::snprintf(part, sizeof part, "%d-%d", c + 1, end + 1);
    if (!out.empty()) out += ',';
    out += part;
    c = end + 1;
  }
  return out;
}

std::string FormatInstructionText(const TSMFImportInstructions& instruction) {
  char text[160];
  std::snprintf(text, sizeof text, "Track=%02d  channel=%s", instruction.track,
                FormatChannelList(instruction.channelMask).c_str());
  std::string out = text;
  // The pitch part is added only when the range is narrower than 0 through 127.
  if (instruction.lowPitch != 0 || instruction.highPitch < 127) {
    std::snprintf(text, sizeof text, "  pitch=%s through %s",
                  GetMidiNoteName(instruction.lowPitch).c_str(),
                  GetMidiNoteName(instruction.highPitch).c_str());
    out += text;
  }
  return out;
}

}  // namespace kvt
