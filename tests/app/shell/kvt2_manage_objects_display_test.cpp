// kvt2 under a real (virtual) display, as a user fetches a plug-in: Ctrl+J opens Manage
// Objects, "Online Synch" asks, OK downloads from the object server of the settings (a local
// server of the test) the plug-in that differs from the installed one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/shell/kvt2_display_fixture.h"
#include "tests/utils/local_http_server.h"
#include "tests/utils/process_runner.h"
#include "tests/utils/virtual_display.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

// Serves the plug-in from a local HTTP server, writes an installed copy and settings that point
// the user plug-in folder and object server at it, then runs kvt2 with the proxy variables given
// empty values. Ctrl+J, Alt+S and Return are sent through the display, and the test waits until
// the downloaded file equals the served body. It then closes Manage Objects with Escape and quits.
// All assertions come after the runner thread joins.
constexpr char kNewPlugin[] = "return { fetched = true }\n";
constexpr char kGizmoPath[] = "/manage-objects/?t=Gizmo&v=2.75";

class Kvt2ManageObjectsDisplayTest : public test::TKvt2DisplayFixture {
protected:
  void SetUp() override {
    if (!test::TVirtualDisplay::IsAvailable()) GTEST_SKIP() << "Xvfb and xdotool are needed";
    StartDisplay("manage_objects_home");
  }
};

TEST_F(Kvt2ManageObjectsDisplayTest, OnlineSynchDownloadsTheChangedPlugin) {
  test::TLocalHttpServer server;
  ASSERT_GT(server.Port(), 0);
  server.Route("HEAD /?vercheck=kvtobj,2.75",
               "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nETag: \"2.75\"\r\n\r\n");
  server.Route(std::string("HEAD ") + kGizmoPath,
               "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nETag: \"0123abcd\"\r\n\r\n");
  // Content-Length is sizeof minus the terminating null: 27 - 1 = 26 bytes of plug-in text.
  server.Route(std::string("GET ") + kGizmoPath,
               "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(sizeof kNewPlugin - 1) +
                   "\r\n\r\n" + kNewPlugin);
  const fs::path plugins = home / "plugins";
  fs::create_directories(plugins);
  // The installed plug-in differs from the served one; the last check shows the download leaves it
  // untouched.
  std::ofstream(plugins / "Gizmo.kvtuser.lua", std::ios::binary) << "return {}\n";
  WriteSettings("[Folders]\nUserPlugins=" + plugins.string() +
                "\n[Internet]\nObjectServer=http://127.0.0.1:" + std::to_string(server.Port()) +
                "\n");
  // The download lands beside the installed file under its own name.
  const fs::path download = plugins / "Gizmo.kvtuser.dl";

  // The local server is reached directly, whatever proxy the machine names.
  std::vector<std::string> environment = Environment();
  for (const char* proxy : {"http_proxy=", "HTTP_PROXY=", "all_proxy=", "ALL_PROXY="})
    environment.emplace_back(proxy);
  test::TProcessResult run;
  std::thread runner([&] {
    run = test::RunProcess({"/usr/bin/timeout", "90", KVT2_EXECUTABLE}, environment);
  });
  std::string manage;
  std::string ask;
  const std::string window = screen.WaitForWindow("^Tarlowmede Razadove", 200);
  if (!window.empty()) manage = KeysUntilWindow(window, {"ctrl+j"}, "^Manage Objects$");
  if (!manage.empty()) {
    ask = KeysUntilWindow(manage, {"alt+s"}, "^Online Synch$");
    if (!ask.empty()) {
      PressKeys(ask, {"Return"});
      // Only a file whose whole text equals the served body passes, so a partly written download
      // keeps the wait going.
      EXPECT_TRUE(WaitForFileText(download, [](const std::string& text) {
        return text == kNewPlugin;
      })) << "the changed plug-in was not downloaded whole";
    }
    // Up to six Escapes are sent while the dialog still shows, each waiting up to two seconds for
    // it to close.
    for (int attempt = 0; attempt < 6 && !screen.WaitForWindow("^Manage Objects$", 1).empty();
         ++attempt) {
      PressKeys(manage, {"Escape"});
      screen.WaitForNoWindow("^Manage Objects$", std::chrono::seconds(2));
    }
  }
  if (!window.empty()) QuitFrame(window);
  // Joined before any ASSERT can return, since destroying a joinable std::thread calls
  // std::terminate.
  runner.join();
  ASSERT_FALSE(window.empty()) << "kvt2 showed no window: " << run.err;
  ASSERT_FALSE(manage.empty()) << "Ctrl+J showed no Manage Objects: " << run.err;
  ASSERT_FALSE(ask.empty()) << "Online Synch asked nothing: " << run.err;
  EXPECT_EQ(test::ReadWholeFile(download.string()), kNewPlugin);
  EXPECT_EQ(test::ReadWholeFile((plugins / "Gizmo.kvtuser.lua").string()), "return {}\n")
      << "installing is the user's";
}

}  // namespace
}  // namespace kvt
