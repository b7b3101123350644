// "Manage Objects", offscreen: the rows from a score or the loaded types, a new type from the
// template, installing a download (the old plug-in kept as ".bak"), deleting a source, and an
// online synchronisation against a local server seen through the status bar and the list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/dialogs/user_objects/edit_code_dialog.h"
#include "app/dialogs/user_objects/manage_objects_dialog.h"
#include "app/dialogs/user_objects/user_type_name_dialog.h"
#include "scripting/user_object_plugins.h"
#include "tests/scripting/sandbox_fixture.h"
#include "tests/tools/recording_message_box.h"
#include "tests/tools/when_modal.h"
#include "tests/utils/local_http_server.h"
#include "tests/utils/temp_folder.h"
#include "tools/column_header.h"
#include "tools/column_list_box.h"
#include "tools/message_box_service.h"
#include "utils/md5.h"

namespace kvt {
namespace {

// kPlugin is the content of the two plug-ins written in SetUp. kTemplate is the text a new type's
// file must receive.
constexpr char kPlugin[] = "return {}\n";
constexpr char kTemplate[] = "-- a new type\nreturn {}\n";

// Reads the whole file as bytes. A missing file gives an empty string, because the failed stream
// yields no characters.
std::string ReadManagedFile(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

using TRows = std::vector<std::vector<std::string>>;

// Each test starts with Marker and Capo plug-ins in a fresh folder, loaded into a plug-in set on
// the sandbox host. sources carries the template, version 2.75, and an openUrl that records the
// address instead of opening it.
class ManageObjectsTest : public test::SandboxTest {
protected:
  void SetUp() override {
    SandboxTest::SetUp();
    // Clears any proxy the environment names, so nothing sits between the synch and the local test
    // server.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
      ::unsetenv(name);
    std::ofstream(PluginFilePath(folder.Path(), "Marker"), std::ios::binary) << kPlugin;
    std::ofstream(PluginFilePath(folder.Path(), "Capo"), std::ios::binary) << kPlugin;
    plugins = std::make_unique<TUserObjectPlugins>(*host);
    // The plug-ins are loaded only after both files exist, so both types count as loaded before
    // any dialog is built.
    plugins->LoadPluginFolder(folder.Path());
    sources.templateText = kTemplate;
    sources.version = "2.75";
    sources.openUrl = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
  }
  std::string Path(const char* type) const { return PluginFilePath(folder.Path(), type); }
  std::string Download(const char* type) const { return DownloadFilePath(folder.Path(), type); }
  static std::string Status(const TKVUserObjInfoDlg& dialog) {
    return dialog.StatusBar().currentMessage().toStdString();
  }
  // Lets queued notices arrive until the status bar shows the text; false after 20 s.
  static bool WaitForStatus(TKVUserObjInfoDlg& dialog, const std::string& text) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
      // Each pass handles events for up to 20 ms, so notices queued by the synch thread reach the
      // status bar before the check.
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      if (Status(dialog) == text) return true;
    }
    return false;
  }

  TTempFolder folder;
  std::unique_ptr<TUserObjectPlugins> plugins;
  TManageObjectsSources sources;
  std::vector<std::string> opened;
};

// From a score, the rows are its types with their counts, plus Y or N for whether a plug-in is
// loaded; "Missing" has none, so N. Without a score, the loaded types show with an empty count.
TEST_F(ManageObjectsTest, RowsAreTheScoresTypesWithCountsElseTheLoadedOnes) {
  sources.fromScore = true;
  sources.scoreTypes = {"Marker", "Missing"};
  sources.scoreCounts = {3, 1};
  {
    TKVUserObjInfoDlg dialog(nullptr, *plugins, sources);
    EXPECT_EQ(dialog.ShownRows(), (TRows{{"Marker", "3", "Y"}, {"Missing", "1", "N"}}));
    EXPECT_EQ(Status(dialog), TKVUserObjInfoDlg::kStartText);
    EXPECT_EQ(dialog.ListBox().RowCount(), 2);
    // A click on "Used" sorts by the counts.
    dialog.show();
    TKVColumnHeader& header = dialog.ListBox().Header();
    // The point lies 10 pixels into the second column, "Used". Ascending counts put Missing (1)
    // before Marker (3).
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                      QPoint(header.GetColumnWidth(0) + 10, header.height() / 2));
    EXPECT_EQ(dialog.ShownRows(), (TRows{{"Missing", "1", "N"}, {"Marker", "3", "Y"}}));
  }
  sources.fromScore = false;
  TKVUserObjInfoDlg dialog(nullptr, *plugins, sources);
  TRows shown = dialog.ShownRows();
  // Sorted here because the test does not fix the order of the loaded types.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (TRows{{"Capo", "", "Y"}, {"Marker", "", "Y"}}));
  // Ascending, or descending when ascending moved nothing; either way the next click turns it.
  dialog.SortByColumn(0);
  const TRows first = dialog.ShownRows();
  dialog.SortByColumn(0);
  const TRows second = dialog.ShownRows();
  EXPECT_TRUE(first == shown || second == shown) << "one of them ascending";
  // The second sort gives exactly the first order reversed.
  EXPECT_TRUE(std::equal(first.begin(), first.end(), second.rbegin(), second.rend()));
}

TEST_F(ManageObjectsTest, ButtonsWithoutTheirSettingsAreNotOffered) {
  TKVUserObjInfoDlg bare(nullptr, *plugins, sources);
  EXPECT_TRUE(bare.Control(TKVUserObjInfoDlg::kSynchId)->isHidden()) << "no server";
  EXPECT_TRUE(bare.Control(TKVUserObjInfoDlg::kBrowseId)->isHidden()) << "no web site";
  // Selection ignores case: "marker" finds Marker. Without a web site, the row menu still offers
  // no Find Online.
  ASSERT_TRUE(bare.SelectType("marker"));
  EXPECT_FALSE(bare.RowMenuState().findOnline);

  sources.webSite = "https://objects.example/";
  sources.repositoryServer = "objects.example";
  TKVUserObjInfoDlg dialog(nullptr, *plugins, sources);
  EXPECT_FALSE(dialog.Control(TKVUserObjInfoDlg::kSynchId)->isHidden());
  ASSERT_TRUE(dialog.SelectType("Marker"));
  dialog.FindOnline();
  dialog.BrowseOnline();
  dialog.OpenSourceFolder();
  // Find Online adds the type and version query to the site's lookup page, and the trailing slash
  // of the web site is not doubled. Browse opens the bare page. OpenSourceFolder passes the
  // plug-in folder path to openUrl.
  EXPECT_EQ(opened, (std::vector<std::string>{
                        "https://objects.example/manage-objects/?t=Marker&v=2.75",
                        "https://objects.example/manage-objects/", folder.Path()}));
}

TEST_F(ManageObjectsTest, NewTypeIsWrittenFromTheTemplateListedAndSelected) {
  TKVUserObjInfoDlg dialog(nullptr, *plugins, sources);
  test::WhenModal<TUserTypeNameDlg>([](TUserTypeNameDlg& ask) {
    // The name dialog opens on a default name and takes at most 64 characters; "  Gizmo " is
    // trimmed to "Gizmo".
    EXPECT_EQ(ask.Edit().text(), QStringLiteral("newObject.test"));
    EXPECT_EQ(ask.Edit().maxLength(), 64);
    ask.Edit().setText(QStringLiteral("  Gizmo "));
    ask.accept();
  });
  dialog.NewType();
  EXPECT_EQ(Status(dialog), "Added new type 'Gizmo'");
  EXPECT_EQ(dialog.SelectedType(), "Gizmo");
  EXPECT_EQ(ReadManagedFile(Path("Gizmo")), kTemplate);
  EXPECT_TRUE(plugins->IsTypeLoaded("Gizmo"));

  // An existing file is kept, and a type already listed is only selected.
  const size_t rows = dialog.ShownRows().size();
  // Adding a type that is already listed returns true, writes nothing and only selects its row.
  EXPECT_TRUE(dialog.AddType("Marker"));
  EXPECT_EQ(ReadManagedFile(Path("Marker")), kPlugin);
  EXPECT_EQ(dialog.ShownRows().size(), rows);
  EXPECT_EQ(dialog.SelectedType(), "Marker");
  // Invalid or empty names return false and add no row.
  for (const char* bad : {"bad/name", ".hidden", ""}) EXPECT_FALSE(dialog.AddType(bad)) << bad;
  EXPECT_EQ(dialog.ShownRows().size(), rows);
}

TEST_F(ManageObjectsTest, InstallAsksThenKeepsTheOldPluginAsBackup) {
  // developerId "7" marks the type "Mine.7" as the user's own, which puts the extra warning in
  // front of its question.
  sources.developerId = "7";
  std::ofstream(Download("Marker"), std::ios::binary) << "return { new = 1 }\n";
  std::ofstream(Download("Mine.7"), std::ios::binary) << "return {}\n";
  sources.fromScore = true;
  sources.scoreTypes = {"Marker", "Mine.7"};
  sources.scoreCounts = {1, 1};
  TKVUserObjInfoDlg dialog(nullptr, *plugins, sources);
  test::TRecordingMessageBoxService boxes;
  struct Case {
    const char* type;
    const char* button;
    const char* question;
  } cases[] = {
      {"Marker", "Update", "Are you sure that you want to 'Update' this?"},
      {"Mine.7", "Install",
       "You probably created this file.\n\nAre you sure that you want to 'Install' this?"},
  };
  // Each type has a download waiting. Its code dialog's first button reads Update for a type with
  // a plug-in and Install for one without, and it asks once before installing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    boxes.boxes.clear();
    ASSERT_TRUE(dialog.SelectType(c.type));
    ASSERT_TRUE(dialog.RowMenuState().install);
    std::string button;
    test::WhenModal<TEditCodeDlg>([&button](TEditCodeDlg& code) {
      button = code.FirstButton().text().toStdString();
      code.FirstButton().click();
    });
    dialog.ActivateSelected();
    EXPECT_EQ(button, c.button);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text.toStdString(), c.question);
    EXPECT_EQ(Status(dialog), std::string("Installed '") + c.type + "'");
    // The install consumes the download file.
    EXPECT_FALSE(std::filesystem::exists(DownloadFilePath(folder.Path(), c.type)));
  }
  EXPECT_EQ(ReadManagedFile(Path("Marker")), "return { new = 1 }\n");
  // The replaced plug-in survives at the backup path with its old text.
  EXPECT_EQ(ReadManagedFile(PluginBackupPath(folder.Path(), "Marker")), kPlugin);
  // Mine.7 now has a loaded plug-in, so its row turns to Y.
  EXPECT_EQ(dialog.ShownRows(), (TRows{{"Marker", "1", "Y"}, {"Mine.7", "1", "Y"}}));

  // Cancelled in the question: nothing moves.
  std::ofstream(Download("Marker"), std::ios::binary) << "return { newer = 1 }\n";
  boxes.Answer(IDCANCEL);
  ASSERT_TRUE(dialog.SelectType("Marker"));
  test::WhenModal<TEditCodeDlg>([](TEditCodeDlg& code) {
    code.FirstButton().click();  // asks; Cancel keeps the code dialog open
    code.reject();
  });
  // After the cancelled question, both the plug-in and the newer download stay as they were.
  dialog.InstallSelected();
  EXPECT_EQ(ReadManagedFile(Path("Marker")), "return { new = 1 }\n");
  EXPECT_TRUE(std::filesystem::exists(Download("Marker")));
}

// Capo has both a plug-in and a download, so the row menu offers install, view and delete. Delete
// removes both files and unloads the type, after which none of those entries is offered.
TEST_F(ManageObjectsTest, DeleteRemovesTheFilesAndTheType) {
  std::ofstream(Download("Capo"), std::ios::binary) << kPlugin;
  TKVUserObjInfoDlg dialog(nullptr, *plugins, sources);
  test::TRecordingMessageBoxService boxes;
  ASSERT_TRUE(dialog.SelectType("Capo"));
  const TKVUserObjInfoDlg::TRowMenu menu = dialog.RowMenuState();
  EXPECT_TRUE(menu.available && menu.install && menu.viewSource && menu.deleteSource);
  std::string button;
  test::WhenModal<TEditCodeDlg>([&button](TEditCodeDlg& code) {
    button = code.FirstButton().text().toStdString();
    code.FirstButton().click();
  });
  dialog.DeleteSelected();
  // The code dialog's first button is labelled "Delete" and confirms the removal.
  EXPECT_EQ(button, "Delete");
  EXPECT_EQ(Status(dialog), "Deleted 'Capo'");
  EXPECT_FALSE(std::filesystem::exists(Path("Capo")));
  EXPECT_FALSE(std::filesystem::exists(Download("Capo")));
  EXPECT_FALSE(plugins->IsTypeLoaded("Capo"));
  const TKVUserObjInfoDlg::TRowMenu after = dialog.RowMenuState();
  EXPECT_FALSE(after.install || after.viewSource || after.deleteSource);
}

class ManageObjectsSynchTest : public ManageObjectsTest {
protected:
  void SetUp() override {
    ManageObjectsTest::SetUp();
    // A port of 0 means the local server could not listen, so no synch test can run.
    ASSERT_GT(server.Port(), 0);
    sources.repositoryServer = "http://127.0.0.1:" + std::to_string(server.Port());
    // Answers the HEAD version check for kvtobj 2.75 with ETag "2.75", which matches
    // sources.version.
    server.Route("HEAD /?vercheck=kvtobj,2.75",
                 "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nETag: \"2.75\"\r\n\r\n");
  }
  test::TLocalHttpServer server;
};

TEST_F(ManageObjectsSynchTest, DownloadsShowInTheListAndTheStatusBar) {
  // 32 hex digits plus the terminating null.
  char same[33];
  // Marker's ETag is the MD5 of its installed text, so it is not downloaded. Fresh has another
  // ETag and a GET body, so it is the one download found.
  MD5TextHex(kPlugin, same);
  const std::string body = "return { fresh = 1 }\n";
  server.Route("HEAD " + RepositoryPath("Marker", "2.75"),
               std::string("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nETag: \"") + same +
                   "\"\r\n\r\n");
  server.Route("HEAD " + RepositoryPath("Fresh", "2.75"),
               "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nETag: \"abc\"\r\n\r\n");
  server.Route("GET " + RepositoryPath("Fresh", "2.75"),
               "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                   "\r\n\r\n" + body);
  sources.fromScore = true;
  sources.scoreTypes = {"Marker", "Fresh"};
  sources.scoreCounts = {2, 1};
  TKVUserObjInfoDlg dialog(nullptr, *plugins, sources);
  test::TRecordingMessageBoxService boxes;
  dialog.OnlineSynch();
  // Starting the synch shows exactly one message box, captioned "Online Synch", while the thread
  // runs on.
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption.toStdString(), "Online Synch");
  EXPECT_EQ(Status(dialog), "Connecting...");
  ASSERT_TRUE(dialog.SelectType("Marker"));
  // The row menu stays unavailable until the thread ends.
  EXPECT_FALSE(dialog.RowMenuState().available) << "no row menu while the thread runs";
  ASSERT_TRUE(WaitForStatus(dialog, "1 object plugin download found")) << Status(dialog);
  EXPECT_FALSE(dialog.IsSynchRunning());
  EXPECT_EQ(dialog.ShownRows(),
            (TRows{{"Marker", "2", "Y"}, {"Fresh", "1", "N (new install available)"}}));
  // The download file holds exactly the GET body, and Fresh's row now reports a new install.
  EXPECT_EQ(ReadManagedFile(Download("Fresh")), body);
  EXPECT_TRUE(dialog.RowMenuState().available);
}

TEST_F(ManageObjectsSynchTest, AbortAndCloseEndTheThread) {
  // Marker's HEAD request never answers, so the thread stays busy until it is stopped.
  server.Stall("HEAD " + RepositoryPath("Marker", "2.75"));
  sources.fromScore = true;
  sources.scoreTypes = {"Marker"};
  sources.scoreCounts = {1};
  {
    TKVUserObjInfoDlg dialog(nullptr, *plugins, sources);
    test::TRecordingMessageBoxService boxes;
    dialog.OnlineSynch();
    ASSERT_TRUE(dialog.IsSynchRunning());
    boxes.Answer(IDYES);
    // A second OnlineSynch while running asks to abort, and the IDYES answer stops the thread
    // before the call returns.
    dialog.OnlineSynch();
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].caption.toStdString(), "Synch Abort");
    EXPECT_EQ(boxes.boxes[1].text.toStdString(), "Abort the current task?");
    EXPECT_FALSE(dialog.IsSynchRunning());
    // The "Operation aborted" notice arrives only when events are processed.
    QApplication::processEvents();
    EXPECT_EQ(Status(dialog), "Operation aborted");
  }
  TKVUserObjInfoDlg dialog(nullptr, *plugins, sources);
  test::TRecordingMessageBoxService boxes;
  dialog.OnlineSynch();
  ASSERT_TRUE(dialog.IsSynchRunning());
  QElapsedTimer timer;
  timer.start();
  // Closing must stop a stalled run in under a second, without waiting for the server.
  dialog.reject();
  EXPECT_FALSE(dialog.IsSynchRunning());
  EXPECT_LT(timer.elapsed(), 1000);
}

// Regression: the finishing notice of a run, taken after the next run had started, waited
// for that run to end, and the window hung while its server kept silent.
TEST_F(ManageObjectsSynchTest, LateNoticeOfAnEarlierRunDoesNotWaitForTheNext) {
  server.Route("HEAD " + RepositoryPath("Marker", "2.75"),
               "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nETag: \"abc\"\r\n\r\n");
  sources.fromScore = true;
  sources.scoreTypes = {"Marker"};
  sources.scoreCounts = {1};
  TKVUserObjInfoDlg dialog(nullptr, *plugins, sources);
  test::TRecordingMessageBoxService boxes;
  dialog.OnlineSynch();
  // The run ends; its notices wait in the event queue.
  for (int i = 0; i < 2000 && dialog.IsSynchRunning(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_FALSE(dialog.IsSynchRunning());
  // The second run stalls, so any notice that waited for it would block the next call.
  server.Stall("HEAD " + RepositoryPath("Marker", "2.75"));
  dialog.OnlineSynch();
  ASSERT_TRUE(dialog.IsSynchRunning());
  QElapsedTimer timer;
  timer.start();
  // Delivers the first run's late notices. They must be handled within 2 s and leave the second
  // run going.
  QApplication::processEvents();
  EXPECT_LT(timer.elapsed(), 2000);
  EXPECT_TRUE(dialog.IsSynchRunning());
  // Closing ends the stalled second run.
  dialog.reject();
}

}  // namespace
}  // namespace kvt
