#pragma once
// The add-on tool command (304, "A&dd-on Tool..."): runs the data folder's "kvt2_addon.php"
// through php under the progress dialog ("Initializing...", Cancel), shows "User Tool Results"
// captioned "Add-on Tool" when the status is not 0 or there is error output, and opens an
// accepted result as a new score window "Add-on 1", "Add-on 2" ... (numbered since the program
// started). The File menu shows the command before "&Import..." only when the script is there;
// it is disabled while php is not in PATH.

#include <cstdint>

namespace kvt {

class TCommandTable;
class TTarlowmedeFrame;

inline constexpr int32_t kCmdAddOnTool = 304;
inline constexpr char kAddOnMenuText[] = "A&dd-on Tool...";

void RegisterAddOnToolCommand(TTarlowmedeFrame& frame, TCommandTable& commands);

// Whether the File menu shows the command.
bool ShowsAddOnTool();

}  // namespace kvt
