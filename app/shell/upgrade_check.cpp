/*
 * Runs TUpgradeCheck's work on its own thread. Start launches Run only once. Run waits on the
 * condition variable for the delay or a cancel, then makes one HEAD request through the client and
 * writes at most one log line. Cancel sets the flag under the mutex and aborts the client, so both
 * the wait and the request end.
 */
#include "app/shell/upgrade_check.h"

#include "utils/alert_log.h"
#include "utils/memory_block.h"

namespace kvt {

namespace {

constexpr char16_t kUpgradeAgent[] = u"kvrb-net";

std::u16string UpgradeHostToWide(std::string_view text) {
  // Widens each byte to one char16_t, so only ASCII host names come through unchanged.
  return std::u16string(text.begin(), text.end());
}

}  // namespace

TUpgradeCheck::~TUpgradeCheck() {
  // Cancel runs before Join; otherwise the join would wait out the whole delay and the request.
  Cancel();
  Join();
}

bool TUpgradeCheck::Start(const std::string& serverAddress, const std::string& version,
                          std::chrono::milliseconds delay) {
  if (serverAddress.empty() || started) return false;
  started = true;
  thread = std::thread(&TUpgradeCheck::Run, this, serverAddress, version, delay);
  return true;
}

void TUpgradeCheck::Cancel() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    cancelled = true;
  }
  wake.notify_all();
  client.Abort();
}

void TUpgradeCheck::Join() {
  if (thread.joinable()) thread.join();
}

void TUpgradeCheck::Run(std::string serverAddress, std::string version,
                        std::chrono::milliseconds delay) {
  {
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate is also true for a cancel made before the wait began, so the thread then
    // leaves without any request.
    if (wake.wait_for(lock, delay, [this] { return cancelled; })) return;
  }
  const std::string failure =
      "The upgrade check could not get the newest version from the update server " + serverAddress +
      ".";
  TServerAddress server;
  std::string message = failure;
  if (ParseServerAddress(serverAddress, server) &&
      client.Open(UpgradeHostToWide(server.host).c_str(), server.port, server.secure,
                  kUpgradeAgent)) {
    const std::string path = "/?vercheck=kvt," + version;
    TKVMemoryBlock tag;
    // The server was asked: a reply that names no version tells nothing, and says nothing.
    if (client.Head(path.c_str(), tag) && tag.Text() != nullptr)
      message = IsNewerVersion(tag.Text(), version) ? kUpgradeNotice : "";
    client.Close();
  }
  // A cancelled check ends without a word, whatever its request gave.
  if (client.IsAborted()) return;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (cancelled) return;
  }
  if (!message.empty()) log.AddLine(message);
}

}  // namespace kvt
