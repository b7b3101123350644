// The upgrade check: the line it leaves in the alert log for each reply, and cancelling at any
// point without a line.
#include "app/shell/upgrade_check.h"

#include "app/shell/file_services.h"
#include "tests/utils/temp_settings.h"
#include "utils/sys_info.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "tests/utils/bounded_wait.h"
#include "tests/utils/local_http_server.h"
#include "utils/alert_log.h"

namespace kvt {
namespace {

using namespace std::chrono_literals;

// Records lines under a mutex, because the check adds its line from its own thread while the test
// may read.
class TRecordingUpgradeLog final : public TAlertLog {
public:
  void AddLine(std::string_view line) override {
    std::lock_guard<std::mutex> lock(mutex);
    lines.emplace_back(line);
  }
  // Returns a copy made under the lock, so the caller never shares the vector with the writing
  // thread.
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(mutex);
    return lines;
  }

private:
  std::mutex mutex;
  std::vector<std::string> lines;
};

// The tag line, when given, becomes the last header; an empty one gives a reply with no ETag.
std::string UpgradeReply(const std::string& tagLine) {
  return "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n" + tagLine + "\r\n";
}

class UpgradeCheckTest : public testing::Test {
protected:
  void SetUp() override {
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
      ::unsetenv(name);
    ASSERT_GT(server.Port(), 0);
    address = "http://127.0.0.1:" + std::to_string(server.Port());
  }
  test::TLocalHttpServer server;
  std::string address;
  TRecordingUpgradeLog log;
};

// Only a tag with a newer version adds the notice. A same, older, unreadable or three-part version
// adds nothing. No tag or a non-200 status adds the failure line with the address. The versions
// compare as decimal numbers: 2.8 beats 2.75, and W/"10.0" beats it too.
TEST_F(UpgradeCheckTest, ReplyDecidesTheLine) {
  const std::string failure =
      "The upgrade check could not get the newest version from the "
      "update server " +
      address + ".";
  struct Case {
    const char* name;
    std::string response;
    std::vector<std::string> lines;
  } cases[] = {
      {"same version", UpgradeReply("ETag: \"2.75\""), {}},
      {"older version", UpgradeReply("ETag: \"2.7\""), {}},
      {"newer version", UpgradeReply("ETag: \"2.76\""), {kUpgradeNotice}},
      {"newer as a decimal, older part by part", UpgradeReply("ETag: \"2.8\""), {kUpgradeNotice}},
      {"newer as a number, older as text", UpgradeReply("ETag: W/\"10.0\""), {kUpgradeNotice}},
      {"not a version", UpgradeReply("ETag: \"abc\""), {}},
      {"three parts", UpgradeReply("ETag: \"2.75.1\""), {}},
      {"no tag", UpgradeReply(""), {failure}},
      {"server error",
       "HTTP/1.1 503 Busy\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
       {failure}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Route("HEAD /?vercheck=kvt,2.75", c.response);
    // A fresh log for each case, so that each case's lines are checked alone.
    TRecordingUpgradeLog caseLog;
    TUpgradeCheck check(caseLog);
    // With no delay the request goes out at once; Join waits for the thread before the lines are
    // read.
    ASSERT_TRUE(check.Start(address, "2.75", 0ms));
    check.Join();
    EXPECT_EQ(caseLog.Lines(), c.lines);
  }
  // The request path carries the program name and the running version.
  const std::string head = server.Requests().back();
  EXPECT_EQ(head.rfind("HEAD /?vercheck=kvt,2.75 HTTP/1.1\r\n", 0), 0u);
  EXPECT_NE(head.find("User-Agent: kvrb-net\r\n"), std::string::npos);
}

TEST_F(UpgradeCheckTest, NoServerNoThread) {
  TUpgradeCheck check(log);
  EXPECT_FALSE(check.Start("", "2.75", 0ms));
  EXPECT_FALSE(check.WasStarted());
  EXPECT_TRUE(log.Lines().empty());
}

// TFileServices starts the check only with the option on and a saved server address; the default
// settings have none.
TEST_F(UpgradeCheckTest, StartsOnlyWhenOnAndAServerIsSet) {
  test::TTempSettings temp;
  ASSERT_TRUE(temp.IsValid());
  TSysInfo& settings = temp.Store();
  {
    TFileServices files(settings, log);
    EXPECT_TRUE(files.Web().upgradeServer.empty()) << "no server by default";
    EXPECT_FALSE(files.StartUpgradeCheck(true, 0ms));
    EXPECT_FALSE(files.UpgradeCheck().WasStarted());
  }
  TWebSettings web;
  web.upgradeServer = address;
  ASSERT_TRUE(web.Save(settings));
  {
    TFileServices files(settings, log);
    EXPECT_FALSE(files.StartUpgradeCheck(false, 0ms)) << "the option is off";
    EXPECT_FALSE(files.UpgradeCheck().WasStarted());
  }
  server.Route("HEAD /?vercheck=kvt,2.75", UpgradeReply("ETag: \"3.0\""));
  {
    TFileServices files(settings, log);
    EXPECT_TRUE(files.StartUpgradeCheck(true, 0ms));
    // Join lets the check finish before the destructor, which would otherwise cancel it.
    files.UpgradeCheck().Join();
  }
  // The log is shared by all three scopes; only the last one adds a line.
  EXPECT_EQ(log.Lines(), std::vector<std::string>{kUpgradeNotice});
}

TEST_F(UpgradeCheckTest, CancelEndsTheWaitAndTheRequestWithoutALine) {
  // The stalled route takes the request but never answers it.
  server.Stall("HEAD /?vercheck=kvt,2.75");
  {
    // Cancelled while it waits: it never asks.
    TUpgradeCheck check(log);
    // The 60 s delay is long enough that only Cancel can end the wait within the 5 s limit.
    ASSERT_TRUE(check.Start(address, "2.75", 60s));
    const auto start = std::chrono::steady_clock::now();
    check.Cancel();
    check.Join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_TRUE(server.Requests().empty());
  }
  auto start = std::chrono::steady_clock::now();
  {
    // Cancelled while the server says nothing: the request ends at once.
    TUpgradeCheck check(log);
    ASSERT_TRUE(check.Start(address, "2.75", 0ms));
    // Waits until the request has reached the server, so the cancel falls on a request in flight.
    ASSERT_TRUE(test::WaitUntil([this] { return !server.Requests().empty(); }, 10s))
        << "the check sent no request in 10 s";
    start = std::chrono::steady_clock::now();
  }  // the destructor cancels and joins
  // Far below the 30 s a stalled request would otherwise take.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  // Neither cancelled check leaves a line in the log.
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace kvt
