#pragma once
// The program's add-on tool: "kvt2_addon.php" in the data folder, run by "php" (found in PATH)
// in the data folder with a one-line input, its standard output a whole score that opens in a
// new window. Without the script there is no add-on command; without php it cannot run.

#include <string>

#include "scripting/user_tools/user_tool_run.h"

namespace kvt {

inline constexpr char kAddOnScript[] = "kvt2_addon.php";
inline constexpr char kAddOnInterpreter[] = "php";
inline constexpr char kAddOnCaption[] = "Add-on Tool";
inline constexpr char kAddOnStartText[] = "Initializing...";
inline constexpr char kAddOnWindowTitle[] = "Add-on %d";

// Whether the data folder holds the add-on script.
bool HasAddOnTool(const std::string& dataFolder);
// Whether it can run: the script is there and php is in PATH.
bool CanRunAddOnTool(const std::string& dataFolder);

// Runs the add-on (setup.workFolder is the data folder) without time limit under `cancel`.
TToolRunResult RunAddOnTool(const TToolRunSetup& setup, const TCommandCancelCallback& cancel);

}  // namespace kvt
