// kvt2 under a real (virtual) display with a window manager, importing a large MIDI file: the
// "Working" dialog paints its text and bar while the conversion runs, Escape in it asks "Are
// you sure?", and Yes ends the import with no score window. With KVT_TEST_SCREENS set, the
// screen is kept there as working.xwd and confirm.xwd for a person to look at.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/midi/many_notes_midi.h"
#include "tests/utils/bounded_wait.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

class Kvt2LongTaskDisplayTest : public test::TKvt2DisplayFixture {
protected:
  Kvt2LongTaskDisplayTest() : TKvt2DisplayFixture(FramebufferFolder("long_task_framebuffer")) {}

  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable({kWindowManagerTool}))
      GTEST_SKIP() << "Xvfb, xdotool and openbox are needed";
    StartDisplay("long_task_home");
  }
};

TEST_F(Kvt2LongTaskDisplayTest, WorkingDialogPaintsAndItsCancelEndsTheImport) {
  StartWindowManager(150);
  // Opened from the command line without the wizard, the file goes straight to the conversion.
  WriteSettings("[Options]\nUseImportWizOnOpen=0\n");
  const fs::path midi = home / "large.mid";
  // Large enough that an idle machine still converts it for several seconds after the dialog
  // shows: Escape must reach it while the conversion runs.
  std::ofstream(midi, std::ios::binary) << test::ManyNotesMidi(64, 12000);

  test::TProcessResult run;
  std::thread runner([&] {
    run = test::RunProcess({"/usr/bin/timeout", "120", KVT2_EXECUTABLE, midi.string()},
                           Environment());
  });
  const std::string working = screen.WaitForWindow("^Working$", 600);
  std::string confirm;
  bool imported = false, ended = false;
  if (!working.empty()) {
    // The conversion runs on; the dialog has painted once the screen shows it.
    Settle();
    KeepScreen("working.xwd");
    // The window manager may hand the focus to the blocked main window as it maps, where the
    // key goes nowhere; a user then presses Escape again, as long as the dialog still shows.
    for (int tries = 0; tries < 5 && confirm.empty(); ++tries) {
      if (screen.WaitForWindow("^Working$", 1).empty()) break;
      PressKeys(working, {"Escape"});
      confirm = screen.WaitForWindow("^Cancel Confirmation$", 50);
    }
    if (!confirm.empty()) {
      KeepScreen("confirm.xwd");
      // Yes is the default button.
      PressKeys(confirm, {"Return"});
    }
    ended = screen.WaitForNoWindow("^Working$", std::chrono::seconds(60));
    Settle();
    imported = !screen.WaitForWindow("^Tarlowmede Razadove - \\[", 1).empty();
    const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove", 100);
    if (!frame.empty()) QuitFrame(frame);
  }
  runner.join();
  StopWindowManager();
  ASSERT_FALSE(working.empty()) << "no \"Working\" dialog: " << run.err;
  ASSERT_FALSE(confirm.empty()) << "Escape in \"Working\" asked nothing while converting";
  EXPECT_TRUE(ended) << "the dialog stayed after the cancel";
  EXPECT_FALSE(imported) << "the cancelled import opened a score window";
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace kvt
