// What the user gets from opening a file in the program: the progress texts while it loads,
// the notice after an experimental file, the Open dialog's read-only box, and a damaged file
// that Save never replaces without asking.

#include <gtest/gtest.h>

#include <QTest>

#include <QApplication>

#include <QCheckBox>
#include <QMetaObject>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/dialogs/base/file_dialogs.h"
#include "app/editor/score_document.h"
#include "app/editor/score_window.h"
#include "app/editor/score_window_names.h"
#include "app/shell/app_options.h"
#include "app/shell/error_log.h"
#include "app/shell/file_services.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/status_bar.h"
#include "app/shell/tarlowmede_app.h"
#include "notation/files/binary/binary_score_file.h"
#include "notation/files/binary/score_file_header.h"
#include "notation/files/text/score_text_file.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/app/shell/discard_score_windows.h"
#include "tests/app/shell/scripted_file_dialogs.h"
#include "tests/app/shell/shell_test_env.h"
#include "tests/tools/recording_message_box.h"
#include "tests/tools/when_modal.h"
#include "tools/command_table.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes, with no newline translation. A file that cannot be opened
// gives an empty string, because the stream reads nothing.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes the bytes exactly as given. The temporary stream closes at the end of the statement, so
// the file is complete before the caller reads it back.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Each test gets the running program's main frame and a folder of its own. It also gets the
// example score, the status-bar texts recorded while it runs, scripted file dialogs, and a message
// box service that records every box.
class OpenFileWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    frame = &app.InitMainWindow();
    // The test's own name ends the path, so files written by one test never meet another test's
    // files.
    folder = fs::path(test::ShellTestFolder()) / "opening" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(folder);
    sample = LoadTextScoreFile(KVT_EXAMPLES_DIR "/example.kvttxt", TServices()).score;
    ASSERT_NE(sample, nullptr);
    // Every status-bar message is kept trimmed. A test can then ask whether a text was shown at
    // any moment during a load, not only what stays at the end.
    QObject::connect(&frame->StatusBar(), &QStatusBar::messageChanged, frame,
                     [this](const QString& text) { statuses.push_back(text.trimmed()); });
  }
  void TearDown() override {
    // The lambda holds this fixture. Cutting the connection here keeps a later message from
    // reaching a fixture that no longer exists.
    QObject::disconnect(&frame->StatusBar(), &QStatusBar::messageChanged, frame, nullptr);
    // Windows are discarded and the options reset to their defaults, so the next test starts with
    // no score open and no option left changed.
    test::DiscardScoreWindows(*frame);
    app.Options() = TAppOptions();
  }

  std::string PathOf(const char* name) const { return (folder / name).string(); }
  // The sample as a compressed score file cut after two thirds: it loads in part, damaged.
  std::string DamagedFile(const char* name) {
    // The cut keeps two thirds of the compressed bytes, rounded down. For example, 900 bytes keep
    // 600.
    const std::string path = PathOf(name);
    EXPECT_TRUE(WriteScoreToFile(path.c_str(), true, *sample));
    std::string bytes = ReadBytes(path);
    bytes.resize(bytes.size() * 2 / 3);
    WriteBytes(path, bytes);
    TScoreFileHeader header;
    // The fixture is loaded once directly. This confirms the cut lands where part of the score
    // still reads and the status is kCorrupt, without which the tests using it would prove
    // nothing.
    const TScoreLoadResult check = ReadScoreFromFile(path.c_str(), header, TServices());
    EXPECT_EQ(check.status, TLoadStatus::kCorrupt) << "the fixture must load damaged";
    EXPECT_NE(check.score, nullptr) << "the fixture must load in part";
    return path;
  }
  // Compares against every message recorded since `statuses` was last cleared, as std::string, so
  // a text replaced at once still counts.
  bool StatusShown(const std::string& text) const {
    for (const QString& shown : statuses)
      if (shown.toStdString() == text) return true;
    return false;
  }

  // Members are set up in declaration order. `dialogs` reads from `scripted`, so `scripted` must
  // stay declared above it.
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame* frame = nullptr;
  test::TScriptedFileDialogsScope scripted{app};
  test::TScriptedFileDialogs* dialogs = &scripted.Dialogs();
  fs::path folder;
  std::unique_ptr<TMusicScore> sample;
  std::vector<QString> statuses;
  test::TRecordingMessageBoxService boxes;
};

// With backups off nothing else keeps the file: Save must not quietly cut it to what was read.
TEST_F(OpenFileWindowTest, SaveAsksBeforeReplacingAFileThatLoadedDamaged) {
  // Backups are turned off, so the file on disk is the only copy of the part that could not be
  // read.
  app.Options().Set(kOptSaveBackups, 0);
  const std::string path = DamagedFile("damaged.kvt");
  const std::string before = ReadBytes(path);
  // Opening shows exactly one box, the load error. The window still opens with the part that was
  // read, under the file's own name.
  OpenFileByPath(*frame, path, kOpenDialog);
  TScoreWindow* window = frame->FindScoreWindow(path);
  ASSERT_NE(window, nullptr) << "the part that was read opens";
  EXPECT_TRUE(window->Document().IsSourceDamaged());
  EXPECT_FALSE(window->Document().IsUntitled());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_TRUE(boxes.boxes[0].text.endsWith("An error was detected while loading the file."));

  // Cancel to the Save question must leave every byte of the damaged file as it was.
  boxes.Answer(IDCANCEL);
  EXPECT_TRUE(window->Execute(kCmdSave));
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[1].caption, "File Save");
  EXPECT_TRUE(boxes.boxes[1].text.contains("the rest of the file will be lost"));
  EXPECT_EQ(ReadBytes(path), before) << "Cancel keeps the file as it was";

  // Yes writes the score as read. The file then loads with status kLoaded, because it now holds
  // only what was read.
  boxes.Answer(IDYES);
  EXPECT_TRUE(window->Execute(kCmdSave));
  EXPECT_NE(ReadBytes(path), before) << "Yes replaces it";
  TScoreFileHeader header;
  EXPECT_EQ(ReadScoreFromFile(path.c_str(), header, TServices()).status, TLoadStatus::kLoaded);
}

// File > Open with "Open as read-only" ticked opens a window that never writes its file.
TEST_F(OpenFileWindowTest, TheOpenDialogsReadOnlyBoxOpensAReadOnlyWindow) {
  const std::string path = PathOf("song.kvttxt");
  fs::copy_file(KVT_EXAMPLES_DIR "/example.kvttxt", path);
  bool boxShown = false;
  // The handler runs once the dialog becomes modal, inside the command below. It records whether
  // the read-only box is visible, ticks it, types the path and accepts.
  test::WhenModal<TKVFileOpenDialog>([&](TKVFileOpenDialog& dialog) {
    QCheckBox* box = dialog.ReadOnlyBox();
    boxShown = box != nullptr && box->isVisibleTo(&dialog);
    if (box != nullptr) box->click();
    dialog.SetNameBoxText(QString::fromStdString(path));
    static_cast<QDialog&>(dialog).accept();
  });
  // Executing the command shows the Open dialog, where the handler above runs before the command
  // returns.
  ASSERT_TRUE(app.Commands().Execute(3));
  EXPECT_TRUE(boxShown);
  ASSERT_EQ(frame->ScoreWindows().size(), 1);
  auto* window = dynamic_cast<TScoreWindow*>(frame->ScoreWindows().front());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Document().OpenMode(), kOpenModeReadOnly);
  // The document takes the file's stem with ".read-only": song.kvttxt becomes song.read-only. A
  // Save can then not land on the opened file.
  EXPECT_EQ(window->Document().FileName(), PathOf("song.read-only")) << "never the file's own name";
}

// Ctrl+O on a text score past the score's limits: the window opens with what fits, no error
// box, and the alert log warns of what was left out, as the converter does.
TEST_F(OpenFileWindowTest, AFilePastTheScoresLimitsOpensWithAWarning) {
  const std::string path = PathOf("many.kvttxt");
  // The user object has 17 properties, a through q, one past the 16 kept. The text is 300
  // characters long, past the 254 kept.
  WriteBytes(
      path,
      "!TarlowmedeRazadove(2.75)\r\n|AddStaff|Name:\"A\"\r\n"
      "|User|T|a:1|b:2|c:3|d:4|e:5|f:6|g:7|h:8|i:9|j:10|k:11|l:12|m:13|n:14|o:15|p:16|q:17\r\n"
      "|Text|Text:\"" +
          std::string(300, 'x') + "\"\r\n!TarlowmedeRazadove-End\r\n");
  // The log is cleared first, so only warnings from this load are counted.
  app.ErrorLog().Clear();
  test::WhenModal<TKVFileOpenDialog>([&](TKVFileOpenDialog& dialog) {
    dialog.SetNameBoxText(QString::fromStdString(path));
    static_cast<QDialog&>(dialog).accept();
  });
  // The frame must be shown and active for the Ctrl+O key click to reach the shortcut. The click
  // goes to the focused widget, or to the frame if none has focus.
  frame->show();
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : frame, Qt::Key_O,
                  Qt::ControlModifier);
  TScoreWindow* window = frame->FindScoreWindow(path);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->Document().IsSourceDamaged());
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text.toStdString();
  const std::string file = "Warning: The file \"" + path + "\" ";
  std::vector<std::string> warnings;
  // A rfind at position 0 is a prefix test, so only lines that start with "Warning:" are compared.
  for (const std::string& line : app.ErrorLog().Snapshot().lines)
    if (line.rfind("Warning:", 0) == 0) warnings.push_back(line);
  EXPECT_EQ(warnings,
            (std::vector<std::string>{
                file + "has user objects of more than 16 properties: the properties after the 16th "
                       "were left out.",
                file + "has texts of more than 254 characters: they keep their first 254."}));
  const TMusicStaff* staff = window->Document().Score().GetStaff(0);
  EXPECT_EQ(staff->GetItemCount(), 4);
  // Cleared again, so these two warnings do not show up in a later test's log.
  app.ErrorLog().Clear();
}

// The reader's progress shows in the status bar while a file loads, and goes afterwards.
TEST_F(OpenFileWindowTest, LoadingShowsItsProgressText) {
  const std::string binary = PathOf("song.kvt");
  ASSERT_TRUE(WriteScoreToFile(binary.c_str(), true, *sample));
  const std::string text = PathOf("tune.kvttxt");
  fs::copy_file(KVT_EXAMPLES_DIR "/example.kvttxt", text);
  const std::string textUnderBinaryName = PathOf("plain.kvt");
  fs::copy_file(KVT_EXAMPLES_DIR "/example.kvttxt", textUnderBinaryName);
  // The third case is text under a binary extension. Its expected "Loading kvttxt" shows the
  // reader is chosen by the file's contents, not by its name.
  const struct {
    std::string path;
    const char* status;
  } cases[] = {
      {binary, "Loading: song.kvt"},
      {text, "Loading kvttxt: tune.kvttxt"},
      {textUnderBinaryName, "Loading kvttxt: plain.kvt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Cleared for each case, so a text shown while opening an earlier file cannot satisfy this
    // one.
    statuses.clear();
    OpenFileByPath(*frame, c.path, kOpenDialog);
    EXPECT_NE(frame->FindScoreWindow(c.path), nullptr);
    EXPECT_TRUE(StatusShown(c.status));
    // Once the load returns, the progress text must be gone from the status bar.
    EXPECT_TRUE(frame->StatusBar().currentMessage().trimmed().isEmpty());
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(OpenFileWindowTest, ImportingAMidiFileShowsItsProgressText) {
  // With the wizard off, the open goes straight to the import. The progress text shows even though
  // the file holds only the four bytes "MThd".
  app.Options().Set(kOptUseImportWizOnOpen, 0);
  const std::string midi = PathOf("broken.mid");
  WriteBytes(midi, "MThd");
  OpenFileByPath(*frame, midi, kOpenDialog);
  EXPECT_TRUE(StatusShown("Importing: broken.mid"));
}

// A score with experimental features opens after its notice, which names the file; an
// ordinary score opens without one.
TEST_F(OpenFileWindowTest, AnExperimentalFileOpensAfterItsNotice) {
  const std::string plain = PathOf("plain.kvt");
  ASSERT_TRUE(WriteScoreToFile(plain.c_str(), true, *sample));
  // The plain file is written before this change, so only the second file carries the experimental
  // feature.
  sample->GetStaff(0)->SetMultiPartDotPlacement(true);
  const std::string experimental = PathOf("experimental.kvt");
  ASSERT_TRUE(WriteScoreToFile(experimental.c_str(), true, *sample));
  bool windowBeforeNotice = true;
  // Runs when the notice is shown. It records whether the window already existed then, and the
  // test expects that it did not.
  dialogs->onExperimentalNotice = [&] {
    windowBeforeNotice = frame->FindScoreWindow(experimental) != nullptr;
  };
  OpenFileByPath(*frame, plain, kOpenDialog);
  EXPECT_TRUE(dialogs->experimentalNotices.empty());
  OpenFileByPath(*frame, experimental, kOpenDialog);
  EXPECT_EQ(dialogs->experimentalNotices, std::vector<std::string>{experimental});
  EXPECT_FALSE(windowBeforeNotice);
  EXPECT_NE(frame->FindScoreWindow(experimental), nullptr);
}

}  // namespace
}  // namespace kvt
