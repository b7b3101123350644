/*
 * Reads, writes and applies the eight import settings through one table that pairs each settings
 * key with a member pointer, so Load and Save walk the same keys in the same order. Load reads
 * each value, falling back to the default-constructed value for that field, and then Clamp holds
 * every value to its range. ApplyTo packs the four flags into the instruction's option bits and
 * copies the two resolutions. The import data constructor loads the options only when it is given
 * a store.
 */
#include "midi/import/import_data.h"

#include <algorithm>

#include "utils/sys_info.h"

namespace kvt {

namespace {

// The member pointer lets one loop read or write any int32 option by its settings key name.
struct TOptionKey {
  const char* name;
  int32_t TImportOptions::*field;
};

constexpr TOptionKey kKeys[] = {
    {"AddPedalMarks", &TImportOptions::addPedalMarks},
    {"AddPatchChanges", &TImportOptions::addPatchChanges},
    {"AutoBeam", &TImportOptions::autoBeam},
    {"DetectCompoundTime", &TImportOptions::detectCompoundTime},
    {"NoteResolution", &TImportOptions::noteResolution},
    {"RestResolution", &TImportOptions::restResolution},
    {"ExtractChannels", &TImportOptions::extractChannels},
    {"MaxChordSize", &TImportOptions::maxChordSize},
};

// Any nonzero value counts as set: 5 or -1 both become 1.
int32_t Flag(int32_t v) { return v != 0 ? 1 : 0; }

}  // namespace

void TImportOptions::Clamp() {
  addPedalMarks = Flag(addPedalMarks);
  addPatchChanges = Flag(addPatchChanges);
  autoBeam = Flag(autoBeam);
  detectCompoundTime = Flag(detectCompoundTime);
  extractChannels = Flag(extractChannels);
  noteResolution = std::clamp<int32_t>(noteResolution, 0, kImportMaxDurationCode);
  restResolution = std::clamp<int32_t>(restResolution, 0, kImportMaxDurationCode);
  maxChordSize = std::clamp<int32_t>(maxChordSize, kImportMinChordSize, kImportMaxChordSize);
}

void TImportOptions::Load(TSysInfo& settings) {
  const TImportOptions defaults;
  for (const TOptionKey& key : kKeys)
    this->*key.field = settings.GetProfileInt(kImportSection, key.name, defaults.*key.field);
  Clamp();
}

bool TImportOptions::Save(TSysInfo& settings) const {
  bool ok = true;
  for (const TOptionKey& key : kKeys)
    ok = settings.WriteProfileInt(kImportSection, key.name, this->*key.field) && ok;
  return ok;
}

void TImportOptions::ApplyTo(TSMFImportInstructions& instruction) const {
  instruction.options = static_cast<uint8_t>(
      (addPedalMarks ? kImportPedalMarks : 0) | (addPatchChanges ? kImportPatchChanges : 0) |
      (autoBeam ? kImportAutoBeam : 0) | (detectCompoundTime ? kImportCompoundTime : 0));
  // ApplyTo does not call Clamp, so the resolutions are clamped again here; without it, -1 would
  // turn into 255 in the uint8_t cast.
  instruction.noteResolution =
      static_cast<uint8_t>(std::clamp<int32_t>(noteResolution, 0, kImportMaxDurationCode));
  instruction.restResolution =
      static_cast<uint8_t>(std::clamp<int32_t>(restResolution, 0, kImportMaxDurationCode));
}

TKVTImportData::TKVTImportData(TSysInfo* settings) {
  if (settings) options.Load(*settings);
  instructions.reserve(251);
}

void TKVTImportData::ApplyOptionsToInstructions() {
  for (TSMFImportInstructions& instruction : instructions) options.ApplyTo(instruction);
}

}  // namespace kvt
