#pragma once
// The upgrade check: a thread that, after a delay, asks the update server (a HEAD request for
// "/?vercheck=kvt,<version>", agent "kvrb-net") for the newest version, which the server
// gives as the reply's entity tag, and leaves one line in the alert log: the upgrade notice
// when that version is newer than ours (compared as decimal numbers, so "2.8" and "10.0" are
// newer than "2.75"), a failure text when the server could not be asked or the request failed,
// nothing when ours is current, the reply names no version, or the check was cancelled.
//
// The object owns its thread: Cancel ends the wait and any request at once (within 100 ms),
// and the destructor cancels and joins, so the thread never outlives the log it writes to.
// Start, Cancel and the destructor are called from one thread (the UI thread).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "utils/internet_access.h"
#include "utils/server_address.h"
#include "utils/version_compare.h"

namespace kvt {

class TAlertLog;

inline constexpr char kUpgradeNotice[] =
    "Upgrade Available: Use the Help menu to download the upgrade";

class TUpgradeCheck {
public:
  explicit TUpgradeCheck(TAlertLog& log) : log(log) {}
  ~TUpgradeCheck();
  TUpgradeCheck(const TUpgradeCheck&) = delete;
  TUpgradeCheck& operator=(const TUpgradeCheck&) = delete;

  // Starts the thread, which waits `delay` before it asks `serverAddress`; false, and no
  // thread, when the address is empty or a check was started before. `version` is ours.
  bool Start(const std::string& serverAddress, const std::string& version,
             std::chrono::milliseconds delay);
  // Ends the check without a word in the log; returns at once (the destructor joins).
  void Cancel();
  // Waits for the thread to end (for tests and shut-down).
  void Join();
  bool WasStarted() const { return started; }

private:
  void Run(std::string serverAddress, std::string version, std::chrono::milliseconds delay);

  TAlertLog& log;
  TKVInternetAccess client;  // Cancel aborts its request from the UI thread
  std::thread thread;
  bool started = false;
  std::mutex mutex;
  std::condition_variable wake;
  bool cancelled = false;  // guarded by mutex
};

}  // namespace kvt
