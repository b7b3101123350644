/*
 * Holds each page's table of option rows and converts a row's stored settings value to what its
 * controls show, and back again. ShowOption and StoreOption switch on the row's form and pass
 * every number through Clamped, so a stored value outside min..max is shown at the nearest bound.
 * The Play choice, the port-usage conflict test and the persistent tool names are small helpers
 * beside the tables. OptionValue reads an absent key as 0.
 */
#include "app/dialogs/options/option_fields.h"

#include <algorithm>
#include <cmath>

namespace kvt {

namespace {

using F = TOptionForm;

constexpr const char* kHeaderInfoChoices[] = {"Exclude", "Track 0", "Track 1"};
constexpr const char* kPortUsageChoices[] = {"While Active", "While Playing", "Always"};

// Fields are control id, check box id, key, form, min, max, off, then texts. For example,
// XAnchorSize accepts 1..50 tenths, shown as 0.1..5.0, and shows 1.0 while unchecked because its
// off is 10.
constexpr TOptionField kEditorFields[] = {
    {105, 0, "RtMouseSetsInsPt", F::kCheck, 0, 1, 0, "&Rt Mouse Sets Insertion Pt"},
    {106, 0, "SmartInsertionPt", F::kCheck, 0, 1, 0, "&Smart Insertion Point"},
    {111, 0, "SmartPropertiesInsert", F::kCheck, 0, 1, 0, "S&mart Properties Insert"},
    {107, 0, "MidiInIgnoreTrans", F::kCheck, 0, 1, 0, "&Ignore Transpose on Midi In"},
    {109, 0, "AutoUpgradeCheck", F::kCheck, 0, 1, 0, "Check for &Upgrades"},
    {112, 0, "ChasePlayingNotes", F::kCheck, 0, 1, 0, "&Chase playing notes"},
    {108, 0, "UndoLevels", F::kNumber, 2, 100, 0, "U&ndo Levels:"},
    {115, 114, "XAnchorSize", F::kCheckedTenths, 1, 50, 10, "Si&ze:", "My E&xpression Anchor"},
    {116, 0, "UserObjAnchorSize", F::kTenths, 1, 50, 0, "Ob&ject Anchor Size:"},
    {120, 0, "EditorTopMargin", F::kNumber, 1, 32, 0, "A&bove:"},
    {121, 0, "EditorBtmMargin", F::kNumber, 1, 32, 0, "Below:"},
};

// SaveBackups stores the queue size plus one, so the field's 0..99 maps to stored 1..100 and
// stored 0 means unchecked. AutoSaveMinutes shows 15 while unchecked.
constexpr TOptionField kFileFields[] = {
    {106, 101, "SaveBackups", F::kBackupQueue, 0, 99, 0,
     "&Queue size for extra backups:", "&Backup files during save"},
    {103, 102, "AutoSaveMinutes", F::kCheckedNumber, 1, 90, 15,
     "Save frequency (in minutes):", "&Auto save/recovery"},
    {105, 0, "ExitWarnThreshold", F::kNumber, 0, 999, 0,
     "E&xit warning threshold (number of unsaved files):"},
    {120, 0, "SMFExportTrkSigs", F::kCheck, 0, 1, 0, "&Export per track signature"},
    {121, 0, "SMFExportHdrInfo", F::kChoice, 0, 2, 0, "Header &Info:", "", kHeaderInfoChoices},
    {107, 0, "ExportToMidiFolder", F::kCheck, 0, 1, 0, "Start Export at &MIDI Folder"},
    {130, 0, "UseImportWizOnOpen", F::kCheck, 0, 1, 0, "Use Import &Wizard on Open"},
};

constexpr TOptionField kMidiFields[] = {
    {101, 0, "PlayDelay", F::kNumber, 0, 60, 0, "Start &Countdown:"},
    {103, 0, "MidiPortUsage", F::kChoice, 0, 2, 0, "Port &Usage:", "", kPortUsageChoices},
    {104, 0, "PlayAddedNotes", F::kCheck, 0, 1, 0, "Play notes on &entry"},
};

constexpr const char* kRecImportChoices[] = {"New window", "'Record' group", "Buffer only"};

constexpr TOptionField kRecordFields[] = {
    {109, 0, "RecImportAction", F::kChoice, 0, 2, 0, "After recording, import staff into:", "",
     kRecImportChoices},
};

constexpr const char* kPersistentTools[kPersistentToolCount] = {
    "Accidental", "Articulation", "Augmentation Dot", "Color",      "Notehead",
    "Slur",       "Tie",          "Stem Direction",   "Grace Note", "Crescendo/Diminuendo"};

int32_t Clamped(const TOptionField& f, int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, f.min, f.max));
}

}  // namespace

// A kCheckedNumber or kCheckedTenths stored as 0 shows its off value unclamped. For kBackupQueue,
// stored 5 shows checked with 4, and stored 0 or less shows unchecked with 0.
TOptionShown ShowOption(const TOptionField& f, int32_t stored) {
  switch (f.form) {
    case F::kCheck: return {stored != 0, 0};
    case F::kNumber:
    case F::kChoice: return {false, static_cast<double>(Clamped(f, stored))};
    case F::kCheckedNumber:
      return stored == 0 ? TOptionShown{false, static_cast<double>(f.off)}
                         : TOptionShown{true, static_cast<double>(Clamped(f, stored))};
    case F::kBackupQueue:
      return stored <= 0 ? TOptionShown{false, 0}
                         : TOptionShown{true, static_cast<double>(Clamped(f, int64_t{stored} - 1))};
    case F::kTenths: return {false, Clamped(f, stored) / 10.0};
    case F::kCheckedTenths:
      return stored == 0 ? TOptionShown{false, f.off / 10.0}
                         : TOptionShown{true, Clamped(f, stored) / 10.0};
  }
  return {};
}

// Rounds the shown real to the nearest whole and the nearest tenth before clamping: 1.26 in a
// tenths field becomes llround(12.6) = 13, and a number past max is stored as max. An unchecked
// checked form stores 0 whatever its number.
int32_t StoreOption(const TOptionField& f, const TOptionShown& shown) {
  const auto whole = static_cast<int64_t>(std::llround(shown.number));
  const auto tenths = static_cast<int64_t>(std::llround(shown.number * 10));
  switch (f.form) {
    case F::kCheck: return shown.checked ? 1 : 0;
    case F::kNumber:
    case F::kChoice: return Clamped(f, whole);
    case F::kCheckedNumber: return shown.checked ? Clamped(f, whole) : 0;
    // Undoes ShowOption's minus one: shown 4 stores 5, so a checked queue of 0 stores 1 and stays
    // distinct from unchecked.
    case F::kBackupQueue: return shown.checked ? Clamped(f, whole) + 1 : 0;
    case F::kTenths: return Clamped(f, tenths);
    case F::kCheckedTenths: return shown.checked ? Clamped(f, tenths) : 0;
  }
  return 0;
}

std::span<const TOptionField> EditorOptionFields() { return kEditorFields; }
std::span<const TOptionField> FileOptionFields() { return kFileFields; }
std::span<const TOptionField> MidiOptionFields() { return kMidiFields; }
std::span<const TOptionField> RecordOptionFields() { return kRecordFields; }

// PlayFromCaret 0 gives index 0. Otherwise the index is 1 plus the lead-in clamped to 0..4, so
// lead-in 2 gives 3 and lead-in 9 gives 5.
int ShowPlayChoice(int32_t playFromCaret, int32_t leadInMeasures) {
  if (playFromCaret == 0) return 0;
  return 1 + std::clamp(leadInMeasures, 0, kPlayChoiceCount - 2);
}

// Choice 0 writes only PlayFromCaret and leaves PlayLeadInMeasures as it was. Choice 4 stores
// PlayFromCaret 1 and lead-in 3.
void StorePlayChoice(int choice, TOptionValues& values) {
  choice = std::clamp(choice, 0, kPlayChoiceCount - 1);
  values["PlayFromCaret"] = choice == 0 ? 0 : 1;
  if (choice > 0) values["PlayLeadInMeasures"] = choice - 1;
}

bool PortUsageConflicts(int32_t portUsage, bool playAddedNotes) {
  return playAddedNotes && portUsage == kPortUsageWhilePlaying;
}

const char* PersistentToolName(int i) {
  return i >= 0 && i < kPersistentToolCount ? kPersistentTools[i] : "";
}

// The map's transparent comparator lets the string_view key be looked up without building a
// std::string.
int32_t OptionValue(const TOptionValues& values, std::string_view key) {
  auto it = values.find(key);
  return it == values.end() ? 0 : it->second;
}

}  // namespace kvt
