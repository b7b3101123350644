#pragma once
// Volume Control (command 12): opens the desktop's mixer. The command comes from the settings
// ("Options", "VolumeControlCommand", split into arguments, never given to a shell), else the
// first of the usual mixer programs found on PATH. A mixer that cannot start, or that ends
// with a failure within its first seconds, gives the volume control's error message.
//
// The mixer runs in the program's child-process runner on a thread of its own, for as long as
// the user keeps it open; a mixer still open when the program ends is closed with it.
// UI thread only, except the runner's thread, which only posts its result to the UI thread.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kvt {

class TTarlowmedeFrame;

inline constexpr int kCmdVolumeControl = 12;
inline constexpr char kVolumeControlKey[] = "VolumeControlCommand";
// How long a mixer that ends with a failure counts as one that did not open.
inline constexpr int kMixerStartMs = 3000;

// The mixer programs tried, in order, when the settings name none.
inline constexpr const char* kUsualMixers[] = {
    "pavucontrol", "pavucontrol-qt", "pwvucontrol", "mate-volume-control",
    "xfce4-mixer", "kmix",           "qasmixer",    "alsamixergui",
};

// The mixer's arguments: the configured command split into arguments when it is not blank,
// else the first usual mixer found on PATH; empty when there is none.
std::vector<std::string> MixerCommand(const std::string& configured);

class TMixerLauncher {
public:
  TMixerLauncher() = default;
  // Closes the mixers still open and waits for their threads.
  ~TMixerLauncher();
  TMixerLauncher(const TMixerLauncher&) = delete;
  TMixerLauncher& operator=(const TMixerLauncher&) = delete;

  // Starts the mixer; false at once when there is nothing to start. A later failure is posted
  // to the UI thread, where onFailure runs (while this launcher lives).
  bool Start(const std::vector<std::string>& arguments, std::function<void()> onFailure);

private:
  std::shared_ptr<std::atomic<bool>> stopping = std::make_shared<std::atomic<bool>>(false);
  std::vector<std::thread> threads;
};

// Registers command 12 in the application's command table; the frame owns the launcher.
void RegisterVolumeControlCommand(TTarlowmedeFrame& frame, TMixerLauncher& launcher);

}  // namespace kvt
