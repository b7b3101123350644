// The program's playback, heard through the WAV file the built-in synthesizer renders into in
// the tests (KVT_SYNTH_WAV) or through the devices of a test: a play runs to its end and halts
// by itself, Stop ends it early, the play commands are checked and enabled as the window's
// table says, play starts where the options put it, recordings come back as scores, entered
// and live notes sound, the ports follow the options, and the status bar and the piano follow
// the play.

#include "app/shell/shell_playback.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/editor/midi_keyboard_input.h"
#include "app/editor/score_document.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/score_window.h"
#include "app/editor/score_window_host.h"
#include "app/shell/frame_playback.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/piano_bar.h"
#include "app/shell/piano_link.h"
#include "app/shell/piano_shell_link.h"
#include "app/shell/status_bar.h"
#include "app/shell/status_gadgets.h"
#include "app/shell/tarlowmede_app.h"
#include "midi/devices/midi_manager.h"
#include "midi/devices/midi_ports.h"
#include "midi/import/import_data.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/app/shell/discard_score_windows.h"
#include "tests/app/shell/shell_test_env.h"
#include "tests/tools/recording_message_box.h"
#include "tests/utils/wav_take.h"
#include "tools/command_enabler.h"
#include "tools/command_table.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

// The example plays 28 beats at 96 a minute: 17.5 s. Its last four beats take 2.5 s.
constexpr int32_t kLastBarTick = 24 * 192;
constexpr int64_t kLastBarMs = 2500;

class TStateCounter final : public TPlaybackObserver {
public:
  void OnPlayStateChanged() override { ++changes; }
  int changes = 0;
};

class ShellPlaybackTest : public ::testing::Test {
protected:
  void SetUp() override {
    frame = &app.InitMainWindow();
    folder = fs::path(test::ShellTestFolder()) / "playback" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(folder);
    const fs::path path = folder / "song.kvttxt";
    fs::copy_file(fs::path(KVT_EXAMPLES_DIR) / "example.kvttxt", path,
                  fs::copy_options::overwrite_existing);
    app.Options().Set(kOptPlayDelay, 0);
    OpenFileByPath(*frame, path.string(), kOpenDialog);
    window = frame->FindScoreWindow(path.string());
    ASSERT_NE(window, nullptr);
    frame->Client().setActiveSubWindow(window);
    fs::remove(wavPath);
  }
  void TearDown() override {
    playback.HaltPlay();
    test::DiscardScoreWindows(*frame);
    app.Options() = TAppOptions();
  }

  // Runs the event loop until the condition holds or the seconds have passed.
  bool WaitFor(const std::function<bool()>& condition, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }

  bool StartAt(int32_t tick) {
    bool inputFailed = false;
    return playback.OpenPlayDevices(false, inputFailed) &&
           playback.CompilePlay(window->Document().Score(), tick, -1) &&
           playback.StartPlay(window->Document(), tick, false);
  }

  TCommandEnabler Look(int id) {
    TCommandEnabler enabler(id);
    app.Commands().Enable(enabler);
    return enabler;
  }

  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TShellPlayback& playback = app.Playback();
  TTarlowmedeFrame* frame = nullptr;
  TScoreWindow* window = nullptr;
  fs::path folder;
  const std::string wavPath = std::getenv("KVT_SYNTH_WAV");
  test::TRecordingMessageBoxService boxes;
};

TEST_F(ShellPlaybackTest, PlaysToTheEndAndHaltsWithTheSoundInTheWav) {
  ASSERT_TRUE(StartAt(kLastBarTick));
  EXPECT_EQ(playback.State(), TPlayState::kPlaying);
  EXPECT_EQ(playback.PlayingDocument(), &window->Document());
  EXPECT_EQ(frame->Timer1Interval(), kPlayTimerMs);
  EXPECT_EQ(playback.PlayLengthMs(), 17500);
  EXPECT_GE(playback.PlayTimeMs(), 17500 - kLastBarMs);

  ASSERT_TRUE(WaitFor([&] { return playback.PlayingDocument() == nullptr; }, 60));
  EXPECT_EQ(playback.State(), TPlayState::kStopped);
  EXPECT_EQ(playback.PlayTimeMs(), 0);
  EXPECT_EQ(frame->Timer1Interval(), kIdleTimerMs);
  const test::TWavTake wav = test::ReadWavTake(wavPath);
  ASSERT_TRUE(wav.valid) << wavPath;
  // The take is the play: the last bar, and not much more (the halt comes at the next turn of
  // the event loop).
  EXPECT_GE(wav.DurationMs(), kLastBarMs - 100);
  EXPECT_LE(wav.DurationMs(), kLastBarMs + 1500);
  EXPECT_GT(wav.peak, 300);
}

TEST_F(ShellPlaybackTest, StopEndsPlayEarly) {
  ASSERT_TRUE(app.Commands().Execute(kCmdPlay));
  ASSERT_EQ(playback.State(), TPlayState::kPlaying);
  ASSERT_TRUE(WaitFor([&] { return playback.PlayTimeMs() > 1000; }, 30));
  ASSERT_TRUE(app.Commands().Execute(kCmdStop));
  EXPECT_EQ(playback.State(), TPlayState::kStopped);
  const test::TWavTake wav = test::ReadWavTake(wavPath);
  ASSERT_TRUE(wav.valid);
  EXPECT_GE(wav.DurationMs(), 900);
  EXPECT_LT(wav.DurationMs(), 10000);
  EXPECT_GT(wav.peak, 300);
}

// A sequencer that stopped without its end message is noticed at the play timer's next step.
TEST_F(ShellPlaybackTest, SequencerStoppedBehindItsBackHalts) {
  ASSERT_TRUE(StartAt(0));
  playback.Manager().Stop();
  playback.OnPlayTimer();
  EXPECT_EQ(playback.State(), TPlayState::kStopped);
  EXPECT_EQ(playback.PlayingDocument(), nullptr);
  EXPECT_EQ(frame->Timer1Interval(), kIdleTimerMs);
}

TEST_F(ShellPlaybackTest, CommandsFollowThePlayState) {
  struct TLook {
    int id;
    bool enabled;
    int check;
  };
  const auto expect = [&](const char* when, const std::vector<TLook>& looks) {
    for (const TLook& look : looks) {
      const TCommandEnabler enabler = Look(look.id);
      EXPECT_EQ(enabler.enabled.value_or(false), look.enabled) << when << " " << look.id;
      EXPECT_EQ(enabler.check.value_or(kUnchecked), look.check) << when << " " << look.id;
    }
  };
  TStateCounter counter;
  playback.AddObserver(&counter);
  expect("stopped", {{kCmdPlay, true, kUnchecked},
                     {kCmdRecord, true, kUnchecked},
                     {kCmdStaffPlay, true, kUnchecked},
                     {kCmdPause, false, kUnchecked},
                     {kCmdHaltPlay, false, kUnchecked}});
  ASSERT_TRUE(app.Commands().Execute(kCmdPlay));
  expect("playing", {{kCmdPlay, true, kChecked},
                     {kCmdRecord, false, kUnchecked},
                     {kCmdStaffPlay, false, kUnchecked},
                     {kCmdPause, true, kUnchecked},
                     {kCmdHaltPlay, true, kUnchecked}});
  EXPECT_EQ(window->TabImageIndex(), 1);
  EXPECT_EQ(counter.changes, 1);
  ASSERT_TRUE(app.Commands().Execute(kCmdPause));
  EXPECT_EQ(playback.State(), TPlayState::kPaused);
  EXPECT_EQ(counter.changes, 2);
  EXPECT_EQ(window->TabImageIndex(), 0);
  expect("paused", {{kCmdPause, true, kChecked}});
  // Play while paused resumes.
  ASSERT_TRUE(app.Commands().Execute(kCmdPlay));
  EXPECT_EQ(playback.State(), TPlayState::kPlaying);
  // Play while playing stops.
  ASSERT_TRUE(app.Commands().Execute(kCmdPlay));
  EXPECT_EQ(playback.State(), TPlayState::kStopped);
  ASSERT_TRUE(app.Commands().Execute(kCmdPlay));
  ASSERT_TRUE(app.Commands().Execute(kCmdHaltPlay));
  EXPECT_EQ(playback.State(), TPlayState::kStopped);
  EXPECT_EQ(window->TabImageIndex(), 3);
  // Start, pause, resume, stop, start, halt.
  EXPECT_EQ(counter.changes, 6);
  playback.RemoveObserver(&counter);
}

// With "ChasePlayingNotes" the playing window scrolls along with the played items; without, it
// stays where it is.
TEST_F(ShellPlaybackTest, PlayingWindowChasesThePlayedItems) {
  TScoreEdit& view = *window->View();
  window->resize(300, 300);
  for (const int chase : {1, 0}) {
    SCOPED_TRACE(chase);
    app.Options().Set(kOptChasePlayingNotes, chase);
    view.ScrollToSlot(0);
    ASSERT_TRUE(StartAt(0));
    ASSERT_TRUE(playback.SeekToMs(15000));
    playback.OnPlayTimer();
    EXPECT_GE(playback.PlayedItem(window->Document().Score(), view.ActiveScoreStaff()), 0);
    if (chase == 1)
      EXPECT_GT(view.HScrollSlot(), 0);
    else
      EXPECT_EQ(view.HScrollSlot(), 0);
    playback.HaltPlay();
  }
}

// Play starts at the caret's bar, a bar earlier for each lead-in bar more, at the caret item
// itself for none, and at the start when the options do not play from the caret.
TEST_F(ShellPlaybackTest, PlayStartsWhereTheOptionsPutTheCaret) {
  TScoreEdit& view = *window->View();
  view.SetCaretIndex(view.ActiveStaff()->GetLastIndex(), false);
  const auto startMs = [&](int fromCaret, int leadIn) {
    app.Options().Set(kOptPlayFromCaret, fromCaret);
    app.Options().Set(kOptPlayLeadInMeasures, leadIn);
    EXPECT_TRUE(app.Commands().Execute(kCmdPlay));
    const int64_t ms = playback.PlayTimeMs();
    playback.HaltPlay();
    return ms;
  };
  const int64_t caretBar = startMs(1, 1);
  EXPECT_EQ(startMs(0, 1), 0);
  EXPECT_GT(caretBar, 5000);
  // A bar of four beats at 96 a minute lasts 2.5 s. The play clock runs on between the start
  // and its reading, by more than a few milliseconds on a loaded machine; a tenth of a bar
  // still tells each bar from the next.
  EXPECT_NEAR(startMs(1, 2), caretBar - 2500, 250);
  EXPECT_NEAR(startMs(1, 3), caretBar - 5000, 250);
  EXPECT_GT(startMs(1, 0), caretBar);
}

TEST_F(ShellPlaybackTest, SeekMovesThePlayTime) {
  ASSERT_TRUE(StartAt(0));
  ASSERT_TRUE(playback.SeekToMs(15000));
  EXPECT_EQ(playback.State(), TPlayState::kPlaying);
  ASSERT_TRUE(WaitFor([&] { return playback.PlayTimeMs() >= 15000; }, 10));
  EXPECT_LT(playback.PlayTimeMs(), 17500);
  playback.HaltPlay();
  EXPECT_FALSE(playback.SeekToMs(1000));
  // Back before where play started, paused: the time is the one sought, and play stays paused.
  ASSERT_TRUE(StartAt(kLastBarTick));
  playback.TogglePause();
  ASSERT_TRUE(playback.SeekToMs(1000));
  EXPECT_EQ(playback.State(), TPlayState::kPaused);
  EXPECT_GE(playback.PlayTimeMs(), 900);
  EXPECT_LE(playback.PlayTimeMs(), 1000);
}

// The status bar counts the play between idle steps, and a click on the play time seeks.
TEST_F(ShellPlaybackTest, StatusBarCountsThePlayAndAClickOnItSeeks) {
  TMusicStatusBar& bar = frame->StatusBar();
  ASSERT_TRUE(StartAt(0));
  ASSERT_TRUE(WaitFor([&] { return bar.PlayProgress() > 0; }, 30));
  const QString first = bar.PlayTimeText();
  EXPECT_TRUE(first.contains(QStringLiteral(" / "))) << first.toStdString();
  ASSERT_TRUE(WaitFor([&] { return bar.PlayTimeText() != first; }, 10));
  EXPECT_LT(playback.PlayTimeMs(), 10000);

  TStatusTextGadget& time = bar.Gadget(kPlayTimeGadgetId);
  time.resize(200, 20);
  QTest::mouseClick(&time, Qt::LeftButton, {}, QPoint(150, 10));
  EXPECT_EQ(playback.State(), TPlayState::kPlaying);
  EXPECT_GE(playback.PlayTimeMs(), 12000);
  EXPECT_GE(bar.PlayProgress(), 65);

  ASSERT_TRUE(app.Commands().Execute(kCmdStop));
  EXPECT_EQ(bar.PlayTimeText(), "");
  EXPECT_EQ(bar.PlayProgress(), 0);
}

// The piano lights the keys the active staff's channel sounds while the score plays.
TEST_F(ShellPlaybackTest, PianoLightsWhatPlaysAndGoesDarkAtStop) {
  TPianoBar* bar = app.PianoBar();
  ASSERT_NE(bar, nullptr);
  window->View()->UpdateStatus();
  app.IdleAction();
  const TMusicStaff* staff = window->View()->ActiveStaff();
  ASSERT_NE(staff, nullptr);
  ASSERT_EQ(bar->Template().GetChannel(), staff->GetChannel());
  ASSERT_TRUE(StartAt(0));
  ASSERT_TRUE(WaitFor([&] { return bar->PlayedKeys().Any(); }, 30));
  EXPECT_EQ(bar->PlayedKeys(), app.PianoLink().SoundingKeys(staff->GetDevice(), staff->GetChannel()));
  EXPECT_FALSE(bar->HeldKeys().Any());
  ASSERT_TRUE(app.Commands().Execute(kCmdStop));
  EXPECT_FALSE(bar->PlayedKeys().Any());
}

// An input device that opens: MIDI input can be made active.
class TPianoTestOpenInput final : public TMidiInputDevice {
public:
  bool HasInputDevice() const override { return true; }
  bool IsPortShared() const override { return false; }
  bool Open(TMidiInputReceiver&) override { return true; }
  void Close() override {}
};

// While MIDI input is active the piano's lit keys are the input's: playback lights none.
TEST_F(ShellPlaybackTest, PianoLeavesItsKeysToActiveMidiInput) {
  TPianoBar* bar = app.PianoBar();
  ASSERT_NE(bar, nullptr);
  window->View()->UpdateStatus();
  app.IdleAction();
  const TMusicStaff* staff = window->View()->ActiveStaff();
  ASSERT_NE(staff, nullptr);
  TMidiKeyboardInput& input = frame->Host().EditHost().MidiKeyboard();
  auto& programDevice = const_cast<TMidiInputDevice&>(input.Device());
  TPianoTestOpenInput open;
  input.SetDevice(open);
  // The program's device comes back however the test ends.
  struct TRestore {
    TMidiKeyboardInput& input;
    TMidiInputDevice& device;
    ~TRestore() { input.SetDevice(device); }
  } restore{input, programDevice};
  ASSERT_TRUE(input.Activate());
  ASSERT_TRUE(StartAt(0));
  ASSERT_TRUE(WaitFor(
      [&] { return app.PianoLink().SoundingKeys(staff->GetDevice(), staff->GetChannel()).Any(); },
      30));
  EXPECT_FALSE(bar->PlayedKeys().Any());
}

// Devices of a test: one silent output and one keyboard whose messages the test plays in.
class TKeyboardCatalog final : public TMidiDeviceCatalog {
public:
  // Keeps what is sent, in the catalog, so it outlives the port.
  class TSilentOut final : public TMidiOutPort {
  public:
    explicit TSilentOut(TKeyboardCatalog& to) : to(to) {}
    TMidiSendResult Send(uint32_t msg, int64_t) override {
      std::lock_guard<std::mutex> lock(to.mutex);
      to.sent.push_back(msg & 0xFFFFFF);
      return TMidiSendResult::kDone;
    }

  private:
    TKeyboardCatalog& to;
  };
  class TKeysIn final : public TMidiInPort {};

  std::vector<std::string> GetOutputNames() override { return {"Silent Out"}; }
  std::vector<std::string> GetInputNames() override { return {"Test Keys"}; }
  std::unique_ptr<TMidiOutPort> OpenOutput(int) override {
    return std::make_unique<TSilentOut>(*this);
  }
  std::unique_ptr<TMidiInPort> OpenInput(int, TMidiInputSink& to) override {
    sink = &to;
    return std::make_unique<TKeysIn>();
  }
  std::vector<uint32_t> Sent() {
    std::lock_guard<std::mutex> lock(mutex);
    return sent;
  }
  bool HasSent(uint32_t msg) {
    const std::vector<uint32_t> all = Sent();
    return std::find(all.begin(), all.end(), msg) != all.end();
  }

  TMidiInputSink* sink = nullptr;
  std::mutex mutex;
  std::vector<uint32_t> sent;
};

// The frame as the playback sees it: message boxes answered as scripted, and recorded.
class TScriptedPlaybackFrame final : public TPlaybackFrame {
public:
  void StartPlayTimer() override {}
  void RestoreIdleTimer() override {}
  void ShowStatus(const std::string& text) override { statuses.push_back(text); }
  int MessageBox(uint32_t, const std::string& caption, const std::string&) override {
    captions.push_back(caption);
    return answer;
  }
  void ShowOptions(TOptionsPage page) override { optionPages.push_back(page); }
  void FollowPlay(TScoreDocument&, bool) override {}
  void RecordingEnded(TScoreDocument&) override {}
  int answer = IDYES;
  std::vector<std::string> captions, statuses;
  std::vector<TOptionsPage> optionPages;
};

// An entered note sounds on its staff's channel with the instrument in force, and ends by
// itself; with "MidiPortUsage" 1 the ports close again once it has.
TEST_F(ShellPlaybackTest, EnteredNoteSoundsWithItsPatchAndEnds) {
  app.Options().Set(kOptMidiPortUsage, 1);
  auto devices = std::make_unique<TKeyboardCatalog>();
  TKeyboardCatalog& out = *devices;
  TShellPlayback sounder(app.Settings(), app.ErrorLog(), app.Options(), std::move(devices));
  TInstrumentDef flute;
  flute.SetPatch(73);
  sounder.SetEnteredNotePatch(0, 2, flute);
  sounder.PlayEnteredNote(0, 2, 60, 100, 200);
  EXPECT_TRUE(out.HasSent(0x49C2));    // program change 73, channel 3
  EXPECT_TRUE(out.HasSent(0x643C92));  // the note on
  EXPECT_TRUE(sounder.Manager().ArePortsOpen());
  ASSERT_TRUE(WaitFor([&] { return out.HasSent(0x3C82); }, 10));  // its note off
  EXPECT_FALSE(sounder.Manager().ArePortsOpen());
  // Outside the ranges nothing is sent.
  const size_t count = out.Sent().size();
  sounder.PlayEnteredNote(16, 2, 60, 100, 200);
  sounder.PlayEnteredNote(0, 2, 128, 100, 200);
  sounder.NoteOff(0, 2, 60);  // never turned on by the caller
  EXPECT_EQ(out.Sent().size(), count);
  // A key held on the piano keeps its note-off to itself.
  sounder.NoteOn(0, 2, 64, 90);
  sounder.NoteOff(0, 2, 65);
  EXPECT_FALSE(out.HasSent(0x4182));
  sounder.NoteOff(0, 2, 64);
  EXPECT_TRUE(out.HasSent(0x4082));
  EXPECT_FALSE(sounder.Manager().ArePortsOpen());
}

// With "MidiPortUsage" 0 the ports are open only while the program is active, and going
// inactive halts play; the other usages leave the ports alone.
TEST_F(ShellPlaybackTest, PortsFollowTheProgramsActivationWhenTheOptionsSaySo) {
  const struct {
    int usage;
    bool openWhenActive, playsOnWhenInactive;
  } cases[] = {{0, true, false}, {1, false, true}, {2, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.usage);
    app.Options().Set(kOptMidiPortUsage, c.usage);
    TShellPlayback ports(app.Settings(), app.ErrorLog(), app.Options(),
                         std::make_unique<TKeyboardCatalog>());
    ports.ApplicationActiveChanged(true);
    EXPECT_EQ(ports.Manager().ArePortsOpen(), c.openWhenActive);
    bool inputFailed = false;
    ASSERT_TRUE(ports.OpenPlayDevices(false, inputFailed));
    ASSERT_TRUE(ports.CompilePlay(window->Document().Score(), 0, -1));
    ASSERT_TRUE(ports.StartPlay(window->Document(), 0, false));
    ports.ApplicationActiveChanged(false);
    EXPECT_EQ(ports.State() == TPlayState::kPlaying, c.playsOnWhenInactive);
    EXPECT_EQ(ports.Manager().ArePortsOpen(), c.playsOnWhenInactive);
    ports.HaltPlay();
  }
}

// Staff play sounds the one staff, muted or not, and leaves every staff's mute as it was.
TEST_F(ShellPlaybackTest, StaffPlaySoundsTheStaffAlone) {
  auto devices = std::make_unique<TKeyboardCatalog>();
  TKeyboardCatalog& out = *devices;
  TShellPlayback solo(app.Settings(), app.ErrorLog(), app.Options(), std::move(devices));
  TMusicScore& score = window->Document().Score();
  score.GetStaff(2)->SetMuted(true);
  bool inputFailed = false;
  ASSERT_TRUE(solo.OpenPlayDevices(false, inputFailed));
  ASSERT_TRUE(solo.CompilePlay(score, kLastBarTick, 2));
  EXPECT_FALSE(score.GetStaff(0)->IsMuted());
  EXPECT_FALSE(score.GetStaff(1)->IsMuted());
  EXPECT_TRUE(score.GetStaff(2)->IsMuted());
  ASSERT_TRUE(solo.StartPlay(window->Document(), kLastBarTick, false));
  ASSERT_TRUE(WaitFor([&] { return solo.PlayingDocument() == nullptr; }, 60));
  std::vector<int> channels(16);
  for (const uint32_t msg : out.Sent())
    if ((msg & 0xF0) == 0x90 && (msg >> 16) > 0) ++channels[msg & 15];
  EXPECT_GT(channels[2], 0);
  EXPECT_EQ(channels[0] + channels[1], 0);
  score.GetStaff(2)->SetMuted(false);
}

// Three quick presses of Stop while nothing plays offer the MIDI reset; the third counts as the
// first of the next three, and a slow press starts anew.
TEST_F(ShellPlaybackTest, ThirdQuickStopOffersTheMidiReset) {
  auto devices = std::make_unique<TKeyboardCatalog>();
  TKeyboardCatalog& out = *devices;
  TShellPlayback stopper(app.Settings(), app.ErrorLog(), app.Options(), std::move(devices));
  TScriptedPlaybackFrame side;
  stopper.SetFrame(&side);
  const struct {
    int64_t at;
    size_t asked;
  } presses[] = {{10000, 0}, {10500, 0}, {11000, 1}, {11400, 1}, {11800, 2},
                 {12200, 2}, {20000, 2}, {21000, 2}, {23000, 2}};
  for (const auto& press : presses) {
    stopper.CmStop(press.at);
    EXPECT_EQ(side.captions.size(), press.asked) << press.at;
  }
  EXPECT_EQ(side.captions.front(), "MIDI Reset");
  // Yes: the full reset, which ends with the pitch bend centred on every channel.
  EXPECT_TRUE(out.HasSent(0x4000E0));
  EXPECT_TRUE(out.HasSent(0x4000EF));
  side.answer = IDCANCEL;
  const size_t count = out.Sent().size();
  for (const int64_t at : {30000, 30100, 30200}) stopper.CmStop(at);
  EXPECT_EQ(side.captions.size(), 3u);
  EXPECT_EQ(out.Sent().size(), count);
  stopper.SetFrame(nullptr);
}

// A recording made while the score plays comes back as a new window "Recording01", or, with
// "RecImportAction" 1, as staves of the window that played.
TEST_F(ShellPlaybackTest, RecordingOpensAsAScoreOrJoinsThePlayingWindow) {
  app.Settings().WriteProfileString("MIDI In Ports", "0", "Test Keys");
  for (const int action : {0, 1}) {
    SCOPED_TRACE(action);
    app.Options().Set(kOptRecImportAction, action);
    auto devices = std::make_unique<TKeyboardCatalog>();
    TKeyboardCatalog& keyboard = *devices;
    TShellPlayback recorder(app.Settings(), app.ErrorLog(), app.Options(), std::move(devices));
    TFramePlayback side(*frame, recorder);
    ASSERT_TRUE(recorder.HasRecordSource());
    bool inputFailed = true;
    ASSERT_TRUE(recorder.OpenPlayDevices(true, inputFailed));
    ASSERT_FALSE(inputFailed);
    ASSERT_NE(keyboard.sink, nullptr);
    TScoreDocument& document = window->Document();
    const int staves = document.Score().GetStaffCount();
    const size_t windows = frame->ScoreWindows().size();
    ASSERT_TRUE(recorder.CompilePlay(document.Score(), 0, -1));
    ASSERT_TRUE(recorder.StartPlay(document, 0, true));
    EXPECT_EQ(recorder.State(), TPlayState::kRecording);
    ASSERT_TRUE(WaitFor([&] { return recorder.PlayTimeMs() > 200; }, 20));
    keyboard.sink->OnShortMessage(0x503C90);  // middle C, velocity 80
    ASSERT_TRUE(WaitFor([&] { return recorder.PlayTimeMs() > 900; }, 20));
    keyboard.sink->OnShortMessage(0x003C80);
    recorder.OnPlayTimer();
    recorder.HaltPlay();
    EXPECT_EQ(recorder.State(), TPlayState::kStopped);
    ASSERT_NE(recorder.RecordingData(), nullptr);
    EXPECT_EQ(recorder.RecordingData()->GetTrack(0)->GetEvents().GetEventCount(), 2);
    if (action == 0) {
      ASSERT_EQ(frame->ScoreWindows().size(), windows + 1);
      auto* opened = dynamic_cast<TScoreWindow*>(frame->ScoreWindows().back());
      ASSERT_NE(opened, nullptr);
      EXPECT_EQ(opened->windowTitle().toStdString(), "<Recording01> *");
      EXPECT_TRUE(opened->Document().IsModified());
      EXPECT_TRUE(opened->Document().Score().GetStaff(0)->HasMusicNotes());
      EXPECT_EQ(document.Score().GetStaffCount(), staves);
    } else {
      EXPECT_EQ(frame->ScoreWindows().size(), windows);
      ASSERT_EQ(document.Score().GetStaffCount(), staves + 1);
      const TMusicStaff* added = document.Score().GetStaff(staves);
      EXPECT_EQ(std::u16string(added->GetGroup()), u"Record");
      EXPECT_TRUE(added->HasMusicNotes());
      EXPECT_TRUE(document.IsModified());
    }
  }
  app.Settings().WriteProfileString("MIDI In Ports", "0", nullptr);
}

// Without a MIDI input port the piano bar is the recording's keyboard: Record asks for no
// device, the keys played go into the take and not into the score at the caret, and stopping
// joins the take to the window that recorded, as a MIDI keyboard's take does.
TEST_F(ShellPlaybackTest, RecordingTakesThePianoBarsKeys) {
  app.Settings().WriteProfileString("MIDI In Ports", "0", nullptr);
  app.Options().Set(kOptRecImportAction, 1);
  TShellPlayback recorder(app.Settings(), app.ErrorLog(), app.Options(),
                          std::make_unique<TKeyboardCatalog>());
  TFramePlayback side(*frame, recorder);
  TShellPianoLink link(app, recorder, recorder, recorder, recorder);
  TPianoBar bar(link);
  bar.SetCaretKey(20);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  ASSERT_FALSE(recorder.HasRecordSource());
  app.MakePianoBar(frame);
  EXPECT_TRUE(frame->Host().HasRecordSource());

  TScoreDocument& document = window->Document();
  const int staves = document.Score().GetStaffCount();
  const int itemsBefore = document.Score().GetStaff(0)->GetItemCount();
  bool inputFailed = true;
  ASSERT_TRUE(recorder.OpenPlayDevices(true, inputFailed));
  EXPECT_FALSE(inputFailed);
  ASSERT_TRUE(recorder.CompilePlay(document.Score(), 0, -1));
  ASSERT_TRUE(recorder.StartPlay(document, 0, true));
  ASSERT_TRUE(WaitFor([&] { return recorder.PlayTimeMs() > 200; }, 20));
  const QPoint key = bar.Layout().WhiteLower(20).center();
  QTest::mousePress(&bar, Qt::LeftButton, {}, key);
  ASSERT_TRUE(WaitFor([&] { return recorder.PlayTimeMs() > 900; }, 20));
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, key);
  recorder.OnPlayTimer();
  EXPECT_EQ(document.Score().GetStaff(0)->GetItemCount(), itemsBefore);
  recorder.HaltPlay();

  ASSERT_NE(recorder.RecordingData(), nullptr);
  EXPECT_EQ(recorder.RecordingData()->GetTrack(0)->GetEvents().GetEventCount(), 2);
  ASSERT_EQ(document.Score().GetStaffCount(), staves + 1);
  EXPECT_EQ(std::u16string(document.Score().GetStaff(staves)->GetGroup()), u"Record");
  EXPECT_TRUE(document.Score().GetStaff(staves)->HasMusicNotes());
}

}  // namespace
}  // namespace kvt
