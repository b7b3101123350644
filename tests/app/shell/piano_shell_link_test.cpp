// The piano bar's link in the program: the keys the user plays sound at once on the output,
// and only the keys the link turned on are turned off again.

#include "app/shell/piano_shell_link.h"

#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "app/shell/main_frame.h"
#include "app/shell/piano_bar.h"
#include "app/shell/tarlowmede_app.h"

namespace kvt {
namespace {

// The output as the link drives it, one line per message.
class PianoLinkTestOutput final : public TLiveNoteOutput {
public:
  // Each call becomes one line, "on device channel key velocity", so a test can compare the whole
  // order of calls with a list of strings.
  void NoteOn(int device, int channel, int key, int velocity) override {
    sent.push_back("on " + std::to_string(device) + " " + std::to_string(channel) + " " +
                   std::to_string(key) + " " + std::to_string(velocity));
  }
  // An off line carries no velocity, because NoteOff takes none.
  void NoteOff(int device, int channel, int key) override {
    sent.push_back("off " + std::to_string(device) + " " + std::to_string(channel) + " " +
                   std::to_string(key));
  }
  std::vector<std::string> sent;
};

class PianoShellLinkTest : public ::testing::Test {
protected:
  // Each test builds the main window of the one running app before its link is used.
  void SetUp() override { app.InitMainWindow(); }

  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TNullPlaybackState state;
  TNullPlaybackKeys keys;
  PianoLinkTestOutput output;
  TNullPlayedNoteRecorder recorder;
  // The link is declared after everything it refers to, so those members are already constructed
  // when it is, since members are initialized in declaration order.
  TShellPianoLink link{app, state, keys, output, recorder};
};

TEST_F(PianoShellLinkTest, AClickedKeySoundsOnTheTemplatesPortAndChannel) {
  TPianoBar bar(link);
  TMidiMsg at = DefaultPianoTemplate();
  at.SetPort(2);
  at.SetChannel(5);
  bar.SetTemplate(at);
  // Without a caret and without MIDI input a click plays nothing, so the caret is set on the first
  // key to let the click sound.
  bar.SetCaretKey(0);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  const int key = bar.Layout().MidiKey(0);
  QTest::mousePress(&bar, Qt::LeftButton, {}, bar.Layout().WhiteLower(0).center());
  // Checked right after the press, so the note must sound at press time; 90 is the velocity of the
  // default template, whose port and channel alone were changed.
  ASSERT_EQ(output.sent, (std::vector<std::string>{"on 2 5 " + std::to_string(key) + " 90"}));
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, bar.Layout().WhiteLower(0).center());
  EXPECT_EQ(output.sent, (std::vector<std::string>{"on 2 5 " + std::to_string(key) + " 90",
                                                   "off 2 5 " + std::to_string(key)}));
}

TEST_F(PianoShellLinkTest, OnlyKeysTheLinkTurnedOnAreTurnedOff) {
  const auto note = [](int command, int port, int channel, int key, int velocity) {
    return TMidiMsg::Channel(command, port, channel, key, velocity);
  };
  struct TCase {
    const char* what;
    std::vector<TMidiMsg> played;
    std::vector<std::string> sent;
  };
  // Each case lists the messages played and the only lines the output may hear, for example an off
  // on channel 4 sending nothing after an on on channel 3.
  const std::vector<TCase> cases = {
      {"an off never turned on", {note(kMidiNoteOff, 0, 0, 60, 0)}, {}},
      {"on and off", {note(kMidiNoteOn, 0, 0, 60, 80), note(kMidiNoteOff, 0, 0, 60, 0)},
       {"on 0 0 60 80", "off 0 0 60"}},
      {"the off of another channel",
       {note(kMidiNoteOn, 1, 3, 60, 80), note(kMidiNoteOff, 1, 4, 60, 0)},
       {"on 1 3 60 80"}},
      {"a second on of a sounding key, one off",
       {note(kMidiNoteOn, 0, 0, 61, 80), note(kMidiNoteOn, 0, 0, 61, 80),
        note(kMidiNoteOff, 0, 0, 61, 0), note(kMidiNoteOff, 0, 0, 61, 0)},
       {"on 0 0 61 80", "off 0 0 61"}},
  };
  for (const TCase& c : cases) {
    PianoLinkTestOutput heard;
    // A new output and link for each case keep keys left sounding by one case out of the next.
    TShellPianoLink fresh(app, state, keys, heard, recorder);
    for (const TMidiMsg& message : c.played) fresh.SendPlayedNote(message);
    EXPECT_EQ(heard.sent, c.sent) << c.what;
  }
}

}  // namespace
}  // namespace kvt
