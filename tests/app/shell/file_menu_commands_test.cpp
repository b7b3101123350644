// The frame's commands of new scores and recent files, with the dialogs scripted: New from the
// blank score, a template, a failed and a browsed template; Paste as New File; History; the
// recent files in the File menu; the online guide through a recording URL opener.
#include "app/shell/file_menu_commands.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <filesystem>
#include <fstream>

#include "app/editor/score_document.h"
#include "app/editor/score_window.h"
#include "app/shell/app_folders.h"
#include "app/shell/file_services.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_file.h"
#include "app/shell/tarlowmede_app.h"
#include "notation/staff/music_staff.h"
#include "tests/app/shell/discard_score_windows.h"
#include "tests/app/shell/scripted_file_dialogs.h"
#include "tests/app/shell/shell_test_env.h"
#include "tests/tools/recording_message_box.h"
#include "tools/command_table.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

constexpr char kMenuTestScoreText[] =
    "!TarlowmedeRazadove(2.75)\n"
    "|SongInfo|Title:\"Browsed\"\n"
    "|AddStaff|Name:\"Melody\"|Label:\"M\"|Group:\"Standard\"\n"
    "|Clef|Type:Treble\n"
    "|Note|Dur:4th|Pos:0\n"
    "|Note|Dur:4th|Pos:1\n"
    "|AddStaff|Name:\"Bass\"|Label:\"B\"|Group:\"Standard\"\n"
    "|Clef|Type:Bass\n"
    "|Rest|Dur:Whole\n"
    "!TarlowmedeRazadove-End\n";

// Stands in for the desktop opener: each URL is only appended to the caller's vector and reported
// as opened. It holds a reference, so the vector must outlive the opener, which is why the test
// puts the desktop opener back before its vector goes out of scope.
class TRecordingUrlOpener final : public TUrlOpener {
public:
  explicit TRecordingUrlOpener(std::vector<std::string>& urls) : urls(urls) {}
  bool OpenUrl(const std::string& url) override {
    urls.push_back(url);
    return true;
  }

private:
  std::vector<std::string>& urls;
};

// Each test runs on the one running application and its frame. Members are initialized in
// declaration order, so app must stay above scripted, which is built from it, and scripted above
// dialogs, which points into it.
class FileMenuCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    frame = &app.InitMainWindow();
    // A folder per test name keeps the files of one test out of another's way.
    folder = fs::path(test::ShellTestFolder()) / "menu" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(folder);
  }
  void TearDown() override {
    // Windows left by a test close without a save question. The web settings are reset so a site
    // set by the online guide test cannot enable its command in later tests.
    test::DiscardScoreWindows(*frame);
    app.Files().SetWeb(TWebSettings());
  }

  std::string WriteScore(const char* name) {
    const std::string path = (folder / name).string();
    std::ofstream(path) << kMenuTestScoreText;
    return path;
  }
  TScoreWindow* OnlyWindow() {
    const std::vector<QMdiSubWindow*> windows = frame->ScoreWindows();
    // Null when there are no windows, several, or one that is not a score window. The tests use
    // this to check that exactly one window was made.
    return windows.size() == 1 ? dynamic_cast<TScoreWindow*>(windows[0]) : nullptr;
  }
  // The number after the prefix of an untitled window's name; -1 for another name.
  static int TitleNumber(TScoreWindow& window, const std::string& prefix) {
    const std::string name = window.Document().FileName();
    // rfind at position 0 is a starts-with test. For "CLIP12" and prefix "CLIP" the result is 12.
    // std::stoi throws if no digits follow the prefix.
    if (name.rfind(prefix, 0) != 0) return -1;
    return std::stoi(name.substr(prefix.size()));
  }

  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame* frame = nullptr;
  // The file dialogs answer as the test sets their fields in dialogs, and record what they were
  // shown.
  test::TScriptedFileDialogsScope scripted{app};
  test::TScriptedFileDialogs* dialogs = &scripted.Dialogs();
  fs::path folder;
  // Collects the message boxes raised, so a case can count them.
  test::TRecordingMessageBoxService boxes;
};

TEST_F(FileMenuCommandsTest, BlankScoreNeedsTheFileInfoAndGetsANumberedTitle) {
  // IDOK with an empty template path stands for the blank score. With infoOk false, File Info is
  // cancelled and no window may appear.
  dialogs->templateResult = IDOK;
  dialogs->templatePath = "";
  dialogs->infoOk = false;
  EXPECT_TRUE(app.Commands().Execute(2));
  EXPECT_TRUE(frame->ScoreWindows().empty()) << "Cancel in File Info makes nothing";
  // The template dialog must have been opened in the application's templates folder.
  EXPECT_EQ(dialogs->templateFolders.back(), app.GetFolder(kFolderTemplates));

  dialogs->infoOk = true;
  app.Commands().Execute(2);
  TScoreWindow* window = OnlyWindow();
  ASSERT_NE(window, nullptr);
  const int first = TitleNumber(*window, "SONG");
  EXPECT_GE(first, 1);
  EXPECT_TRUE(window->Document().IsUntitled());
  EXPECT_EQ(window->Document().OpenMode(), kOpenNew);
  const TMusicScore& score = window->Document().Score();
  EXPECT_EQ(score.GetStaffCount(), 1);
  EXPECT_EQ(std::u16string(score.GetSongInfoText(kSongTitle)), u"Typed Title");

  app.Commands().Execute(2);
  const std::vector<QMdiSubWindow*> windows = frame->ScoreWindows();
  ASSERT_EQ(windows.size(), 2u);
  // The untitled counter is shared across runs, so the next blank score takes the following
  // number.
  EXPECT_EQ(TitleNumber(*dynamic_cast<TScoreWindow*>(windows[1]), "SONG"), first + 1);
}

// The blank score's File Info offers this year's copyright notice for the user to complete.
TEST_F(FileMenuCommandsTest, BlankScoreStartsWithTheDefaultCopyright) {
  dialogs->templateResult = IDOK;
  dialogs->templatePath = "";
  dialogs->infoOk = true;
  app.Commands().Execute(2);
  ASSERT_EQ(dialogs->shownInfo.size(), 1u);
  const std::u16string expected = u"Copyright \u00A9 " +
                                  QString::number(QDate::currentDate().year()).toStdU16String() +
                                  u" <Name>";
  EXPECT_EQ(std::u16string(dialogs->shownInfo[0].Get(kSongCopyright1)), expected);
  TScoreWindow* window = OnlyWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(std::u16string(window->Document().Score().GetSongInfoText(kSongCopyright1)), expected);
}

TEST_F(FileMenuCommandsTest, TemplatesAsChosenBrowsedOrFailed) {
  const std::string path = WriteScore("Band.KVTTXT");
  dialogs->infoOk = true;
  struct Case {
    const char* name;
    int result;
    std::string chosen;
    std::string browsed;
    // -1 for staves means the case expects no window at all.
    int staves;       // -1: no window
    int melodyItems;  // the first staff's items
    bool failed;
  } cases[] = {
      {"template as it is", IDOK, path, "", 2, 5, false},
      {"browsed: music emptied", kTemplateBrowse, "", path, 2, 3, false},
      {"browse cancelled", kTemplateBrowse, "", "", -1, 0, false},
      {"failed: a blank score after the message", IDOK, (folder / "none.kvt").string(), "", 1, 2,
       true},
      {"dialog cancelled", IDCANCEL, "", "", -1, 0, false},
  };
  // Each case deletes its window at the end, so OnlyWindow sees only the window that case made.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs->templateResult = c.result;
    dialogs->templatePath = c.chosen;
    dialogs->browsedPath = c.browsed;
    // Cleared per case, so only the failed case's single box is counted.
    boxes.boxes.clear();
    app.Commands().Execute(2);
    TScoreWindow* window = OnlyWindow();
    if (c.staves < 0) {
      EXPECT_EQ(window, nullptr);
      continue;
    }
    ASSERT_NE(window, nullptr);
    const TMusicScore& score = window->Document().Score();
    EXPECT_EQ(score.GetStaffCount(), c.staves);
    EXPECT_EQ(score.GetStaff(0)->GetItemCount(), c.melodyItems);
    EXPECT_TRUE(window->Document().IsUntitled()) << "a template is never the file saved to";
    // A failed template raises one box, captioned with the chosen path, and then still opens a
    // blank score with one staff.
    ASSERT_EQ(boxes.boxes.size(), c.failed ? 1u : 0u);
    if (c.failed) {
      EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Template failed to load."));
      EXPECT_EQ(boxes.boxes[0].caption, QString::fromStdString(c.chosen));
    } else {
      // "Browsed" is the SongInfo title in the score text: File Info is seeded from the template's
      // own information.
      EXPECT_EQ(std::u16string(dialogs->shownInfo.back().Get(kSongTitle)), u"Browsed")
          << "File Info starts from the template's information";
    }
    // Marked saved first so deleting the window asks no question.
    window->Document().MarkSaved();
    delete window;
  }
}

TEST_F(FileMenuCommandsTest, PasteWithoutAWindowMakesNumberedClips) {
  QGuiApplication::clipboard()->setText(QString::fromLatin1(kMenuTestScoreText));
  // The command is enabled only while the clipboard holds text; it is checked disabled after the
  // clipboard is cleared below.
  ASSERT_TRUE(app.Commands().IsEnabled(54));
  app.Commands().Execute(54);
  app.Commands().Execute(54);
  std::vector<QMdiSubWindow*> windows = frame->ScoreWindows();
  ASSERT_EQ(windows.size(), 2u);
  auto* first = dynamic_cast<TScoreWindow*>(windows[0]);
  // Two pastes in a row make CLIP n and CLIP n+1.
  const int number = TitleNumber(*first, "CLIP");
  EXPECT_EQ(TitleNumber(*dynamic_cast<TScoreWindow*>(windows[1]), "CLIP"), number + 1);
  EXPECT_EQ(first->Document().OpenMode(), kOpenPasteNew);
  EXPECT_EQ(first->Document().Score().GetStaffCount(), 2);

  // Paste does the same while no window takes it.
  for (QMdiSubWindow* window : frame->ScoreWindows()) delete window;
  // Command 34 with no window open also makes a clip. It takes n+2, so both commands share the
  // CLIP counter.
  app.Commands().Execute(34);
  windows = frame->ScoreWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(TitleNumber(*dynamic_cast<TScoreWindow*>(windows[0]), "CLIP"), number + 2);

  for (QMdiSubWindow* window : frame->ScoreWindows()) delete window;
  // Text that is not a score makes no window.
  QGuiApplication::clipboard()->setText(QStringLiteral("just words"));
  app.Commands().Execute(54);
  EXPECT_TRUE(frame->ScoreWindows().empty());
  QGuiApplication::clipboard()->clear();
  EXPECT_FALSE(app.Commands().IsEnabled(54));
}

TEST_F(FileMenuCommandsTest, HistoryOpensTheChosenFileAndKeepsRemovals) {
  const std::string kept = WriteScore("Kept.kvttxt");
  TRecentFiles& recent = app.Files().Recent();
  recent.Clear();
  recent.Add("/gone/Removed.kvt");
  recent.Add(kept);
  // The dialog is shown the newest entry first. The script drops the last entry,
  // "/gone/Removed.kvt", and chooses entry 0, the kept file.
  dialogs->history = [](THistoryList& list) {
    list.entries.pop_back();
    list.chosen = 0;
  };
  app.Commands().Execute(16);
  EXPECT_EQ(dialogs->shownHistory.back(), (std::vector<std::string>{kept, "/gone/Removed.kvt"}));
  TScoreWindow* window = OnlyWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Document().IsFile(kept));
  EXPECT_EQ(window->Document().OpenMode(), kOpenRecent);
  // The removal made in the dialog persists, and opening the kept file leaves it as the only
  // entry.
  EXPECT_EQ(recent.Entries(), std::vector<std::string>{kept});
}

// A file a second start hands over while the dialog is open keeps its entry; what the dialog
// removed is gone.
TEST_F(FileMenuCommandsTest, HistoryKeepsAFileHandedOverWhileItWasOpen) {
  const std::string handed = WriteScore("Handed.kvttxt");
  TRecentFiles& recent = app.Files().Recent();
  recent.Clear();
  recent.Add("/gone/Removed.kvt");
  recent.Add("/old/Kept.kvt");
  dialogs->history = [this, handed](THistoryList& list) {
    // A file handed over while the dialog is open goes to the front of the list. The dialog's own
    // removal must still apply afterwards, leaving both the handed file and the old kept entry.
    frame->HandleHandOver({{THandOverKind::kArgument, handed}});
    list.entries.pop_back();  // Remove on "/gone/Removed.kvt"
  };
  app.Commands().Execute(16);
  ASSERT_NE(OnlyWindow(), nullptr);
  EXPECT_EQ(recent.Entries(), (std::vector<std::string>{handed, "/old/Kept.kvt"}));
}

TEST_F(FileMenuCommandsTest, FileMenuShowsTheRecentFiles) {
  const std::string open = WriteScore("Open & Shut.kvttxt");
  TRecentFiles& recent = app.Files().Recent();
  recent.Clear();
  recent.Add("/gone/Missing.kvt");
  // The history script is not set in this test, so nothing is chosen; the command only runs.
  app.Commands().Execute(16);                 // nothing chosen
  OpenFileByPath(*frame, open, kOpenDialog);  // the window adds its file
  ASSERT_EQ(recent.Entries().front(), open);
  QMenu* fileMenu = frame->menuBar()->actions().front()->menu();
  ASSERT_NE(fileMenu, nullptr);
  UpdateRecentFilesMenu(*frame, *fileMenu);
  std::vector<QAction*> entries;
  for (QAction* action : fileMenu->actions()) {
    // Recent entries are the actions whose text is '&' followed by a digit.
    if (action->text().startsWith(QLatin1Char('&')) && action->text().at(1).isDigit())
      entries.push_back(action);
  }
  ASSERT_EQ(entries.size(), 2u);
  // The '&' in the file name is doubled so Qt shows it instead of taking it as a mnemonic. Checked
  // marks a file open in a window; a missing file is disabled.
  EXPECT_EQ(entries[0]->text(), QStringLiteral("&1 Open && Shut.kvttxt"));
  EXPECT_TRUE(entries[0]->isChecked()) << "open in a window";
  EXPECT_TRUE(entries[0]->isEnabled());
  EXPECT_EQ(entries[1]->text(), QStringLiteral("&2 Missing.kvt"));
  EXPECT_FALSE(entries[1]->isEnabled()) << "the file is gone";
  // They stand before Exit, and a second fill replaces them.
  UpdateRecentFilesMenu(*frame, *fileMenu);
  const QList<QAction*> actions = fileMenu->actions();
  EXPECT_EQ(actions.back(), app.Commands().Action(13));
  // Refilling the menu replaces the entries rather than adding a second set, and the command 13
  // action stays last.
  EXPECT_EQ(std::count_if(actions.begin(), actions.end(),
                          [](QAction* a) { return a->text().startsWith(QStringLiteral("&1 ")); }),
            1);
}

// Only the file name is shown. The 104-character name of case three is cut to its first 80
// characters plus "...", while the exactly 80-character name of case four is kept whole.
TEST(RecentMenuText, NumberNameAndCut) {
  const std::string longName(100, 'n');
  struct Case {
    int number;
    std::string path;
    std::string text;
  } cases[] = {
      {1, "/a/b/Song.kvt", "&1 Song.kvt"},
      {9, "/a/R&B.kvttxt", "&9 R&&B.kvttxt"},
      {2, "/a/" + longName + ".kvt", "&2 " + std::string(80, 'n') + "..."},
      {3, "/a/" + std::string(76, 'x') + ".kvt", "&3 " + std::string(76, 'x') + ".kvt"},
  };
  for (const Case& c : cases) EXPECT_EQ(RecentMenuText(c.number, c.path), c.text) << c.path;
}

TEST_F(FileMenuCommandsTest, OnlineGuideGoesToTheDesktopOnlyWithASite) {
  std::vector<std::string> urls;
  app.Files().SetUrlOpener(std::make_unique<TRecordingUrlOpener>(urls));
  // With no web site set, the guide command stays disabled.
  EXPECT_FALSE(app.Commands().IsEnabled(207)) << "no site set";
  TWebSettings web;
  web.webSite = "https://guide.example/";
  app.Files().SetWeb(web);
  EXPECT_TRUE(app.Commands().IsEnabled(207));
  app.Commands().Execute(207);
  // The opened URL is the site with the guide's query appended.
  EXPECT_EQ(urls, std::vector<std::string>{"https://guide.example/?show=kvt,userguide,2.75"});
  // Restored while urls still lives, since the recorder refers to it.
  app.Files().SetUrlOpener(std::make_unique<TDesktopUrlOpener>());
}

}  // namespace
}  // namespace kvt
