#pragma once
// The hint strings of the commands that toolbars hold: "status text\ntooltip text", the status
// text for the status bar while the mouse is over a button, the tooltip for the button. No Qt.

#include <cstdint>
#include <string>
#include <string_view>

namespace kvt {

// The command's hint; the selectors 256 to 271 take the selector's title (from the menu,
// "Selector %d" without one) as their tooltip. Empty for a command without a hint.
std::string CommandHint(int32_t id, const std::string& selectorTitle = std::string());

// A menu text or selector title as plain text (UTF-8): without its accelerator marks ("&&"
// stays one '&') and without the key after a tab.
std::string PlainMenuText(std::u16string_view text);

}  // namespace kvt
