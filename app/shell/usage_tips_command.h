#pragma once
// Help > Did you know... (204): the usage tips from the data folder's tips file, from the tip
// after the one shown last; the tip shown and "Show on startup" go into the options. At start-up
// the tips show when that option is set.

namespace kvt {

class TTarlowmedeFrame;

void CmHelpUsageTips(TTarlowmedeFrame& frame);
void ShowStartupUsageTips(TTarlowmedeFrame& frame);

}  // namespace kvt
