#pragma once
// The piano bar in the program: where its style comes from, and how it follows the active
// editor between idle steps.

#include <string>

namespace kvt {

class TMusicStaff;
class TPianoBar;
class TSysInfo;

inline constexpr char kPianoConfigFile[] = "piano.ini";
// Settings value of section "Options" naming the chosen style.
inline constexpr char kPianoConfigKey[] = "PianoConfig";

// "piano.ini" in the Config folder when it exists there, else in the program folder.
std::string PianoConfigPath(const std::string& configFolder, const std::string& programFolder);
// The chosen style's section: "Options"/"PianoConfig", "Default" when not set.
std::string ChosenPianoStyle(TSysInfo& settings);
// The bar takes the chosen style of the configuration file; the built-in one without a file.
void LoadChosenPianoStyle(TPianoBar& bar, TSysInfo& settings, const std::string& configFolder,
                          const std::string& programFolder);

// After the idle step's status refresh: with an active staff, the bar's template takes its
// output port and channel (a change darkens what playback lit); with none, the caret key and
// the keys at the caret go, so that clicks play nothing without a score.
void PianoFollowsStaff(TPianoBar& bar, const TMusicStaff* activeStaff);

}  // namespace kvt
