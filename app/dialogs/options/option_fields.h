#pragma once
// How the options pages show and store the program's options: one {control id, key, form,
// range} row per control, walked by the pages' shared load and save code. Values read from the
// settings are brought into the control's range when shown, so a hand-edited settings file can
// never make a page refuse OK. No Qt.

#include <cstdint>
#include <map>
#include <span>
#include <string>

namespace kvt {

// The program's options by their settings key, as the options dialog edits them.
using TOptionValues = std::map<std::string, int32_t, std::less<>>;

enum class TOptionForm : int {
  kCheck,          // a check box: 0 or 1
  kNumber,         // a number field, min..max
  kChoice,         // a drop-down list: index 0..max
  kCheckedNumber,  // check box with a number field: 0 when unchecked (shown as `off`)
  kBackupQueue,    // check box with a number field: the number + 1 when checked, 0 unchecked
  kTenths,         // a real field min..max tenths, stored times 10
  kCheckedTenths,  // as kTenths behind a check box: 0 when unchecked (shown as `off` tenths)
};

struct TOptionField {
  int32_t controlId;  // the number field, list or check box
  int32_t checkId;    // the check box of the checked forms, else 0
  const char* key;
  TOptionForm form;
  int32_t min = 0;
  int32_t max = 1;
  int32_t off = 0;                            // what an unchecked field shows
  const char* text = "";                      // the control's text or its label's
  const char* checkText = "";                 // the check box of the checked forms
  std::span<const char* const> choices = {};  // kChoice
};

// What a row's controls show: the check box and the number (a real for the tenths forms, an
// index for choices).
struct TOptionShown {
  bool checked = false;
  double number = 0;
  bool operator==(const TOptionShown&) const = default;
};

TOptionShown ShowOption(const TOptionField& field, int32_t stored);
int32_t StoreOption(const TOptionField& field, const TOptionShown& shown);

// The rows of the Editor, File and Midi pages.
std::span<const TOptionField> EditorOptionFields();
std::span<const TOptionField> FileOptionFields();
std::span<const TOptionField> MidiOptionFields();
std::span<const TOptionField> RecordOptionFields();

// The Midi page's "Play:" list: 0 from the beginning, 1 from the insertion point, 2 from the
// current measure, 3..5 from 1..3 measures back.
inline constexpr int kPlayChoiceCount = 6;
int ShowPlayChoice(int32_t playFromCaret, int32_t leadInMeasures);
void StorePlayChoice(int choice, TOptionValues& values);

// "Play notes on entry" cannot go with the port usage "While Playing".
inline constexpr int32_t kPortUsageWhilePlaying = 1;
bool PortUsageConflicts(int32_t portUsage, bool playAddedNotes);

// The Persistent Tools list: entry i is bit i of "PersistentNoteTools".
inline constexpr int kPersistentToolCount = 10;
const char* PersistentToolName(int i);

// The value of a key (0 when absent).
int32_t OptionValue(const TOptionValues& values, std::string_view key);

}  // namespace kvt
