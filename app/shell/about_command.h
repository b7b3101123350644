#pragma once
// The frame's About command (205): the About box with the user-object script host's figures.

namespace kvt {

class TTarlowmedeFrame;

void CmHelpAbout(TTarlowmedeFrame& frame);

}  // namespace kvt
