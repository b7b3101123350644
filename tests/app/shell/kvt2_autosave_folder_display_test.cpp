// kvt2 under a real (virtual) display: the user names a new Auto Save folder in Options (the
// Folders page, Modify, the folder typed, OK, Close), edits the score and waits for the timed
// autosave, which lands in the new folder at once; the program is killed, and the next start
// recovers the score from there.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/bounded_wait.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

// The Options dialog's Folders page (the seventh tab) and its Auto Save row (the sixth).
constexpr int kFoldersTab = 6;
constexpr int kAutoSaveRow = 5;

class Kvt2AutosaveFolderDisplayTest : public test::TKvt2DisplayFixture {
protected:
  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable()) GTEST_SKIP() << "Xvfb and xdotool are needed";
    StartDisplay("autosave_folder_home");
  }

  // An autosave file ("kvt*.asv") with content in folder.
  static bool HoldsAutosave(const fs::path& folder) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("kvt", 0) == 0 && entry.path().extension() == ".asv" &&
          entry.file_size(error) > 0)
        return true;
    }
    return false;
  }
};

TEST_F(Kvt2AutosaveFolderDisplayTest, AutosavesGoToTheNewFolderAtOnceAndAKillRecoversThem) {
  const fs::path chosen = home / "my autosaves";
  fs::create_directories(chosen);
  fs::permissions(chosen, fs::perms::owner_all);
  // Autosaves every minute; Options opens on its Folders page.
  WriteSettings("[Options]\nAutoSaveMinutes=1\n[TabHistory]\n569=" + std::to_string(kFoldersTab) +
                "\n");
  const fs::path score = CopyExample("edited.kvttxt");
  const std::string log = (home / "first.log").string();
  const pid_t first =
      test::SpawnProcess({KVT2_EXECUTABLE, score.string()}, Environment(), "/dev/null", log, "");
  ASSERT_GT(first, 0);
  const std::string frame = screen.WaitForWindow("^Tarlowmede Razadove - \\[edited", 200);
  std::string options, folderName;
  bool autosavedThere = false;
  if (!frame.empty()) options = KeysUntilWindow(frame, {"alt+o", "o"}, "^Options$");
  if (!options.empty()) {
    // From the tab strip into the folder list, down to the Auto Save row, then Modify.
    std::vector<std::string> keys{"Tab", "Home"};
    for (int row = 0; row < kAutoSaveRow; ++row) keys.push_back("Down");
    keys.push_back("alt+m");
    folderName = KeysUntilWindow(options, keys, "^Folder Name$");
  }
  if (!folderName.empty()) {
    PressKeys(folderName, {"ctrl+a"});
    screen.Xdotool({"type", chosen.string()});
    screen.Xdotool({"key", "Return"});
    EXPECT_TRUE(screen.WaitForNoWindow("^Folder Name$")) << "the folder was refused";
    PressKeys(options, {"Escape"});
    EXPECT_TRUE(screen.WaitForNoWindow("^Options$")) << "Options stayed open";
    // A note at the caret: the score changed, so the next timed autosave writes it.
    PressKeys(frame, {"Return"});
    autosavedThere = test::WaitUntil([&] { return HoldsAutosave(chosen); },
                                     std::chrono::seconds(150), std::chrono::milliseconds(200));
  }
  kill(first, SIGKILL);
  int status = 0;
  waitpid(first, &status, 0);
  ASSERT_FALSE(frame.empty()) << "the score was not shown: " << test::ReadWholeFile(log);
  ASSERT_FALSE(options.empty()) << "Options did not open";
  ASSERT_FALSE(folderName.empty()) << "Modify did not open the Folder Name dialog";
  ASSERT_TRUE(autosavedThere) << "no autosave in the new folder";
  EXPECT_FALSE(HoldsAutosave(home / "state" / "kvt2")) << "an autosave went to the old folder";

  test::TProcessResult second;
  std::thread runner([&] {
    second = test::RunProcess({"/usr/bin/timeout", "60", KVT2_EXECUTABLE}, Environment());
  });
  const std::string warning = screen.WaitForWindow("^Warning$", 200);
  if (!warning.empty()) PressKeys(warning, {"Return"});
  const std::string recovered =
      screen.WaitForWindow("^Tarlowmede Razadove - \\[<Recovered File 1>", 100);
  std::string question;
  if (!recovered.empty()) {
    for (int attempt = 0; attempt < 8 && question.empty(); ++attempt) {
      PressKeys(recovered, {"alt+f", "x"});
      question = screen.WaitForWindow("^Save Confirmation$", 40);
    }
    if (!question.empty()) PressKeys(question, {"n"});
  }
  runner.join();
  ASSERT_FALSE(warning.empty()) << "no recovery warning: " << second.err;
  EXPECT_FALSE(recovered.empty()) << "no recovered window";
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_FALSE(HoldsAutosave(chosen)) << "declining to save discards the recovered file";
}

}  // namespace
}  // namespace kvt
