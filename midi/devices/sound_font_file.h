#pragma once
// The synthesizer's soundfont files: the system's General MIDI soundfonts, tried when the user
// chose none, and the check a chosen file must pass before it is taken.

#include <string>
#include <vector>

namespace kvt {

// The system's soundfonts in the order they are tried.
std::vector<std::string> SystemSoundFonts();
// The soundfonts tried in order: the user's choice (when not empty), then the system's.
std::vector<std::string> SoundFontCandidates(const std::string& userChoice);
// The first system soundfont that exists; empty when none is installed.
std::string InstalledSystemSoundFont();

// Whether the file at path is a soundfont (.sf2 or .sf3: a RIFF file of form "sfbk" whose
// size fits the file). False with a sentence for the user in `reason` otherwise.
bool CheckSoundFontFile(const std::string& path, std::string& reason);

}  // namespace kvt
