// The objects' online synchronisation against a small HTTP server of the test: what it
// downloads, what it leaves alone, how it ends on a stalled, flooding or absent server, and
// the queue it reports through.
#include "scripting/object_repository_sync.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "scripting/object_repository.h"
#include "tests/utils/bounded_wait.h"
#include "tests/utils/local_http_server.h"
#include "tests/utils/temp_folder.h"
#include "utils/md5.h"

namespace kvt {
namespace {

using namespace std::chrono_literals;

// This is the start of the request the sync sends to check versions; tests route it to an ETag
// reply carrying the server's version.
constexpr char kVersionHead[] = "HEAD /?vercheck=kvtobj,2.75";

// The file is read whole in binary. A missing file gives an empty string, because the stream fails
// and yields nothing.
std::string ReadSyncFile(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// The temporary stream truncates the file and is flushed and closed at the end of the statement,
// so a later read sees the text.
void WriteSyncFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// MD5TextHex writes 32 hex digits and a terminator into the 33-byte buffer. The tests use the
// result as the ETag the sync compares with local files.
std::string SyncMd5(const std::string& text) {
  char hex[33];
  MD5TextHex(text.c_str(), hex);
  return hex;
}

// Each header passed in must end in "\r\n", and the extra "\r\n" closes the header block. For
// example, SyncReply("ETag: \"2.75\"\r\n") gives Content-Length 0 and no body. Connection: close
// makes every request use its own connection.
std::string SyncReply(const std::string& headers, const std::string& body = "") {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

// The notifications the worker sends, as the window would receive them.
class TNotices {
public:
  // Add is called from the sync's worker through the callback, so the vector is guarded and
  // waiters are woken on each code.
  void Add(int code) {
    std::lock_guard<std::mutex> lock(mutex);
    codes.push_back(code);
    changed.notify_all();
  }
  // Waits for the finishing code; false after the time.
  bool WaitFinished(std::chrono::milliseconds time) {
    // The predicate looks only at the newest code, so a finished notice that was followed by
    // another code does not count. The wait returns false when the time runs out.
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, time, [this] {
      return !codes.empty() && codes.back() == kRepoFinished;
    });
  }
  // The codes are returned as a copy taken under the lock, so the caller can read them while the
  // worker keeps adding.
  std::vector<int> Codes() {
    std::lock_guard<std::mutex> lock(mutex);
    return codes;
  }

private:
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<int> codes;
};

class ObjectRepoSyncTest : public testing::Test {
protected:
  void SetUp() override {
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
      ::unsetenv(name);
    ASSERT_GT(server.Port(), 0);
  }

  // One item is made per type, holding its plug-in path, download path, repository path and
  // whether it is the developer's own type. With an empty developerId no type is own, as the
  // repository test shows.
  TRepoSyncRequest Request(const std::vector<std::string>& types,
                           const std::string& developerId = "") {
    TRepoSyncRequest request;
    request.server = {"127.0.0.1", server.Port(), false};
    request.version = "2.75";
    for (const std::string& type : types)
      request.items.push_back({type, PluginFilePath(folder.Path(), type),
                               DownloadFilePath(folder.Path(), type),
                               RepositoryPath(type, "2.75"), IsOwnType(type, developerId)});
    return request;
  }
  // Route names a request as "METHOD path", the same form as the start of the request line the
  // server matches.
  static std::string Route(const char* method, const std::string& type) {
    return std::string(method) + " " + RepositoryPath(type, "2.75");
  }

  // Runs to the end and returns the status line and the drained row states.
  std::string RunToEnd(TRepoSyncRequest request, std::vector<std::pair<int, int>>* states) {
    // The sync runs to its finished notice, waiting up to 20 s, and is joined before the queue is
    // drained. This way every status posted by the worker is present. The last text is the final
    // status line, or empty if none was posted.
    TObjectRepoSync sync(queue, [this](int code) { notices.Add(code); });
    EXPECT_TRUE(sync.Start(std::move(request)));
    EXPECT_TRUE(notices.WaitFinished(20s));
    sync.Join();
    EXPECT_FALSE(sync.IsRunning());
    TRepoStatusQueue::TDrained drained = queue.Drain();
    if (states) *states = drained.states;
    return drained.texts.empty() ? std::string() : drained.texts.back();
  }

  test::TLocalHttpServer server;
  TTempFolder folder;
  TRepoStatusQueue queue;
  TNotices notices;
};

// The rows are checked in turn. Same Type's file matches a tag written in upper case with a weak
// W/ prefix, so it stays plain and is never fetched. Older differs, so the new text goes to its
// download file and the row says upgrade. Fresh has no local file, so it is a new install. Unknown
// has no route, so it gets no state. Mine.42 is own for developer 42, so it needs an upload. The
// count of 3 matches rows 1, 2 and 4.
TEST_F(ObjectRepoSyncTest, DownloadsOnlyWhatDiffersAndMarksTheRows) {
  const std::string same = "return { same = true }\n";
  const std::string oldText = "return { version = 1 }\n";
  const std::string newText = "return { version = 2 }\n";
  const std::string fresh = "return { fresh = true }\n";
  WriteSyncFile(PluginFilePath(folder.Path(), "Same Type"), same);
  WriteSyncFile(PluginFilePath(folder.Path(), "Older"), oldText);
  server.Route(kVersionHead, SyncReply("ETag: \"2.75\"\r\n"));
  // The tag in upper case and weak: the comparison ignores both.
  std::string upper = SyncMd5(same);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  server.Route(Route("HEAD", "Same Type"), SyncReply("ETag: W/\"" + upper + "\"\r\n"));
  server.Route(Route("HEAD", "Older"), SyncReply("ETag: \"" + SyncMd5(newText) + "\"\r\n"));
  server.Route(Route("GET", "Older"), SyncReply("", newText));
  server.Route(Route("HEAD", "Fresh"), SyncReply("ETag: \"" + SyncMd5(fresh) + "\"\r\n"));
  server.Route(Route("GET", "Fresh"), SyncReply("", fresh));
  server.Route(Route("HEAD", "Mine.42"), SyncReply("ETag: \"0123\"\r\n"));
  server.Route(Route("GET", "Mine.42"), SyncReply("", "return {}\n"));
  // Unknown on the server: HEAD fails with an error status, the type is skipped.

  std::vector<std::pair<int, int>> states;
  const std::string last =
      RunToEnd(Request({"Same Type", "Older", "Fresh", "Unknown", "Mine.42"}, "42"), &states);
  EXPECT_EQ(last, "3 object plugin downloads found");
  EXPECT_EQ(states, (std::vector<std::pair<int, int>>{{0, kRepoRowPlain},
                                                      {1, kRepoRowUpgrade},
                                                      {2, kRepoRowNewInstall},
                                                      {4, kRepoRowUploadNeeded}}));
  EXPECT_EQ(ReadSyncFile(DownloadFilePath(folder.Path(), "Older")), newText);
  EXPECT_EQ(ReadSyncFile(PluginFilePath(folder.Path(), "Older")), oldText) << "install is the user's";
  EXPECT_EQ(ReadSyncFile(DownloadFilePath(folder.Path(), "Fresh")), fresh);
  // Every request the server saw must carry the sync's User-Agent, and none may be a GET of Same
  // Type.
  for (const std::string& request : server.Requests()) {
    EXPECT_EQ(request.find("GET " + RepositoryPath("Same Type", "2.75")), std::string::npos)
        << "an equal file is not fetched again";
    EXPECT_NE(request.find("User-Agent: kvrb-net\r\n"), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(DownloadFilePath(folder.Path(), "Same Type")));
  EXPECT_FALSE(std::filesystem::exists(DownloadFilePath(folder.Path(), "Unknown")));
  const std::vector<int> codes = notices.Codes();
  ASSERT_FALSE(codes.empty());
  // The finished code must come exactly once, however many rows changed.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), kRepoFinished), 1);
}

// Both local files are compared with the server's: an up-to-date plug-in offers nothing
// even beside a stale download, and an up-to-date download is not fetched again.
TEST_F(ObjectRepoSyncTest, EitherLocalFileMatchingTheServerIsNotFetchedAgain) {
  // Both pairs are crossed. Current's plug-in matches the server, so a stale download beside it
  // still leaves the row plain. Waiting's download already matches, so it is offered as an upgrade
  // without any GET.
  const std::string current = "return { version = 3 }\n";
  const std::string stale = "return { version = 2 }\n";
  WriteSyncFile(PluginFilePath(folder.Path(), "Current"), current);
  WriteSyncFile(DownloadFilePath(folder.Path(), "Current"), stale);
  WriteSyncFile(PluginFilePath(folder.Path(), "Waiting"), stale);
  WriteSyncFile(DownloadFilePath(folder.Path(), "Waiting"), current);
  server.Route(kVersionHead, SyncReply("ETag: \"2.75\"\r\n"));
  for (const char* type : {"Current", "Waiting"}) {
    server.Route(Route("HEAD", type), SyncReply("ETag: \"" + SyncMd5(current) + "\"\r\n"));
    server.Route(Route("GET", type), SyncReply("", current));
  }
  std::vector<std::pair<int, int>> states;
  EXPECT_EQ(RunToEnd(Request({"Current", "Waiting"}), &states), "1 object plugin download found");
  EXPECT_EQ(states,
            (std::vector<std::pair<int, int>>{{0, kRepoRowPlain}, {1, kRepoRowUpgrade}}));
  for (const std::string& request : server.Requests())
    EXPECT_NE(request.rfind("GET ", 0), 0u) << request.substr(0, request.find('\r'));
}

TEST_F(ObjectRepoSyncTest, EndingTexts) {
  struct Case {
    const char* name;
    // Without a version route the server answers 500, yet the comparison still runs and ends with
    // "No updates found". A newer server version ends with the program-update text even when the
    // tag is equal. "other" uses the MD5 of "x", which never matches the file.
    std::string versionReply;  // empty: no route (500)
    std::string typeTag;       // the tag of the one type, equal to its file or not
    const char* last;
  } cases[] = {
      {"all equal", SyncReply("ETag: \"2.75\"\r\n"), "equal", "No updates found (1 file compared with online version)"},
      {"no version answer", "", "equal", "No updates found (1 file compared with online version)"},
      {"newer program", SyncReply("ETag: \"10.0\"\r\n"), "equal",
       "Program Update Required: You are running an older program"},
      {"one found", SyncReply("ETag: \"2.75\"\r\n"), "other", "1 object plugin download found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder and server, so files and routes cannot carry over from the
    // case before. Removing a download file that does not exist does nothing.
    TTempFolder caseFolder;
    const std::string text = "return {}\n";
    WriteSyncFile(PluginFilePath(caseFolder.Path(), "Alpha"), text);
    std::filesystem::remove(DownloadFilePath(caseFolder.Path(), "Alpha"));
    test::TLocalHttpServer caseServer;
    if (!c.versionReply.empty()) caseServer.Route(kVersionHead, c.versionReply);
    const std::string tag = c.typeTag == "equal" ? SyncMd5(text) : SyncMd5("x");
    caseServer.Route(Route("HEAD", "Alpha"), SyncReply("ETag: \"" + tag + "\"\r\n"));
    caseServer.Route(Route("GET", "Alpha"), SyncReply("", "return { x = 1 }\n"));
    TRepoSyncRequest request;
    request.server = {"127.0.0.1", caseServer.Port(), false};
    request.version = "2.75";
    request.items.push_back({"Alpha", PluginFilePath(caseFolder.Path(), "Alpha"),
                             DownloadFilePath(caseFolder.Path(), "Alpha"),
                             RepositoryPath("Alpha", "2.75"), false});
    EXPECT_EQ(RunToEnd(request, nullptr), c.last);
  }
}

TEST_F(ObjectRepoSyncTest, RefusedConnectionIsUnableToConnect) {
  int port = 0;
  {
    // The server is destroyed at the end of the block, so its port refuses connections. The run
    // ends with "Unable to connect" and leaves no download file.
    test::TLocalHttpServer gone;
    port = gone.Port();
  }  // nothing listens there now
  TRepoSyncRequest request = Request({"Alpha"});
  request.server.port = port;
  EXPECT_EQ(RunToEnd(request, nullptr), "Unable to connect");
  EXPECT_FALSE(std::filesystem::exists(DownloadFilePath(folder.Path(), "Alpha")));
}

// Regression: a reply without end was read whole into memory.
TEST_F(ObjectRepoSyncTest, FloodIsCutAtTheCapAndNothingIsWritten) {
  // The GET answers without end. The sync stops at its cap, the row does not count as found, and
  // the folder must stay empty, with no download and no partial file.
  server.Route(kVersionHead, SyncReply("ETag: \"2.75\"\r\n"));
  server.Route(Route("HEAD", "Alpha"), SyncReply("ETag: \"abc\"\r\n"));
  server.Flood(Route("GET", "Alpha"));
  EXPECT_EQ(RunToEnd(Request({"Alpha"}), nullptr),
            "No updates found (1 file compared with online version)");
  EXPECT_FALSE(std::filesystem::exists(DownloadFilePath(folder.Path(), "Alpha")));
  // Nothing of the partial reply was left beside it either.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    ADD_FAILURE() << entry.path();
}

// The run's contract is an end within 100 ms; the bound here leaves a busy machine room and
// still fails an abort that waits for the stalled request's own 30 s limit.
TEST_F(ObjectRepoSyncTest, AbortEndsAStalledRunLongBeforeItsStallLimit) {
  // Abort returns false when nothing runs, and a second Start is refused while a run is active.
  // The test waits until the stalled GET has reached the server, then requires Abort to end it
  // well before the stall's own limit. The run must post "Operation aborted" and a final finished
  // notice, and write no download.
  server.Route(kVersionHead, SyncReply("ETag: \"2.75\"\r\n"));
  server.Stall(Route("GET", "Alpha"));
  server.Route(Route("HEAD", "Alpha"), SyncReply("ETag: \"abc\"\r\n"));
  TObjectRepoSync sync(queue, [this](int code) { notices.Add(code); });
  EXPECT_FALSE(sync.Abort()) << "nothing runs yet";
  ASSERT_TRUE(sync.Start(Request({"Alpha"})));
  EXPECT_FALSE(sync.Start(Request({"Alpha"}))) << "one run at a time";
  const std::string download = Route("GET", "Alpha");
  ASSERT_TRUE(test::WaitUntil(
      [&] {
        for (const std::string& head : server.Requests())
          if (head.rfind(download, 0) == 0) return true;
        return false;
      },
      10s))
      << "the download was not asked for in 10 s";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(sync.Abort());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_FALSE(sync.IsRunning());
  const TRepoStatusQueue::TDrained drained = queue.Drain();
  ASSERT_FALSE(drained.texts.empty());
  EXPECT_EQ(drained.texts.back(), "Operation aborted");
  EXPECT_EQ(notices.Codes().back(), kRepoFinished);
  EXPECT_FALSE(std::filesystem::exists(DownloadFilePath(folder.Path(), "Alpha")));

  // Aborted in its pause, before any request: also at once, and the object can run again.
  test::TLocalHttpServer quiet;
  // This run has a server with no routes and is aborted before it has sent any request. It shows
  // the same object can Start again after an Abort.
  TRepoSyncRequest request = Request({"Alpha"});
  request.server.port = quiet.Port();
  ASSERT_TRUE(sync.Start(request));
  const auto again = std::chrono::steady_clock::now();
  EXPECT_TRUE(sync.Abort());
  EXPECT_LT(std::chrono::steady_clock::now() - again, 3s);
}

TEST_F(ObjectRepoSyncTest, DestructorEndsARunningSync) {
  // The version request stalls, so the run is still inside its first request when the sync is
  // destroyed. The destructor must end it within 5 s and post no status.
  server.Stall(kVersionHead);
  const auto start = std::chrono::steady_clock::now();
  {
    TObjectRepoSync sync(queue, [this](int code) { notices.Add(code); });
    ASSERT_TRUE(sync.Start(Request({"Alpha"})));
    ASSERT_TRUE(test::WaitUntil([this] { return !server.Requests().empty(); }, 10s))
        << "the sync sent no request in 10 s";
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_TRUE(queue.Drain().texts.empty()) << "a closed window hears nothing";
}

TEST(RepoStatusQueue, KeepsTheNewestFourTextsAndEveryRowState) {
  // Six texts are posted but only the newest four are kept, "text 2" to "text 5". A second state
  // for row 3 replaces its first. Drain empties the queue, so the next drain is empty.
  TRepoStatusQueue queue;
  for (int i = 0; i < 6; ++i) queue.Post("text " + std::to_string(i));
  queue.SetRowState(3, kRepoRowNewInstall);
  queue.SetRowState(7, kRepoRowUpgrade);
  queue.SetRowState(3, kRepoRowUploadNeeded);
  TRepoStatusQueue::TDrained drained = queue.Drain();
  EXPECT_EQ(drained.texts,
            (std::vector<std::string>{"text 2", "text 3", "text 4", "text 5"}));
  EXPECT_EQ(drained.states, (std::vector<std::pair<int, int>>{{3, kRepoRowUploadNeeded},
                                                               {7, kRepoRowUpgrade}}));
  drained = queue.Drain();
  EXPECT_TRUE(drained.texts.empty());
  EXPECT_TRUE(drained.states.empty());
}

// Texts are joined with "; " and the line is cut to 1023 bytes. Worked example: 1022 'a' plus a
// two-byte character makes 1024 bytes, so that character and the 'b' after it are dropped. 2000
// 'a' are cut to 1023.
TEST(RepoStatusQueue, StatusLineIsJoinedAndCutOnACharacter) {
  EXPECT_EQ(JoinStatusTexts({"Checking A", "Checking B"}), "Checking A; Checking B");
  EXPECT_EQ(JoinStatusTexts({}), "");
  // 1022 ASCII bytes and a two-byte character: the character does not fit and goes whole.
  const std::string line = JoinStatusTexts({std::string(1022, 'a') + "\xC3\xA9" + "b"});
  EXPECT_EQ(line, std::string(1022, 'a'));
  EXPECT_EQ(JoinStatusTexts({std::string(2000, 'a')}).size(), 1023u);
}

}  // namespace
}  // namespace kvt
