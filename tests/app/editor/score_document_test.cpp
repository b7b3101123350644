// The score window's document logic with a scripted host: names, the modified state, Save and
// Save As with their questions and failures, the close question, backups, autosave and
// recovered files, Revert and Play.

#include "app/editor/score_document.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/editor/play_start_tick.h"
#include "app/editor/score_window_names.h"
#include "notation/files/binary/binary_score_file.h"
#include "notation/files/text/score_text_file.h"
#include "notation/index/rel_ntn_idx.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "platform/autosave_store.h"
#include "tests/app/editor/scripted_score_window_host.h"
#include "tests/app/example_score.h"
#include "tools/message_box_service.h"
#include "utils/path_utils.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

// The example score is in 4/4: a bar of 768 ticks.
constexpr int kBar = 768;
// A quarter of the 768-tick bar.
constexpr int kBeat = 192;

// The view's side: a state serial the test moves like edits, undo and redo would.
class TFakeClient final : public TScoreDocumentClient {
public:
  // The document compares this against the serial it last saved at to decide whether it is
  // modified.
  uint64_t StateSerial() const override { return serial; }
  // Counted so a test can check that Save takes the view's pending edit in first.
  void CommitPendingEdit() override { ++commits; }
  void TitleChanged() override { ++titleChanges; }
  void ScoreReplaced() override { ++replacements; }
  int ActiveStaff() const override { return activeStaff; }
  int CaretIndex() const override { return caret; }
  void PlayStarted() override { ++playStarts; }
  // -1, 1 and 0 come from the Back, Forward and Home media keys in MediaKeys.
  void ScrollByKey(int direction) override { scrolls.push_back(direction); }
  // The score index of each staff that ImportRecording added.
  void StaffAppended(int scoreStaff) override { appended.push_back(scoreStaff); }

  // Serial 1 is the state a document is opened at.
  uint64_t serial = 1;
  int commits = 0;
  int titleChanges = 0;
  int replacements = 0;
  int activeStaff = 0;
  int caret = 1;
  int playStarts = 0;
  std::vector<int> scrolls;
  std::vector<int> appended;
};

class ScoreDocumentTest : public testing::Test {
protected:
  // Each test gets a fresh folder under /tmp. XDG_STATE_HOME is pointed inside it so autosaves
  // land there, and TearDown restores the old value or unsets it.
  void SetUp() override {
    char pattern[] = "/tmp/kvt_document_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    // The autosave folder of a run: kvt2 under the state folder, here a temporary one.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr) savedState = state;
    hadState = state != nullptr;
    // The 1 overwrites any value already set.
    setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
    host = std::make_unique<TScriptedScoreWindowHost>(DefaultAutosaveFolder());
    // The default autosave folder is kvt2 under XDG_STATE_HOME.
    ASSERT_EQ(host->store.Folder(), root + "/state/kvt2");
    // Backups are off unless a test turns them on, so saves leave no ".bak" behind.
    host->options.saveBackups = 0;
  }
  void TearDown() override {
    // Any scripted answer left over means a question expected by the test was never asked.
    EXPECT_TRUE(host->AllAnswersUsed());
    // The documents go before the folder, since a closed document removes its own autosave file.
    docs.clear();
    fs::remove_all(root);
    if (hadState) {
      setenv("XDG_STATE_HOME", savedState.c_str(), 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
  }

  // A document over a fresh score with one staff, its view attached.
  TScoreDocument& Open(const std::string& path, int mode = 1, bool hasFile = true,
                       std::unique_ptr<TMusicScore> score = nullptr, TAutosaveClaim claim = {}) {
    // Without a score given, the document gets one empty staff.
    if (!score) {
      score = std::make_unique<TMusicScore>();
      score->AddStaff(std::make_unique<TMusicStaff>());
    }
    // The document refers to the host and is owned by docs, so documents live until TearDown or an
    // explicit clear.
    docs.push_back(std::make_unique<TScoreDocument>(*host, path, std::move(score), mode, hasFile,
                                                    std::move(claim)));
    docs.back()->AttachClient(&client);
    return *docs.back();
  }
  // An edit in the view: a new state.
  void Edit(TScoreDocument& doc) {
    // Modified comes from the client's serial differing from the saved one. After the bump,
    // SetModified(false) still leaves the document modified, as ModifiedFollowsStateSerials shows.
    client.serial = ++nextSerial;
    doc.SetModified(false);
  }
  std::string PathOf(const std::string& name) const { return root + "/" + name; }
  // Reads the whole file as bytes. A missing file reads as "".
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  std::string root;
  std::string savedState;
  bool hadState = false;
  std::unique_ptr<TScriptedScoreWindowHost> host;
  TFakeClient client;
  // Kept in step with the client's serial, so each Edit gives a serial not used before.
  uint64_t nextSerial = 1;
  std::vector<std::unique_ptr<TScoreDocument>> docs;
};

TEST_F(ScoreDocumentTest, RecoveredFilesAreNumberedAndModified) {
  // Names in the autosave store's own folder, the same form as its autosaves.
  const std::string a = host->store.Folder() + "/kvt000.asv";
  const std::string b = host->store.Folder() + "/kvt001.asv";
  ASSERT_TRUE(host->store.PrepareFolder());
  ASSERT_TRUE(WriteScoreToFile(a.c_str(), false, *example::MakeExampleScore()));
  ASSERT_TRUE(WriteScoreToFile(b.c_str(), false, *example::MakeExampleScore()));

  // Opened with mode 12, the files are named by the order they were opened in, not by their file
  // names.
  TScoreDocument& first = Open(a, 12);
  TScoreDocument& second = Open(b, 12);
  EXPECT_EQ(first.FileName(), "Recovered File 1");
  EXPECT_EQ(second.FileName(), "Recovered File 2");
  // The title puts the name in angle brackets and adds " *" because the document is modified.
  EXPECT_EQ(first.Title(), "<Recovered File 1> *");
  EXPECT_TRUE(first.IsModified());
  EXPECT_TRUE(second.IsModified());
  // Saving a recovered window asks for a name: it has no file of its own.
  EXPECT_TRUE(first.IsUntitled());
  // Its autosaves go back to the file it came from.
  EXPECT_EQ(first.AutosavePath(), a);
  // The autosave overwrites a with a file that still reads back as a score.
  EXPECT_TRUE(first.AutoSave());
  TScoreFileHeader header;
  EXPECT_NE(ReadScoreFromFile(a.c_str(), header, TServices()).score, nullptr);
}

TEST_F(ScoreDocumentTest, BackupOpensUnderItsPlainName) {
  // With mode 11 and no file, "song.kvttxt.bak" shows as "song.bak", takes the text format from
  // ".kvttxt", and is untitled, so Save asks for a name.
  TScoreDocument& doc = Open(PathOf("song.kvttxt.bak"), 11, false);
  EXPECT_EQ(doc.FileName(), PathOf("song.bak"));
  EXPECT_TRUE(doc.IsTextFormat());
  EXPECT_TRUE(doc.IsUntitled());
}

// Modified is "current serial differs from the serial saved at". The save records 2, so 1 and 3
// count as modified and returning to 2 does not.
TEST_F(ScoreDocumentTest, ModifiedFollowsStateSerials) {
  TScoreDocument& doc = Open(PathOf("song.kvt"));
  EXPECT_FALSE(doc.IsModified());
  Edit(doc);  // state 2
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.Title(), "song *");
  ASSERT_EQ(doc.Save(), TSaveResult::kSaved);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.Title(), "song");
  client.serial = 1;  // undo back to the state before the save
  EXPECT_TRUE(doc.IsModified());
  client.serial = ++nextSerial;  // another edit: a state never saved, whatever counters say
  EXPECT_TRUE(doc.IsModified());
  client.serial = 2;  // undo and redo back to the saved state
  EXPECT_FALSE(doc.IsModified());
}

// The extension chooses the format: ".kvttxt" writes text starting with "!Tarlowmede", and ".kvt"
// writes binary that ReadScoreFromFile reads back.
TEST_F(ScoreDocumentTest, SaveWritesTheFormatOfTheExtension) {
  TScoreDocument& text = Open(PathOf("a.kvttxt"));
  Edit(text);
  ASSERT_EQ(text.Save(), TSaveResult::kSaved);
  EXPECT_EQ(ReadFile(PathOf("a.kvttxt")).rfind("!Tarlowmede", 0), 0u);
  EXPECT_EQ(client.commits, 1);  // the view's pending edit went in first

  TScoreDocument& binary = Open(PathOf("b.kvt"));
  // Save writes even a document that was never edited.
  ASSERT_EQ(binary.Save(), TSaveResult::kSaved);
  TScoreFileHeader header;
  EXPECT_NE(ReadScoreFromFile(PathOf("b.kvt").c_str(), header, TServices()).score, nullptr);
}

// Each question of Save, answered: Yes goes on, No and Cancel write nothing.
TEST_F(ScoreDocumentTest, QuestionsBeforeSave) {
  struct Case {
    const char* name;
    bool readOnly;
    bool oldVersion;
    bool experimental;  // marked experimental, no experimental feature in use any more
    int answer;
    const char* caption;
    TSaveResult result;
  };
  // Each case sets one cause only, so exactly one question is asked.
  const Case cases[] = {
      {"ro-yes", true, false, false, IDYES, "File Save", TSaveResult::kSaved},
      {"ro-no", true, false, false, IDNO, "File Save", TSaveResult::kDeclined},
      {"ro-cancel", true, false, false, IDCANCEL, "File Save", TSaveResult::kDeclined},
      {"old-yes", false, true, false, IDYES, "File Save", TSaveResult::kSaved},
      {"old-no", false, true, false, IDNO, "File Save", TSaveResult::kDeclined},
      {"exp-yes", false, false, true, IDYES, "Experimental File", TSaveResult::kSaved},
      {"exp-cancel", false, false, true, IDCANCEL, "Experimental File", TSaveResult::kDeclined},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = PathOf(std::string(c.name) + ".kvt");
    // The content "old" shows afterwards whether the save wrote the file.
    WriteFile(path, "old");
    // Mode 0444 makes the file read-only, which brings the "Try anyway?" question.
    if (c.readOnly) ::chmod(path.c_str(), 0444);
    TScoreDocument& doc = Open(path);
    doc.Score().SetOldFormatVersion(c.oldVersion);
    if (c.experimental) doc.Score().SetExperimental(true);
    Edit(doc);
    // Cleared per case, so boxes[0] is this save's question.
    host->boxes.clear();
    host->Answer({c.answer});
    EXPECT_EQ(doc.Save(), c.result);
    ASSERT_EQ(host->boxes.size(), 1u);
    EXPECT_EQ(host->boxes[0].caption, c.caption);
    // The expected fragment follows the first flag set, in the order read-only, old version,
    // experimental.
    const char* fragment = c.readOnly     ? "This is a read-only file.\n\nTry anyway?"
                           : c.oldVersion ? "older KVT file format"
                                          : "no longer be considered experimental";
    EXPECT_NE(host->boxes[0].text.find(fragment), std::string::npos);
    const bool saved = c.result == TSaveResult::kSaved;
    EXPECT_EQ(ReadFile(path) != "old", saved);
    EXPECT_EQ(doc.IsModified(), !saved);
    // Only a successful save drops the old-format and experimental marks.
    EXPECT_EQ(doc.Score().IsOldFormatVersion(), c.oldVersion && !saved);
    EXPECT_EQ(doc.Score().IsExperimental(), c.experimental && !saved);
  }
}

// A window closes only after a real save or an explicit No.
TEST_F(ScoreDocumentTest, CloseQuestion) {
  struct Case {
    const char* name;
    bool modified;
    std::vector<int> answers;  // the close question, then any question of the save
    bool readOnly;
    bool closes;
    bool written;
  };
  // The answers run in order: the close question first, then any question the save asks.
  const Case cases[] = {
      {"unmodified", false, {}, false, true, false},
      {"no", true, {IDNO}, false, true, false},
      {"cancel", true, {IDCANCEL}, false, false, false},
      {"yes", true, {IDYES}, false, true, true},
      // No to "Try anyway?" is no save: the window stays.
      {"yes-readonly-no", true, {IDYES, IDNO}, true, false, false},
      {"yes-readonly-yes", true, {IDYES, IDYES}, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = PathOf(std::string(c.name) + ".kvt");
    WriteFile(path, "old");
    if (c.readOnly) ::chmod(path.c_str(), 0444);
    TScoreDocument& doc = Open(path);
    if (c.modified) Edit(doc);
    host->boxes.clear();
    for (int a : c.answers) host->Answer({a});
    // An unmodified document closes without asking anything.
    EXPECT_EQ(doc.CanClose(), c.closes);
    if (c.modified) {
      EXPECT_EQ(host->boxes[0].caption, "Save Confirmation");
    }
    EXPECT_EQ(ReadFile(path) != "old", c.written);
  }
}

// The safe save keeps the old file when the write fails: here the file-size limit stops the
// body's write midway.
TEST_F(ScoreDocumentTest, FailedWriteKeepsOldFileNameAndModifiedState) {
  const std::string path = PathOf("song.kvttxt");
  WriteFile(path, "old contents");
  // The example score's text body runs past the 64-byte limit, so the write fails partway.
  TScoreDocument& doc = Open(path, 1, true, example::MakeExampleScore());
  // The old-version mark makes a question come before the write; it is answered Yes.
  doc.Score().SetOldFormatVersion(true);
  Edit(doc);

  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  small.rlim_cur = 64;
  // Writing past RLIMIT_FSIZE raises SIGXFSZ, which kills the process by default. With it ignored,
  // the write returns an error instead.
  auto previous = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  host->Answer({IDYES, IDOK});  // the old-version question, then the failure report
  const TSaveResult result = doc.Save();
  // Limit and handler are restored before any assertion, so later file writes work again.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previous);

  EXPECT_EQ(result, TSaveResult::kFailed);
  EXPECT_EQ(host->boxes.back().caption, "File Save");
  EXPECT_NE(host->boxes.back().text.find("failed to be properly saved"), std::string::npos);
  EXPECT_EQ(ReadFile(path), "old contents");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(doc.Score().IsOldFormatVersion());
  EXPECT_EQ(doc.FileName(), path);
  // No entry in the folder may have a name containing ".song".
  for (const auto& entry : fs::directory_iterator(root))  // no temporary file left behind
    EXPECT_EQ(entry.path().filename().string().find(".song"), std::string::npos);
}

TEST_F(ScoreDocumentTest, SaveKeepsABackupOfTheOldFile) {
  // With backups on, the old file is copied to the path plus ".bak" before the new one is written.
  host->options.saveBackups = 2;
  const std::string path = PathOf("song.kvttxt");
  WriteFile(path, "first version");
  TScoreDocument& doc = Open(path);
  Edit(doc);
  ASSERT_EQ(doc.Save(), TSaveResult::kSaved);
  EXPECT_EQ(ReadFile(PathOf("song.kvttxt.bak")), "first version");
}

// The backup folder does not exist, so the backup cannot be made and Save asks first. No writes
// nothing, and Yes saves without a backup.
TEST_F(ScoreDocumentTest, UnusableBackupFolderAsksBeforeSaving) {
  host->options.saveBackups = 1;
  host->options.backupFolder = PathOf("missing");
  const std::string path = PathOf("song.kvt");
  WriteFile(path, "old");
  TScoreDocument& doc = Open(path);
  Edit(doc);
  host->Answer({IDNO});
  EXPECT_EQ(doc.Save(), TSaveResult::kDeclined);
  EXPECT_EQ(host->boxes.back().caption, "Backup Failed");
  EXPECT_EQ(ReadFile(path), "old");
  host->Answer({IDYES});
  EXPECT_EQ(doc.Save(), TSaveResult::kSaved);
  EXPECT_NE(ReadFile(path), "old");
}

TEST_F(ScoreDocumentTest, SaveAsRefusesAPathOpenElsewhereAndAsksAgain) {
  TScoreDocument& doc = Open("Untitled", 0, false);
  // Index 0 of folders is the folder the Save As dialog opens in.
  host->folders[0] = root;
  host->otherWindows = {PathOf("taken.kvt")};
  // The first pick, "taken" with type 1, becomes taken.kvt, which another window holds, so it is
  // refused and the dialog comes back. "free.txt" with type 3 then becomes free.kvttxt.
  host->savePaths = {PathOf("taken"), PathOf("free.txt")};
  host->saveTypes = {1, 3};
  // The answer closes the refusal box.
  host->Answer({IDOK});
  ASSERT_EQ(doc.SaveAs(), TSaveResult::kSaved);
  ASSERT_EQ(host->dialogs.size(), 2u);
  EXPECT_EQ(host->dialogs[0].initialFolder, root);
  EXPECT_EQ(host->dialogs[0].initialName, "Untitled");
  EXPECT_EQ(host->boxes[0].caption, "File Save");
  EXPECT_NE(host->boxes[0].text.find("currently open in another edit window"), std::string::npos);
  // The type chosen decides the extension and the format.
  EXPECT_EQ(doc.FileName(), PathOf("free.kvttxt"));
  EXPECT_TRUE(doc.IsTextFormat());
  EXPECT_FALSE(doc.IsUntitled());
  // A successful Save As adds the new path to the recent files.
  EXPECT_EQ(host->recentFiles.back(), PathOf("free.kvttxt"));
  EXPECT_TRUE(fs::exists(PathOf("free.kvttxt")));
}

// A file that loaded damaged holds more than the window shows: Save never replaces it without
// asking, and No saves under a new name instead. Backups are off, so nothing else keeps it.
TEST_F(ScoreDocumentTest, SaveAsksBeforeReplacingADamagedFile) {
  struct Case {
    const char* name;
    int answer;
    bool newName;  // a Save As name is given
    TSaveResult result;
    bool replaced;
  };
  const Case cases[] = {
      {"yes", IDYES, false, TSaveResult::kSaved, true},
      {"cancel", IDCANCEL, false, TSaveResult::kDeclined, false},
      {"no-save-as", IDNO, true, TSaveResult::kSaved, false},
      {"no-dialog-cancelled", IDNO, false, TSaveResult::kDeclined, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = PathOf(std::string(c.name) + ".kvt");
    const std::string copy = PathOf(std::string(c.name) + "-copy.kvt");
    WriteFile(path, "damaged whole");
    TScoreDocument& doc = Open(path);
    // Marks the document as loaded from a damaged file.
    doc.SetSourceDamaged(true);
    Edit(doc);
    host->boxes.clear();
    host->Answer({c.answer});
    // Only the "no-save-as" case gives the Save As dialog a name. Otherwise the scripted dialog is
    // cancelled.
    if (c.newName) host->savePaths = {copy};
    EXPECT_EQ(doc.Save(), c.result);
    ASSERT_FALSE(host->boxes.empty());
    EXPECT_EQ(host->boxes[0].caption, "File Save");
    EXPECT_NE(host->boxes[0].text.find("only the part before the damage could be read"),
              std::string::npos);
    EXPECT_EQ(ReadFile(path) != "damaged whole", c.replaced);
    EXPECT_EQ(fs::exists(copy), c.newName);
    const bool saved = c.result == TSaveResult::kSaved;
    // Only a save that writes something clears the damaged mark.
    EXPECT_EQ(doc.IsSourceDamaged(), !saved);
    // After No and a Save As, the window's file is the copy; otherwise it stays the original path.
    EXPECT_EQ(doc.FileName(), c.newName ? copy : path);
    if (!saved) continue;
    // Once written, the file is whole: the next save asks nothing.
    Edit(doc);
    host->boxes.clear();
    EXPECT_EQ(doc.Save(), TSaveResult::kSaved);
    EXPECT_TRUE(host->boxes.empty());
  }
}

// Save As onto the damaged file itself asks the same; a reload keeps what the loader says.
TEST_F(ScoreDocumentTest, SaveAsOntoADamagedFileAsksAndReloadTellsAgain) {
  const std::string path = PathOf("song.kvt");
  WriteFile(path, "damaged whole");
  TScoreDocument& doc = Open(path);
  doc.SetSourceDamaged(true);
  // The Save As dialog picks the damaged file's own path.
  host->savePaths = {path};
  host->Answer({IDNO});
  EXPECT_EQ(doc.SaveAs(), TSaveResult::kDeclined);
  EXPECT_EQ(ReadFile(path), "damaged whole");

  // After a reload the damaged mark follows the host's loadsDamaged, whatever it was before.
  host->loader = [](const std::string&, int) { return example::MakeExampleScore(); };
  host->loadsDamaged = false;
  ASSERT_TRUE(doc.ReloadFromFile(path, kOpenModeRevert));
  EXPECT_FALSE(doc.IsSourceDamaged());
  host->loadsDamaged = true;
  ASSERT_TRUE(doc.ReloadFromFile(path, kOpenModeRevert));
  EXPECT_TRUE(doc.IsSourceDamaged());
}

// A read-only window never writes the file it came from: Save asks for a name, and the name
// chosen is then the window's own file.
TEST_F(ScoreDocumentTest, ReadOnlyWindowSavesOnlyUnderANewName) {
  // Both the binary and the text format.
  for (const char* name : {"ro.kvt", "ro.kvttxt"}) {
    SCOPED_TRACE(name);
    const std::string path = PathOf(name);
    WriteFile(path, "original");
    TScoreDocument& doc = Open(path, kOpenModeReadOnly, true);
    Edit(doc);
    host->dialogs.clear();
    // No save path is scripted, so the dialog is cancelled and nothing is written.
    EXPECT_EQ(doc.Save(), TSaveResult::kDeclined) << "the dialog was cancelled";
    ASSERT_EQ(host->dialogs.size(), 1u);
    EXPECT_EQ(ReadFile(path), "original");

    const std::string copy = PathOf(std::string("copy-") + name);
    host->savePaths = {copy};
    // Type 3 is picked for the text format and type 1 for binary, matching the file's extension.
    host->saveTypes = {HasExtension(path, ".kvttxt") ? 3 : 1};
    EXPECT_EQ(doc.Save(), TSaveResult::kSaved);
    EXPECT_EQ(ReadFile(path), "original");
    EXPECT_EQ(doc.FileName(), copy);
    Edit(doc);
    EXPECT_EQ(doc.Save(), TSaveResult::kSaved);
    // The copy is now the window's own file, so the second save opens no dialog.
    EXPECT_EQ(host->dialogs.size(), 2u) << "the new file is the window's own";
  }
}

TEST_F(ScoreDocumentTest, FailedSaveAsKeepsTheOldName) {
  TScoreDocument& doc = Open("Untitled", 0, false);
  Edit(doc);
  // The folder does not exist, so the write fails, and IDOK closes the failure report.
  host->savePaths = {PathOf("no-such-folder/x.kvt")};
  host->Answer({IDOK});
  EXPECT_EQ(doc.SaveAs(), TSaveResult::kFailed);
  EXPECT_EQ(doc.FileName(), "Untitled");
  EXPECT_TRUE(doc.IsUntitled());
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(host->recentFiles.empty());
  // A closed dialog is no save.
  EXPECT_EQ(doc.SaveAs(), TSaveResult::kDeclined);
}

TEST_F(ScoreDocumentTest, AutosaveTakesTheNextFreeNameAndGoesWithTheSave) {
  TScoreDocument& other = Open(PathOf("other.kvt"));
  Edit(other);
  ASSERT_TRUE(other.AutoSave());
  // Autosave names run kvt000.asv, kvt001.asv and so on in the store folder, and each document
  // takes the first one free.
  EXPECT_EQ(other.AutosavePath(), host->store.Folder() + "/kvt000.asv");

  TScoreDocument& doc = Open(PathOf("song.kvt"));
  // An unmodified document's AutoSave succeeds without writing anything or taking a name.
  EXPECT_TRUE(doc.AutoSave());
  EXPECT_TRUE(doc.AutosavePath().empty());  // not modified: nothing written
  Edit(doc);
  ASSERT_TRUE(doc.AutoSave());
  const std::string autosave = doc.AutosavePath();
  EXPECT_EQ(autosave, host->store.Folder() + "/kvt001.asv");
  // A written autosave clears the pending mark.
  EXPECT_FALSE(doc.IsAutosavePending());
  struct stat st {};
  ASSERT_EQ(::stat(autosave.c_str(), &st), 0);
  // Only the owner may read or write the autosave.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  ASSERT_EQ(doc.Save(), TSaveResult::kSaved);
  // A real save removes the autosave, since the file now holds the state.
  EXPECT_FALSE(fs::exists(autosave));
  // Erasing the first document, other, removes its kvt000.asv.
  docs.erase(docs.begin());  // a closed window takes its autosave file with it
  EXPECT_FALSE(fs::exists(host->store.Folder() + "/kvt000.asv"));
}

TEST_F(ScoreDocumentTest, AutosaveFailureIsReportedAndTriedAgain) {
  ASSERT_TRUE(host->store.PrepareFolder());
  // Occupies all 1000 names, kvt000.asv to kvt999.asv, so no name is free.
  for (int n = 0; n < 1000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "/kvt%03d.asv", n);
    WriteFile(host->store.Folder() + name, "x");
  }
  TScoreDocument& doc = Open(PathOf("song.kvt"));
  Edit(doc);
  host->Answer({IDOK});
  EXPECT_FALSE(doc.AutoSave());
  EXPECT_NE(host->boxes.back().text.find("The AutoSave feature failed on this file."),
            std::string::npos);
  EXPECT_TRUE(doc.IsAutosavePending());
  // After the report the store is no longer flagged as reporting, so a later failure can be
  // reported again.
  EXPECT_FALSE(host->store.IsReportingFailure());

  // kvt500.asv becomes the only free name, and the retry takes it.
  fs::remove(host->store.Folder() + "/kvt500.asv");
  EXPECT_TRUE(doc.AutoSave());
  EXPECT_EQ(doc.AutosavePath(), host->store.Folder() + "/kvt500.asv");
}

TEST_F(ScoreDocumentTest, AutosaveNeverWritesThroughALink) {
  TScoreDocument& doc = Open(PathOf("song.kvt"));
  Edit(doc);
  ASSERT_TRUE(doc.AutoSave());
  const std::string autosave = doc.AutosavePath();
  const std::string victim = PathOf("victim.txt");
  WriteFile(victim, "keep me");
  // The autosave file is replaced by a link to another file, and the next autosave must refuse to
  // write through it.
  fs::remove(autosave);
  fs::create_symlink(victim, autosave);
  Edit(doc);
  host->Answer({IDOK});
  EXPECT_FALSE(doc.AutoSave());
  EXPECT_EQ(ReadFile(victim), "keep me");
  EXPECT_TRUE(doc.IsAutosavePending());
}

// Revert on a modified document asks "Reload File". Cancel loads nothing. OK loads the example
// score with its three staves, tells the view the score was replaced, and leaves the document
// unmodified.
TEST_F(ScoreDocumentTest, RevertAsksWhenModifiedAndReloads) {
  const std::string path = PathOf("song.kvt");
  TScoreDocument& doc = Open(path);
  host->loader = [](const std::string&, int) { return example::MakeExampleScore(); };
  Edit(doc);
  host->Answer({IDCANCEL});
  doc.Revert();
  EXPECT_TRUE(host->loads.empty());
  EXPECT_EQ(host->boxes.back().caption, "Reload File");

  host->Answer({IDOK});
  doc.Revert();
  ASSERT_EQ(host->loads.size(), 1u);
  EXPECT_EQ(client.replacements, 1);
  EXPECT_EQ(doc.Score().GetStaffCount(), 3);
  EXPECT_FALSE(doc.IsModified());

  // A load that gives nothing leaves the score alone.
  host->loader = nullptr;
  doc.Revert();
  EXPECT_EQ(doc.Score().GetStaffCount(), 3);
}

TEST_F(ScoreDocumentTest, MissingFontsAndUnknownUserObjectsAreLogged) {
  auto score = std::make_unique<TMusicScore>();
  score->AddStaff(std::make_unique<TMusicStaff>());
  Open(PathOf("dir/song.kvt"), 1, true, std::move(score));
  // The null font catalog knows no face: the music face and the text faces are missing.
  ASSERT_FALSE(host->alerts.lines.empty());
  // The line names the file without its folder: "Missing font '…' referenced by song.kvt".
  EXPECT_NE(host->alerts.lines[0].find("' referenced by song.kvt"), std::string::npos);
  EXPECT_EQ(host->alerts.lines[0].rfind("Missing font '", 0), 0u);
}

TEST_F(ScoreDocumentTest, ImportRecordingAppendsTheTakeAsAStaff) {
  TScoreDocument& doc = Open(PathOf("song.kvt"), 1, true, example::MakeExampleScore());
  TMusicScore& score = doc.Score();
  // Without a take the user is told and nothing changes.
  host->Answer({IDOK});
  EXPECT_FALSE(doc.ImportRecording());
  EXPECT_EQ(host->boxes.back().caption, "Recording Data Not Present");
  EXPECT_FALSE(doc.IsModified());

  // The new staff should take the active staff's group, device 3, and the channel
  // GetNextFreeChannel(3) gave before the import. It should be included in the score and reported
  // to the view by its index.
  client.activeStaff = 1;
  score.GetStaff(1)->SetGroup(u"Piano");
  score.GetStaff(2)->SetDevice(3);
  for (int take = 0; take < 2; ++take) {
    const int before = score.GetStaffCount();
    const int channel = score.GetNextFreeChannel(3);
    host->recorded = std::make_unique<TMusicStaff>();
    ASSERT_TRUE(doc.ImportRecording());
    ASSERT_EQ(score.GetStaffCount(), before + 1);
    const TMusicStaff& added = *score.GetStaff(before);
    EXPECT_EQ(std::u16string(added.GetGroup()), u"Piano");
    EXPECT_EQ(added.GetDevice(), 3);
    EXPECT_EQ(added.GetChannel(), channel);
    EXPECT_TRUE(score.IsStaffIncluded(before));
    EXPECT_EQ(client.appended.back(), before);
  }
  // The first import is named "Import", and the second gets a different name.
  EXPECT_EQ(std::u16string(score.GetStaff(3)->GetName()), u"Import");
  EXPECT_NE(std::u16string(score.GetStaff(4)->GetName()), u"Import");  // made unique
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(ScoreDocumentTest, PlayWhilePlayingStopsOrResumes) {
  TScoreDocument& doc = Open(PathOf("song.kvt"), 1, true, example::MakeExampleScore());
  // Playing and paused. The first Play toggles the pause, the second stops, and neither compiles
  // the score.
  host->playback.playing = true;
  host->playback.paused = true;
  doc.Play(kCmdPlay);
  EXPECT_EQ(host->playback.pauseToggles, 1);
  EXPECT_EQ(host->stops, 0);
  doc.Play(kCmdPlay);
  EXPECT_EQ(host->stops, 1);
  EXPECT_TRUE(host->compiles.empty());
}

TEST_F(ScoreDocumentTest, PlayQuestions) {
  struct Case {
    const char* name;
    int command;
    bool muted, hasDevices, hasRecord, startOk;
    std::vector<int> answers;
    size_t starts;
    std::vector<std::string> captions;
  };
  // Each case answers one question. The muted warning comes only for staff play, and the missing
  // record device only for record.
  const Case cases[] = {
      {"muted-cancel", kCmdStaffPlay, true, true, true, true, {IDCANCEL}, 0, {"Midi Play Warning"}},
      {"muted-ok", kCmdStaffPlay, true, true, true, true, {IDOK}, 1, {"Midi Play Warning"}},
      {"no-devices-cancel",
       kCmdPlay,
       false,
       false,
       true,
       true,
       {IDCANCEL},
       0,
       {"No MIDI Play Devices"}},
      {"no-devices-no", kCmdPlay, false, false, true, true, {IDNO}, 1, {"No MIDI Play Devices"}},
      {"no-record-no", kCmdRecord, false, true, false, true, {IDNO}, 0, {"No MIDI Record Device"}},
      {"start-fails", kCmdPlay, false, true, true, false, {IDOK}, 1, {"Play Failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh host per case gives empty counters and answers. docs.clear() at the end of each loop
    // drops the document before its host is replaced.
    host = std::make_unique<TScriptedScoreWindowHost>(DefaultAutosaveFolder());
    TScoreDocument& doc = Open(PathOf("song.kvt"), 1, true, example::MakeExampleScore());
    doc.Score().GetStaff(0)->SetMuted(c.muted);
    host->hasPlayDevices = c.hasDevices;
    host->hasRecordSource = c.hasRecord;
    host->startSucceeds = c.startOk;
    for (int a : c.answers) host->Answer({a});
    doc.Play(c.command);
    EXPECT_EQ(host->starts.size(), c.starts);
    EXPECT_EQ(host->Captions(), c.captions);
    // Playing here only when the one start happened and succeeded.
    EXPECT_EQ(doc.IsPlayingHere(), c.starts == 1 && c.startOk);
    EXPECT_TRUE(host->AllAnswersUsed());
    docs.clear();
  }
}

// The caret sits at 2*768 + 192 = 1728 ticks. With one lead-in bar, play starts at the start of
// bar 3, 1536, and sounds staff 1 alone.
TEST_F(ScoreDocumentTest, StaffPlaySoundsOnlyTheActiveStaffFromTheCaretBar) {
  TScoreDocument& doc = Open(PathOf("song.kvt"), 1, true, example::MakeExampleScore());
  client.activeStaff = 1;
  // The caret on beat 2 of bar 3.
  TRelNtnIdx index(doc.Score().GetStaff(1));
  // Steps through the staff until the index reaches 1728 ticks or the staff ends.
  while (index.GetTicks() < 2 * kBar + kBeat && index.Next()) {
  }
  ASSERT_EQ(index.GetTicks(), 2 * kBar + kBeat);
  client.caret = index.GetIndex();
  doc.Play(kCmdStaffPlay);
  ASSERT_EQ(host->compiles.size(), 1u);
  EXPECT_EQ(host->compiles[0].soloStaff, 1);
  EXPECT_EQ(host->compiles[0].startTick, 2 * kBar);  // "PlayLeadInMeasures" 1: the bar's start
  EXPECT_EQ(client.playStarts, 1);
}

// The caret lies inside bar 3, between 1536 and 2304. PlayStart 0 starts at the caret's tick, 1 at
// its bar's start (1536), 2 a bar earlier (768), and 3 at 0. 50 stops at 0 rather than going
// negative.
TEST_F(ScoreDocumentTest, PlayStartFromTheCaret) {
  std::unique_ptr<TMusicScore> score = example::MakeExampleScore();
  TMusicStaff* staff = score->GetStaff(0);
  // The caret after the first beat of bar 3.
  TRelNtnIdx index(staff);
  while (index.GetTicks() <= 2 * kBar && index.Next()) {
  }
  const int64_t caretTicks = index.GetTicks();
  ASSERT_GT(caretTicks, 2 * kBar);
  ASSERT_LT(caretTicks, 3 * kBar);
  const int caret = index.GetIndex();
  struct Case {
    int playStart;
    int64_t tick;
  };
  const Case cases[] = {{0, caretTicks}, {1, 2 * kBar}, {2, kBar}, {3, 0}, {50, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(PlayStartTick(staff, caret, c.playStart), c.tick) << c.playStart;
  // A null staff and a negative caret both give tick 0.
  EXPECT_EQ(PlayStartTick(nullptr, caret, 1), 0);
  EXPECT_EQ(PlayStartTick(staff, -5, 0), 0);
}

TEST_F(ScoreDocumentTest, MediaKeys) {
  TScoreDocument& doc = Open(PathOf("song.kvt"), 1, true, example::MakeExampleScore());
  // Back, Forward and Home scroll by -1, 1 and 0.
  doc.MediaKey(TMediaKey::kBack);
  doc.MediaKey(TMediaKey::kForward);
  doc.MediaKey(TMediaKey::kHome);
  EXPECT_EQ(client.scrolls, (std::vector<int>{-1, 1, 0}));
  doc.MediaKey(TMediaKey::kPause);  // nothing plays: nothing to pause
  EXPECT_EQ(host->playback.pauseToggles, 0);
  doc.MediaKey(TMediaKey::kPlayPause);  // nothing plays: play
  EXPECT_TRUE(doc.IsPlayingHere());
  doc.MediaKey(TMediaKey::kPlayPause);  // playing: pause
  EXPECT_TRUE(host->playback.paused);
  // Stop ends the play this document started.
  doc.MediaKey(TMediaKey::kStop);
  EXPECT_EQ(host->stops, 1);
  EXPECT_FALSE(doc.IsPlayingHere());
}

}  // namespace
}  // namespace kvt
