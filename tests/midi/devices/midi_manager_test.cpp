/*
 * Tests the MIDI manager against the in-memory catalog, clock, timer and UI queue, so no device or
 * real time is involved. Settings go through a profile under a temporary config folder, ports open
 * by name from the catalog, failures reach the alert log, and input echo and reset tables land on
 * chosen outputs. Play and recording run under virtual time, moved by advancing the fake clock and
 * firing the timer. Each test gets a fresh fixture: the catalog's outputs are Synth at index 0,
 * then Port A, B and C, with inputs In 1 and In 2, and all of them start unopened.
 */
#include "midi/devices/midi_manager.h"

#include <gtest/gtest.h>

#include "midi/devices/send_retry.h"
#include "notation/midi_events/midi_file_buf.h"
#include "tests/midi/devices/midi_device_fakes.h"
#include "tests/utils/scoped_env.h"
#include "tests/utils/temp_folder.h"

namespace kvt::test {
namespace {

// Keeps every alert line in order, so tests can compare the exact wording and count the alerts.
class TAlertLines final : public TAlertLog {
public:
  void AddLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

class MidiManagerTest : public ::testing::Test {
protected:
  // Tests that write settings and reopen them use this same profile location, so a second TSysInfo
  // can read back what the first one saved.
  MidiManagerTest() { settings.SetProfileLocation("Tarlowmede Software", "MIDI Test"); }

  std::unique_ptr<TMidiManager> MakeManager() {
    return std::make_unique<TMidiManager>(catalog, settings, alerts, clock, timer, post);
  }

  TTempFolder folder;
  // Declared after the folder because it reads the folder's path; it points the config location
  // into the temporary folder, so saved settings land there.
  TScopedEnv config{"XDG_CONFIG_HOME", folder.Path().c_str()};
  TSysInfo settings;
  TAlertLines alerts;
  TFakeClock clock;
  TFakeTimer timer;
  TQueuePost post;
  // Catalog output i records into catalog.outputs[i], so Port A is outputs[1] and the synthesizer
  // is outputs[0].
  TFakeCatalog catalog{{"Synth", "Port A", "Port B", "Port C"}, {"In 1", "In 2"}};
  // Declared last so that every object passed to the manager is already constructed when this
  // initializer runs.
  std::unique_ptr<TMidiManager> manager = MakeManager();
};

TEST_F(MidiManagerTest, OutPortNamesStopAtTheFirstEmptyOne) {
  // Slot 1 is empty, so loading stops there and slot 2's "Port B" is never read; that leaves Port
  // B among the unconfigured names.
  settings.WriteProfileString("MIDI Out Ports", "0", "Port A");
  settings.WriteProfileString("MIDI Out Ports", "1", "");
  settings.WriteProfileString("MIDI Out Ports", "2", "Port B");
  manager->LoadSettings();
  EXPECT_EQ(manager->GetConfiguredOutputNames(), std::vector<std::string>{"Port A"});
  EXPECT_EQ(manager->GetOutPortName(0), "Port A");
  EXPECT_EQ(manager->GetOutPortName(1), "");
  const std::vector<std::string> slots = manager->GetPortSlotNames();
  EXPECT_EQ(slots.size(), 16u);
  EXPECT_EQ(slots[1], kUnavailablePortName);
  EXPECT_EQ(manager->GetUnconfiguredOutputNames(),
            (std::vector<std::string>{"Synth", "Port B", "Port C"}));
}

// A new soundfont reaches the synthesizer: it opens again with it, on ports as open as before;
// the same soundfont again opens nothing.
TEST_F(MidiManagerTest, ANewSoundFontOpensTheSynthesizerAgain) {
  // The same steps run once with the ports open and once with them closed; only the open pass
  // expects an immediate reopen of catalog output 0.
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open);
    manager->SetPortsOpen(open);
    catalog.opens.clear();
    manager->SetSoundFont(open ? "/a/strings.sf2" : "/a/brass.sf2");
    EXPECT_EQ(manager->ArePortsOpen(), open);
    EXPECT_EQ(catalog.opens, open ? std::vector<int>{0} : std::vector<int>{});
    catalog.opens.clear();
    // Passing the current soundfont back is treated as no change, so nothing opens.
    manager->SetSoundFont(manager->GetSoundFont());
    EXPECT_TRUE(catalog.opens.empty());
    if (open) continue;
    // In the closed pass the new soundfont is only stored; opening the ports afterwards opens the
    // synthesizer with it.
    manager->SetPortsOpen(true);
    EXPECT_EQ(catalog.opens, std::vector<int>{0}) << "closed, it opens with the new one later";
    EXPECT_EQ(catalog.soundFont, "/a/brass.sf2");
  }
}

TEST_F(MidiManagerTest, SettingsSurviveARestart) {
  manager->SetOutPortNames({"Port B", "Synth"});
  manager->SetInPortName("In 2");
  manager->SetEcho(1, 4);
  manager->SetSoundFont("/home/u/piano.sf2");
  manager->SaveSettings();
  manager.reset();
  TSysInfo reopened;
  reopened.SetProfileLocation("Tarlowmede Software", "MIDI Test");
  // A second manager on a fresh TSysInfo at the same location reads back only what SaveSettings
  // wrote.
  TMidiManager again(catalog, reopened, alerts, clock, timer, post);
  again.LoadSettings();
  EXPECT_EQ(again.GetConfiguredOutputNames(), (std::vector<std::string>{"Port B", "Synth"}));
  EXPECT_EQ(again.GetInPortName(), "In 2");
  EXPECT_TRUE(again.IsEchoEnabled());
  EXPECT_EQ(again.GetEchoDevice(), 1);
  EXPECT_EQ(again.GetEchoOverride(), 4);
  EXPECT_EQ(again.GetSoundFont(), "/home/u/piano.sf2");
  EXPECT_EQ(catalog.soundFont, "/home/u/piano.sf2");
  // Fewer ports saved later leave no stale names behind.
  again.SetOutPortNames({"Port C"});
  again.SaveSettings();
  // After saving one name, key "1" is gone, so the default "none" comes back rather than the
  // earlier "Synth".
  EXPECT_EQ(reopened.GetProfileString("MIDI Out Ports", "1", "none"), "none");
}

TEST_F(MidiManagerTest, SameNameTwiceOpensTwiceAndTheSynthIsSharedOnce) {
  manager->SetOutPortNames({"Port A", "Port A", "Synth", "Synth"});
  manager->SetPortsOpen(true);
  // Each "Port A" opens catalog output 1 separately, while both "Synth" entries share a single
  // opening of output 0.
  EXPECT_EQ(catalog.opens, (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(manager->GetFailedPortMask(), 0);
  manager->SetPortsOpen(false);
  manager->SetPortsOpen(true);
  // The synthesizer stays open from its first opening to the end.
  EXPECT_EQ(std::count(catalog.opens.begin(), catalog.opens.end(), 0), 1);
}

TEST_F(MidiManagerTest, NothingConfiguredPlaysPortZeroOnTheSynth) {
  EXPECT_EQ(manager->GetPlayingOutputNames(), std::vector<std::string>{"Synth"});
  const std::vector<std::string> slots = manager->GetPortSlotNames();
  EXPECT_EQ(slots[0], "Synth") << "the port that plays is named for its device";
  EXPECT_EQ(slots[1], kUnavailablePortName);
  manager->SetPortsOpen(true);
  // 0x5A3C90 packs status 0x90 in the low byte, note 60 (0x3C) next and velocity 90 (0x5A) on top.
  // The second message goes to port 1, which has no device, so only the first arrives.
  manager->SendShortMsg(TMidiMsg::Channel(kMidiNoteOn, 0, 0, 60, 90));
  manager->SendShortMsg(TMidiMsg::Channel(kMidiNoteOn, 1, 0, 61, 90));  // no port 1
  EXPECT_EQ(catalog.outputs[0]->Messages(), std::vector<uint32_t>{0x5A3C90u});
}

TEST_F(MidiManagerTest, FailedPortsAreLoggedByName) {
  // Catalog output 2 is Port B and input 0 is In 1; "Gone" matches no catalog name at all.
  catalog.failing.insert(2);
  catalog.failingInputs.insert(0);
  manager->SetOutPortNames({"Port A", "Port B", "Gone"});
  manager->SetInPortName("In 1");
  manager->SetPortsOpen(true);
  EXPECT_EQ(alerts.lines,
            (std::vector<std::string>{"The 'Port B' out port failed", "The 'In 1' in port failed"}));
  EXPECT_TRUE(manager->InPortFailed());
  // A name with no device is closed without a message, yet counts as failed.
  EXPECT_EQ(manager->GetFailedPortMask(), 0b110);
}

TEST_F(MidiManagerTest, SynthThatDoesNotLoadIsLogged) {
  catalog.failing.insert(0);
  manager->SetPortsOpen(true);
  EXPECT_EQ(alerts.lines, std::vector<std::string>{"The 'Synth' out port failed"});
}

TEST_F(MidiManagerTest, EchoNeedsAnOpenPortInRange) {
  manager->SetOutPortNames({"Port A", "Port B"});
  manager->SetInPortName("In 1");
  // Each row sets the echo settings, reopens the ports, feeds 0x403C91 (note 60, velocity 64,
  // channel 1) to the input, and states which catalog output should get what.
  const struct {
    int enabled, device, override;
    int echoedTo;  // catalog output, -1: none
    uint32_t echoed;
  } table[] = {
      {1, 1, 0, 2, 0x403C91u},
      {1, 0, 3, 1, 0x403C92u},
      {1, 5, 0, -1, 0},    // port 5 not configured
      {1, 16, 0, -1, 0},   // outside 0-15
      {1, -1, 0, -1, 0},
      {1, 1, 17, 2, 0x403C91u},  // override outside 0-16 keeps the channel
      {0, 1, 0, -1, 0},
  };
  // The rows reuse device numbers, so the trace only gives a rough hint of which row failed.
  for (const auto& row : table) {
    SCOPED_TRACE(row.device);
    // Settings are written to the profile and reloaded for each row, so a row never inherits echo
    // values set directly on the manager.
    settings.WriteProfileInt("MIDI Echo", "Enabled", row.enabled);
    settings.WriteProfileInt("MIDI Echo", "DeviceNum", row.device);
    settings.WriteProfileInt("MIDI Echo", "ChnlOvrd", row.override);
    settings.WriteProfileString("MIDI Out Ports", "0", "Port A");
    settings.WriteProfileString("MIDI Out Ports", "1", "Port B");
    settings.WriteProfileString("MIDI In Ports", "0", "In 1");
    manager->LoadSettings();
    manager->SetPortsOpen(true);
    // Clearing after opening keeps only the echoed message to compare.
    for (auto& out : catalog.outputs) out->Clear();
    // The fake input unregisters its sink when destroyed, so closing the ports at the end of each
    // row keeps exactly one open input here.
    ASSERT_EQ(catalog.openInputs.size(), 1u);
    catalog.openInputs[0]->OnShortMessage(0x403C91u);
    for (int i = 0; i < 4; ++i) {
      const std::vector<uint32_t> got = catalog.outputs[i]->Messages();
      if (i == row.echoedTo)
        EXPECT_EQ(got, std::vector<uint32_t>{row.echoed});
      else
        EXPECT_TRUE(got.empty()) << i;
    }
    // Closing before the next row makes the next SetPortsOpen(true) reopen with that row's
    // settings.
    manager->SetPortsOpen(false);
  }
}

TEST_F(MidiManagerTest, ResetTablesGoToEveryChannelWithRetries) {
  manager->SetOutPortNames({"Port A"});
  // With the ports closed nothing is sent; the later size check of exactly 192 messages depends on
  // this.
  manager->ResetControllers(true);  // ports closed: nothing
  manager->SetPortsOpen(true);
  TRecordingPort& port = *catalog.outputs[1];
  // The first three sends are refused as not ready; each refusal is retried after one clock pause,
  // which the fake clock counts in sleeps.
  port.notReady = 3;
  manager->ResetControllers(true);
  const std::vector<uint32_t> full = port.Messages();
  // Twelve messages for each of the 16 channels, in channel order.
  ASSERT_EQ(full.size(), 16u * 12u);
  EXPECT_EQ(port.refused, 3);
  EXPECT_EQ(clock.sleeps.load(), 3);
  EXPECT_EQ(full[0], 0x0078B0u);     // CC 120, 0
  EXPECT_EQ(full[3], 0x7F07B0u);     // CC 7, 127
  EXPECT_EQ(full[9], 0x0206B0u);     // CC 6, 2
  EXPECT_EQ(full[11], 0x4000E0u);    // pitch bend centre
  EXPECT_EQ(full[12], 0x0078B1u);    // channel 1 begins
  port.Clear();
  manager->ResetControllers(false);
  const std::vector<uint32_t> notesOff = port.Messages();
  ASSERT_EQ(notesOff.size(), 16u);
  // Without the full table only all notes off (CC 123) goes out, one per channel; the last is
  // channel 15 (0xBF).
  EXPECT_EQ(notesOff[15], 0x007BBFu);
}

TEST_F(MidiManagerTest, SendRetryGivesUpAfterAThousandAttempts) {
  manager->SetOutPortNames({"Port A"});
  manager->SetPortsOpen(true);
  // Every send is refused, so each of the 16 all-notes-off messages is tried exactly
  // kMidiSendAttempts times before it is abandoned.
  catalog.outputs[1]->notReady = 1 << 30;
  manager->ResetControllers(false);
  EXPECT_EQ(catalog.outputs[1]->refused, 16 * kMidiSendAttempts);
}

class MidiManagerPlayTest : public MidiManagerTest {
protected:
  // Segment storage is allocated first; then each event is the same note-on at tick i on port 0,
  // so n events span ticks 0 to n-1.
  void Fill(int events) {
    buffer.AllocSegments(4);
    for (int i = 0; i < events; ++i)
      buffer.AddEvent(static_cast<uint32_t>(i), TMidiMsg::Channel(kMidiNoteOn, 0, 0, 60, 90));
  }
  // Each step advances the clock 2 ms and fires the timer once, so an odd ms count loses its last
  // millisecond.
  void RunMs(int ms) {
    for (int i = 0; i < ms / 2; ++i) {
      clock.Advance(2);
      timer.Fire();
    }
  }
  TMidiFileBuf buffer;
  TRecordingReceiver receiver;
};

TEST_F(MidiManagerPlayTest, MessagesTheOutputDroppedAreCountedInOneAlertAtStop) {
  Fill(40);
  manager->SetStartCountdown(0);
  manager->SetPortsOpen(true);
  // The synthesizer output loses the first 25 sends as dropped; the manager counts them and
  // reports them only at Stop.
  catalog.outputs[0]->dropNext = 25;
  ASSERT_TRUE(manager->PlayBuffer(&receiver, buffer, 0));
  RunMs(2000);
  manager->Stop();
  ASSERT_EQ(alerts.lines.size(), 1u);
  EXPECT_EQ(alerts.lines[0], FormatDroppedSends(25));
  EXPECT_EQ(alerts.lines[0],
            "Warning: 25 MIDI messages were dropped during play: the output could not take them "
            "in time.");
  // The count starts again with the next play.
  ASSERT_TRUE(manager->PlayBuffer(&receiver, buffer, 0));
  RunMs(2000);
  manager->Stop();
  EXPECT_EQ(alerts.lines.size(), 1u);
}

TEST_F(MidiManagerPlayTest, EmptyBufferStartsNothing) {
  manager->SetPortsOpen(true);
  EXPECT_FALSE(manager->PlayBuffer(&receiver, buffer, 0));
  EXPECT_FALSE(manager->IsPlaying());
}

TEST_F(MidiManagerPlayTest, FeedingAfterTheLastSegmentOffersNothing) {
  Fill(kMidiSegmentEvents + 1);
  // The receiver answers each sequencer message at once, so requests for the next segment are met
  // while PlayBuffer runs.
  receiver.react = [&](int message) { manager->AnswerSeqMessage(message); };
  manager->SetPortsOpen(true);
  ASSERT_TRUE(manager->PlayBuffer(&receiver, buffer, 0));
  EXPECT_TRUE(manager->GetSequencer().HasQueuedSegment());  // the chase asked for segment 1
  EXPECT_TRUE(manager->FeedNextSegment());                  // nothing left to offer
  EXPECT_TRUE(manager->GetSequencer().HasQueuedSegment());
}

// The UI was too busy to queue the next segment before the current one ran dry: the end
// message queues it, play goes on, and only the real end says stop.
TEST_F(MidiManagerPlayTest, EndOfDataWithSegmentsLeftKeepsPlaying) {
  // Two full segments plus five events make three segments.
  Fill(2 * kMidiSegmentEvents + 5);
  manager->SetStartCountdown(0);
  manager->SetPortsOpen(true);
  ASSERT_TRUE(manager->PlayBuffer(&receiver, buffer, 0));  // the receiver ignores everything
  // Nothing is fed during play, so the sequencer runs out at the end of what it holds and posts
  // kSeqEndOfData to the UI queue, which Pump delivers to the receiver.
  RunMs(6000);
  post.Pump();
  ASSERT_EQ(receiver.messages.back(), kSeqEndOfData);
  EXPECT_TRUE(manager->AnswerSeqMessage(kSeqEndOfData));  // segment 1 was queued already
  RunMs(6000);
  post.Pump();
  EXPECT_TRUE(manager->AnswerSeqMessage(kSeqEndOfData));  // segment 2 goes now
  RunMs(6000);
  EXPECT_FALSE(manager->AnswerSeqMessage(kSeqEndOfData));
  // Every event in the buffer reached the synthesizer exactly once across all three segments.
  EXPECT_EQ(catalog.outputs[0]->Sent().size(), static_cast<size_t>(buffer.GetEventCount()));
  manager->Stop();
  EXPECT_FALSE(manager->IsPlaying());
  EXPECT_EQ(manager->GetPlayTick(), 0);
}

TEST_F(MidiManagerPlayTest, RecordingDrainsIntoABufferInTimeOrder) {
  buffer.AddEvent(0, TMidiMsg::Channel(kMidiNoteOn, 0, 0, 60, 90));
  // The second event sits far past the half second the test advances, so play stays on while the
  // input arrives.
  buffer.AddEvent(7680, TMidiMsg::Channel(kMidiNoteOn, 0, 0, 60, 90));
  manager->SetInPortName("In 1");
  manager->SetStartCountdown(0);
  manager->SetPortsOpen(true);
  manager->StartRecording();
  ASSERT_TRUE(manager->IsRecording());
  TMidiSeqReceiver& none = receiver;
  ASSERT_TRUE(manager->PlayBuffer(&none, buffer, 0));
  TMidiInputSink& input = *catalog.openInputs.at(0);
  input.OnShortMessage(0x403C90u);  // tick 0
  // Here 250 ms of virtual clock gives 96 ticks, as the next expected time shows.
  clock.Advance(250);
  input.OnShortMessage(0x403E90u);  // tick 96
  // A MIDI timing clock byte (0xF8) is not recorded, so four inputs yield three events.
  input.OnShortMessage(0xF8u);
  clock.Advance(250);
  input.OnShortMessage(0x003C80u);  // tick 192
  TMidiFileBuf recorded;
  EXPECT_EQ(manager->DrainRecording(recorded), 3);
  ASSERT_EQ(recorded.GetEventCount(), 3);
  EXPECT_EQ(recorded.GetEvent(1).time, 96u);
  EXPECT_EQ(recorded.GetEvent(2).time, 192u);
  EXPECT_EQ(recorded.GetEvent(2).msg.GetShortMessage(), 0x003C80u);
  manager->StopRecording();
  TRecordedEvent event;
  // Stopping leaves nothing queued after the drain.
  EXPECT_FALSE(manager->GetRecordedEvent(event));
}

// Notes played on the program's own keyboard are recorded without an input port, timed as
// the port's are; outside a recording they are refused.
TEST_F(MidiManagerPlayTest, PlayedNotesAreRecordedWithoutAnInputPort) {
  buffer.AddEvent(0, TMidiMsg::Channel(kMidiNoteOn, 0, 0, 60, 90));
  buffer.AddEvent(7680, TMidiMsg::Channel(kMidiNoteOn, 0, 0, 60, 90));
  manager->SetStartCountdown(0);
  manager->SetPortsOpen(true);
  // Refused because no recording has started.
  EXPECT_FALSE(manager->RecordPlayedNote(0x5A3C90u));
  manager->StartRecording();
  ASSERT_TRUE(manager->IsRecording());
  TMidiSeqReceiver& none = receiver;
  ASSERT_TRUE(manager->PlayBuffer(&none, buffer, 0));
  clock.Advance(250);
  // The top byte carries the port number (2 here), and the low three bytes are the short message,
  // which is stored without it.
  EXPECT_TRUE(manager->RecordPlayedNote(0x025A3C90u));  // port 2, tick 96
  EXPECT_FALSE(manager->RecordPlayedNote(0xF8u));
  clock.Advance(250);
  EXPECT_TRUE(manager->RecordPlayedNote(0x02003C80u));  // tick 192
  TMidiFileBuf recorded;
  ASSERT_EQ(manager->DrainRecording(recorded), 2);
  EXPECT_EQ(recorded.GetEvent(0).time, 96u);
  EXPECT_EQ(recorded.GetEvent(0).msg.GetPort(), 2);
  EXPECT_EQ(recorded.GetEvent(1).time, 192u);
  // The port byte is stripped, leaving only the note-off short message.
  EXPECT_EQ(recorded.GetEvent(1).msg.GetShortMessage(), 0x003C80u);
  manager->StopRecording();
  EXPECT_FALSE(manager->RecordPlayedNote(0x5A3C90u));
}

}  // namespace
}  // namespace kvt::test
