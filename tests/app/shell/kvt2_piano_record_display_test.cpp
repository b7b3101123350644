// kvt2 under a real (virtual) display with a window manager, without a MIDI input port: F4
// records at once with the piano bar as the keyboard (no question for a record device), keys
// clicked on the bar go into the take and not into the score at the caret, and F6 ends the
// recording in a staff "Import" of the window that recorded.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

class Kvt2PianoRecordDisplayTest : public test::TKvt2DisplayFixture {
protected:
  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable({kWindowManagerTool}))
      GTEST_SKIP() << "Xvfb, xdotool and openbox are needed";
    StartDisplay("piano_record_home");
    // No countdown; a recording joins the window that recorded.
    WriteSettings("[Options]\nPlayDelay=0\nRecImportAction=1\n");
    take = home / "take.wav";
  }

  bool Playing() const { return TakeRunning(take); }
  bool WaitPlaying(bool playing, int pauses) const {
    for (int i = 0; i < pauses; ++i) {
      if (Playing() == playing) return true;
      test::TVirtualDisplay::Pause();
    }
    return false;
  }
  // The window's height (the piano bar is docked at its bottom, above the status bar).
  int Height(const std::string& window) const {
    const auto geometry = screen.WindowGeometry(window);
    return geometry ? geometry->height : 0;
  }
  // Holds a key of the piano bar down for a while.
  void PlayKey(const std::string& window, int x, int y) const {
    screen.Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
    Settle(2);
    screen.Xdotool({"mousedown", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    screen.Xdotool({"mouseup", "1"});
    Settle(4);
  }

  fs::path take;
};

TEST_F(Kvt2PianoRecordDisplayTest, F4RecordsThePianoBarAndF6EndsInAnImportStaff) {
  StartWindowManager();
  const fs::path song = CopyExample("song.kvttxt");
  const std::string before = test::ReadWholeFile(song.string());

  std::vector<std::string> environment = Environment();
  environment.push_back("KVT_SYNTH_WAV=" + take.string());
  test::TProcessResult run;
  std::thread runner([&] {
    run =
        test::RunProcess({"/usr/bin/timeout", "120", KVT2_EXECUTABLE, song.string()}, environment);
  });
  const std::string window = screen.WaitForWindow("^Tarlowmede Razadove - \\[song", 200);
  bool recording = false, asked = false, stopped = false;
  std::string saved;
  if (!window.empty()) {
    for (int attempt = 0; attempt < 5 && !recording && !asked; ++attempt) {
      screen.Xdotool({"windowfocus", "--sync", window});
      screen.Xdotool({"key", "F4"});
      recording = WaitPlaying(true, 60);
      asked = !screen.WaitForWindow("^No MIDI Record Device$", 1).empty();
    }
    if (recording) {
      // Two keys in the middle of the bar, 40 pixels above the frame's bottom edge.
      const int y = Height(window) - 40;
      PlayKey(window, 300, y);
      PlayKey(window, 340, y);
      screen.Xdotool({"windowfocus", "--sync", window});
      screen.Xdotool({"key", "F6"});
      stopped = WaitPlaying(false, 200);
      Settle(10);
      screen.Xdotool({"windowfocus", "--sync", window});
      screen.Xdotool({"key", "ctrl+s"});
      for (int i = 0; i < 100; ++i) {
        saved = test::ReadWholeFile(song.string());
        if (saved != before) break;
        test::TVirtualDisplay::Pause();
      }
    }
    if (asked) {
      const std::string question = screen.WaitForWindow("^No MIDI Record Device$", 1);
      screen.Xdotool({"windowfocus", "--sync", question});
      screen.Xdotool({"key", "Escape"});
      Settle(10);
    }
    QuitFrame(window);
  }
  runner.join();
  StopWindowManager();

  ASSERT_FALSE(window.empty()) << "the score was not shown: " << run.err;
  EXPECT_FALSE(asked) << "F4 asked for a record device although the piano bar is there";
  ASSERT_TRUE(recording) << "F4 did not start the recording";
  ASSERT_TRUE(stopped) << "F6 did not end it";
  // The keys went into the take: a new staff of them, and nothing entered in the others.
  const size_t import = saved.find("|AddStaff|Name:\"Import\"");
  ASSERT_NE(import, std::string::npos) << saved;
  EXPECT_NE(saved.find("|Note|", import), std::string::npos) << saved.substr(import);
  EXPECT_EQ(CountNotes(saved.substr(0, import)), CountNotes(before));
}

}  // namespace
}  // namespace kvt
