// The program's MIDI input device: the input named in "MIDI In Ports", port sharing from the
// options, and (only where the ALSA sequencer exists) a named input that is not there.

#include "app/shell/shell_midi_input_device.h"

#include <gtest/gtest.h>

#include "app/shell/shell_playback.h"
#include "app/shell/tarlowmede_app.h"
#include "midi/devices/midi_manager.h"

namespace kvt {
namespace {

// Counts each message delivered, so a test can check that nothing arrived.
class TSilentReceiver final : public TMidiInputReceiver {
public:
  void OnMidiInput(uint32_t) override { ++count; }
  int count = 0;
};

class ShellMidiInputDeviceTest : public ::testing::Test {
protected:
  // The settings belong to the running application and are shared by every test, so the input name
  // one test writes is cleared here.
  void TearDown() override { settings.WriteProfileString("MIDI In Ports", "0", nullptr); }
  TSysInfo& settings = TTarlowmedeApp::Running()->Settings();
  TAlertLog& alerts = TTarlowmedeApp::Running()->ErrorLog();
  TAppOptions options;
  // Declared after settings, alerts and options, so those are initialized before playback uses
  // them.
  TShellPlayback playback{settings, alerts, options};
};

TEST_F(ShellMidiInputDeviceTest, InputNamedInTheSettings) {
  settings.WriteProfileString("MIDI In Ports", "0", nullptr);
  TShellMidiInputDevice device(playback.Manager(), options);
  EXPECT_FALSE(device.HasInputDevice());
  // The same device reports true once the name is written, without being rebuilt.
  settings.WriteProfileString("MIDI In Ports", "0", "Test Keyboard");
  EXPECT_TRUE(device.HasInputDevice());
}

TEST_F(ShellMidiInputDeviceTest, PortSharingWhenPortsOpenOnlyWhilePlaying) {
  TShellMidiInputDevice device(playback.Manager(), options);
  const struct {
    int usage;
    bool shared;
  } cases[] = {{0, false}, {1, true}, {2, false}};
  for (const auto& c : cases) {
    // Set after the device is built, so IsPortShared must read the option at each call.
    options.Set(kOptMidiPortUsage, c.usage);
    EXPECT_EQ(device.IsPortShared(), c.shared) << c.usage;
  }
}

TEST_F(ShellMidiInputDeviceTest, MissingInputFailsToOpen) {
  if (!HasAlsaSequencer()) GTEST_SKIP() << "no ALSA sequencer on this machine";
  settings.WriteProfileString("MIDI In Ports", "0", "No Such Keyboard 7f3a");
  TShellMidiInputDevice device(playback.Manager(), options);
  TSilentReceiver receiver;
  EXPECT_FALSE(device.Open(receiver));
  // Close follows a failed Open, and the receiver must still have received nothing.
  device.Close();
  EXPECT_EQ(receiver.count, 0);
}

}  // namespace
}  // namespace kvt
