// The options dialog's view of the program's MIDI manager: the devices and those in use, a
// change of ports that closes them, reopens them on the new choice with the synthesizer still
// there and survives a restart, the input and echo choice, and a machine without devices.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/app_options.h"
#include "app/shell/shell_playback.h"
#include "midi/devices/midi_manager.h"
#include "notation/midi_events/midi_msg.h"
#include "tests/midi/devices/midi_device_fakes.h"
#include "utils/sys_info.h"

namespace kvt {
namespace {

class TPortChoicesAlerts final : public TAlertLog {
public:
  void AddLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

class ShellMidiPortChoicesTest : public ::testing::Test {
protected:
  ShellMidiPortChoicesTest() {
    settings.SetProfileLocation("Tarlowmede Software", "Port Choices Test");
    ForgetPorts();
  }

  void ForgetPorts() {
    settings.WriteProfileString("MIDI Out Ports", nullptr, nullptr);
    settings.WriteProfileString("MIDI In Ports", nullptr, nullptr);
    settings.WriteProfileString("MIDI Echo", nullptr, nullptr);
  }

  // A program's playback on the fake devices; devices keeps the catalog in reach.
  std::unique_ptr<TShellPlayback> Start(std::vector<std::string> outputs,
                                        std::vector<std::string> inputs) {
    auto catalog = std::make_unique<test::TFakeCatalog>(std::move(outputs), std::move(inputs));
    devices = catalog.get();
    return std::make_unique<TShellPlayback>(settings, alerts, options, std::move(catalog));
  }

  TSysInfo settings;
  TPortChoicesAlerts alerts;
  TAppOptions options;
  test::TFakeCatalog* devices = nullptr;
};

const std::vector<std::string> kOutputs{"Synth", "Port A", "Port B"};
const std::vector<std::string> kInputs{"In 1", "In 2"};

// Ports open before the change open again on the new choice, the synthesizer among them;
// closed ones (ports only while playing) stay closed. The choice is stored either way.
TEST_F(ShellMidiPortChoicesTest, ReopenTakesTheNewPortsAndKeepsThePortsState) {
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open);
    ForgetPorts();
    auto playback = Start(kOutputs, kInputs);
    playback->Manager().SetPortsOpen(open);
    TShellMidiPortChoices choices(*playback);
    EXPECT_EQ(choices.OutputDevices(), kOutputs);
    // Nothing configured: the synthesizer plays.
    EXPECT_EQ(choices.UsedOutputs(), std::vector<std::string>{"Synth"});

    choices.ClosePorts();
    EXPECT_FALSE(playback->Manager().ArePortsOpen());
    devices->opens.clear();
    const std::vector<std::string> chosen{"Port B", "Synth"};
    choices.ReopenPorts(chosen);
    EXPECT_EQ(choices.UsedOutputs(), chosen);
    EXPECT_EQ(playback->Manager().ArePortsOpen(), open);
    // The synthesizer is not opened anew: it stayed open through the change.
    EXPECT_EQ(devices->opens, open ? std::vector<int>{2} : std::vector<int>{});
    playback->Manager().SendShortMsg(TMidiMsg::Channel(kMidiNoteOn, 0, 0, 60, 90));
    playback->Manager().SendShortMsg(TMidiMsg::Channel(kMidiNoteOn, 1, 0, 61, 90));
    EXPECT_EQ(devices->outputs[2]->Messages(),
              open ? std::vector<uint32_t>{0x5A3C90u} : std::vector<uint32_t>{});
    EXPECT_EQ(devices->outputs[0]->Messages(),
              open ? std::vector<uint32_t>{0x5A3D90u} : std::vector<uint32_t>{});
    EXPECT_TRUE(alerts.lines.empty());

    playback.reset();
    auto restarted = Start(kOutputs, kInputs);
    EXPECT_EQ(TShellMidiPortChoices(*restarted).UsedOutputs(), chosen);
  }
}

TEST_F(ShellMidiPortChoicesTest, InputAndEchoAreTakenStoredAndReadBack) {
  const struct {
    TMidiInputChoice set, got;
  } cases[] = {
      {{"In 2", true, "Port B", 3}, {"In 2", true, "Port B", 3}},
      {{"In 1", true, "Synth", -1}, {"In 1", true, "Synth", -1}},
      // Echo off forgets its device and channel.
      {{"In 1", false, "Port B", 5}, {"In 1", false, "", -1}},
      // A device not in use echoes on the first port in use.
      {{"In 2", true, "Port A", 0}, {"In 2", true, "Synth", 0}},
      {{"", false, "", -1}, {"", false, "", -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set.input + " " + c.set.echoDevice);
    ForgetPorts();
    auto playback = Start(kOutputs, kInputs);
    {
      TShellMidiPortChoices choices(*playback);
      choices.ClosePorts();
      choices.ReopenPorts({"Synth", "Port B"});
      choices.SetInput(c.set);
      EXPECT_EQ(choices.Input(), c.got);
      EXPECT_EQ(choices.InputDevices(), kInputs);
    }
    playback.reset();
    auto restarted = Start(kOutputs, kInputs);
    EXPECT_EQ(TShellMidiPortChoices(*restarted).Input(), c.got);
  }
}

// Without sound hardware every list is empty, and a change of ports is harmless.
TEST_F(ShellMidiPortChoicesTest, NoDevicesIsNormal) {
  auto playback = Start({}, {});
  playback->Manager().SetPortsOpen(true);
  alerts.lines.clear();
  TShellMidiPortChoices choices(*playback);
  EXPECT_TRUE(choices.OutputDevices().empty());
  EXPECT_TRUE(choices.UsedOutputs().empty());
  EXPECT_TRUE(choices.InputDevices().empty());
  EXPECT_EQ(choices.Input(), TMidiInputChoice{});
  choices.ClosePorts();
  choices.ReopenPorts({});
  choices.SetInput({});
  EXPECT_TRUE(choices.UsedOutputs().empty());
  EXPECT_EQ(choices.Input(), TMidiInputChoice{});
}

}  // namespace
}  // namespace kvt
