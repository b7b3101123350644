#include "app/shell/upgrade_check.h"

#include <charconv>

#include "utils/alert_log.h"
#include "utils/memory_block.h"

namespace kvt {

namespace {

constexpr uint32_t kMaxVersionNumber = 999999;
constexpr char16_t kUpgradeAgent[] = u"kvrb-net";

std::u16string UpgradeHostToWide(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

}  // namespace

bool ParseVersion(std::string_view text, std::vector<uint32_t>& parts) {
  parts.clear();
  if (text.empty()) return false;
  size_t start = 0;
  while (true) {
    const size_t dot = text.find('.', start);
    const std::string_view piece = text.substr(start, dot - start);
    if (piece.empty() || piece.size() > 6) return false;
    uint32_t number = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
    if (error != std::errc() || end != piece.data() + piece.size() || number > kMaxVersionNumber)
      return false;
    parts.push_back(number);
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

bool IsNewerVersion(std::string_view offered, std::string_view current) {
  std::vector<uint32_t> theirs;
  std::vector<uint32_t> ours;
  if (!ParseVersion(offered, theirs)) return false;
  if (!ParseVersion(current, ours)) ours.clear();
  for (size_t i = 0; i < std::max(theirs.size(), ours.size()); ++i) {
    const uint32_t a = i < theirs.size() ? theirs[i] : 0;
    const uint32_t b = i < ours.size() ? ours[i] : 0;
    if (a != b) return a > b;
  }
  return false;
}

bool ParseServerAddress(std::string_view address, TServerAddress& server) {
  server = TServerAddress();
  if (address.substr(0, 8) == "https://") {
    address.remove_prefix(8);
  } else if (address.substr(0, 7) == "http://") {
    address.remove_prefix(7);
    server.secure = false;
  }
  while (!address.empty() && address.back() == '/') address.remove_suffix(1);
  std::string_view host = address;
  std::string_view port;
  bool hasPort = false;
  if (!host.empty() && host.front() == '[') {
    const size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    const std::string_view rest = host.substr(close + 1);
    host = host.substr(1, close - 1);
    if (!rest.empty() && rest.front() != ':') return false;
    hasPort = !rest.empty();
    if (hasPort) port = rest.substr(1);
  } else if (const size_t colon = host.find(':'); colon != std::string_view::npos) {
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
    hasPort = true;
  }
  if (host.empty()) return false;
  if (hasPort) {
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), server.port);
    if (port.empty() || error != std::errc() || end != port.data() + port.size() ||
        server.port < 1 || server.port > 65535)
      return false;
  }
  server.host.assign(host);
  return true;
}

TUpgradeCheck::~TUpgradeCheck() {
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
    std::vector<uint32_t> parts;
    if (client.Head(path.c_str(), tag) && tag.Text() != nullptr &&
        ParseVersion(tag.Text(), parts)) {
      message = IsNewerVersion(tag.Text(), version) ? kUpgradeNotice : "";
    }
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
