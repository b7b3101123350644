#pragma once
// The hint strings of the commands that toolbars hold: "status text\ntooltip text", the status
// text for the status bar while the mouse is over a button, the tooltip for the button. No Qt.

#include <cstdint>
#include <string>

namespace kvt {

// The command's hint; the selectors 256 to 271 take the selector's title (from the menu,
// "Selector %d" without one) as their tooltip. Empty for a command without a hint.
std::string CommandHint(int32_t id, const std::string& selectorTitle = std::string());

}  // namespace kvt
