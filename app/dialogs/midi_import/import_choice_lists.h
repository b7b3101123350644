#pragma once
// The choices and texts of the import dialogs: the note and rest resolutions ("Whole Note" to
// "Sixtyfourth Note", "Whole Rest" on; the index is the duration code), the 128 pitch names
// (index = MIDI pitch) and the four notate options.

#include <string>
#include <vector>

namespace kvt {

std::vector<std::string> ImportResolutionNames(bool rests);
std::vector<std::string> ImportPitchNames();

// The four notate options in the order of their option bits (pedal marks, instrument changes,
// automatic beam, compound time).
inline constexpr const char* kImportNotateTexts[4] = {
    "Notate Pedal Marks", "Insert Instrument Changes", "Automatic Beam", "Detect Compound Time"};

}  // namespace kvt
