/*
 * Opens the desktop mixer for the Volume Control command. The registered command reads the
 * configured command, and MixerCommand turns it into arguments. TMixerLauncher then runs the mixer
 * on a new thread, which posts any failure back to the Qt event loop. A shared stop flag links the
 * launcher, its threads and any queued failure callback.
 */
#include "app/shell/volume_control.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <chrono>

#include "app/shell/app_options.h"
#include "app/shell/main_frame.h"
#include "app/shell/tarlowmede_app.h"
#include "tools/command_table.h"
#include "tools/format_message_box.h"
#include "tools/message_box_service.h"
#include "utils/process_arguments.h"
#include "utils/run_command.h"
#include "utils/sys_info.h"

namespace kvt {

namespace {

void ShowVolumeControlError(QWidget* owner) {
  FormatMessageBox(owner, MB_OK | MB_ICONEXCLAMATION, "Volume Control Open Error",
                   "The volume control apparently failed to open.\n\nYou might want to go to "
                   "the Multimedia applet in the Control Panel to investigate whether your "
                   "system supports a volume control.");
}

}  // namespace

std::vector<std::string> MixerCommand(const std::string& configured) {
  std::vector<std::string> arguments = SplitCommandLine(configured);
  // A blank setting splits into no arguments, so the usual mixers are tried in kUsualMixers order.
  if (!arguments.empty()) return arguments;
  for (const char* mixer : kUsualMixers) {
    if (!FindProgram(mixer).empty()) return {mixer};
  }
  return {};
}

TMixerLauncher::~TMixerLauncher() {
  // The flag is set first so that each running mixer is closed through its cancel callback and the
  // joins below can finish.
  stopping->store(true);
  for (std::thread& thread : threads) thread.join();
}

bool TMixerLauncher::Start(const std::vector<std::string>& arguments,
                           std::function<void()> onFailure) {
  // When the program is not found, Start returns false here and the command shows the error at
  // once.
  if (arguments.empty() || FindProgram(arguments[0]).empty()) return false;
  // onFailure is moved into a shared_ptr so that the thread and the queued lambda share one copy
  // of it.
  auto failed = std::make_shared<std::function<void()>>(std::move(onFailure));
  auto stop = stopping;
  threads.emplace_back([arguments, failed, stop] {
    const auto start = std::chrono::steady_clock::now();
    TRunOptions options;
    // The mixer stays open as long as the user wants it, until the program ends.
    options.cancel = [stop](int) { return !stop->load(); };
    int exitCode = 0;
    const bool ran =
        RunProgram(arguments, "/dev/null", "/dev/null", "/dev/null", &exitCode, options);
    if (stop->load()) return;
    const bool quick = std::chrono::steady_clock::now() - start <
                       std::chrono::milliseconds(kMixerStartMs);
    // A run counts as opened if it exited with code 0 or lasted kMixerStartMs or more. A mixer
    // that exits with code 1 after 1 s reports a failure; one that exits after 5 s does not. A
    // program that could not run always reports.
    if (ran && (exitCode == 0 || !quick)) return;
    // The launcher may be gone by the time the UI thread runs this: it asks `stop` first.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [failed, stop] {
          if (!stop->load()) (*failed)();
        },
        Qt::QueuedConnection);
  });
  return true;
}

void RegisterVolumeControlCommand(TTarlowmedeFrame& frame, TMixerLauncher& launcher) {
  frame.App().Commands().Register(kCmdVolumeControl, [&frame, &launcher](int32_t) {
    const std::string configured =
        frame.App().Settings().GetProfileString(kOptionsSection, kVolumeControlKey, "");
    if (!launcher.Start(MixerCommand(configured), [&frame] { ShowVolumeControlError(&frame); }))
      ShowVolumeControlError(&frame);
  });
}

}  // namespace kvt
