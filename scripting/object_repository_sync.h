#pragma once
// The online synchronisation of "Manage Objects": a worker thread that asks the object
// repository server for each row's plug-in and downloads the ones that differ from the local
// file, and the queue through which it reports to the window.
//
// The run, in order (agent "kvrb-net"):
//   1. HEAD "/?vercheck=kvtobj,<version>": no answer at all ends the run with "Unable to
//      connect"; an entity tag naming a newer version ends it with "Program Update Required:
//      You are running an older program".
//   2. For each row, "Checking <type>", a 40 ms pause, then HEAD of the type's repository
//      path. An answered HEAD counts the type as compared. When the download file, else the
//      plug-in file, exists and its MD5 (hexadecimal) equals the entity tag without regard to
//      case, nothing is fetched; otherwise GET, and a whole 200 reply with a body of at most
//      kMaxPluginDownload bytes is written to the download file (a temporary file renamed into
//      place). A failed HEAD or GET skips the type; a request that gets no answer at all ends
//      the run with "Unable to connect". When a download file now exists, the row's state
//      (object_repository.h) goes into the queue and the type counts as found.
//   3. "<n> object plugin download(s) found", or "No updates found (<n> file(s) compared with
//      online version)".
// Each text goes into the queue and the notifier is called with kRepoProgress, the last one
// with kRepoFinished. Abort ends the run within 100 ms (the waits and the running request are
// woken), joins the thread, and queues "Operation aborted" with kRepoFinished; an aborted run
// queues nothing of its own after the abort.
//
// Contract: Start, Abort, Join and the destructor are called from one thread (the window's);
// the notifier runs on the worker thread and must only hand the code over (a queued call).
// The worker touches only its own copy of the request, its client and the queue.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "utils/server_address.h"
#include "utils/thread_annotations.h"

namespace kvt {

class TKVInternetAccess;

inline constexpr int kRepoProgress = 98;
inline constexpr int kRepoFinished = 99;
// The largest plug-in file a synchronisation downloads.
inline constexpr int64_t kMaxPluginDownload = 1024 * 1024;

// The texts and row states on their way from the worker to the window. Up to kMaxTexts texts
// wait; a text queued while it is full pushes out the oldest, so the newest (the finishing
// text above all) is never lost. Row states are never lost (a later one for the same row
// replaces the earlier).
class TRepoStatusQueue {
public:
  static constexpr size_t kMaxTexts = 4;
  // What the window takes at once.
  struct TDrained {
    std::vector<std::string> texts;
    std::vector<std::pair<int, int>> states;  // row, state
  };

  void Post(std::string text) EXCLUDES(mutex);
  void SetRowState(int row, int state) EXCLUDES(mutex);
  // Empties the queue.
  TDrained Drain() EXCLUDES(mutex);

private:
  TMutex mutex;
  std::vector<std::string> texts GUARDED_BY(mutex);
  std::vector<std::pair<int, int>> states GUARDED_BY(mutex);
};

// The status line of drained texts: joined with "; ", at most 1023 bytes, cut on a UTF-8
// character boundary.
std::string JoinStatusTexts(const std::vector<std::string>& texts);

struct TRepoSyncItem {
  std::string type;
  std::string pluginPath;
  std::string downloadPath;
  std::string repositoryPath;
  bool ownType = false;
};

struct TRepoSyncRequest {
  TServerAddress server;
  std::string version;  // ours, for the version check
  std::vector<TRepoSyncItem> items;  // one per row, in row order
  std::string caFile;   // certificates to trust instead of the system's (empty: the system's)
};

class TObjectRepoSync {
public:
  using TNotify = std::function<void(int code)>;

  TObjectRepoSync(TRepoStatusQueue& queue, TNotify notify);
  // Aborts a running synchronisation and joins it.
  ~TObjectRepoSync();
  TObjectRepoSync(const TObjectRepoSync&) = delete;
  TObjectRepoSync& operator=(const TObjectRepoSync&) = delete;

  // Starts a run; false when one is running (a finished one is joined first).
  bool Start(TRepoSyncRequest request);
  // True from Start until the worker has queued its last text.
  bool IsRunning() const;
  // Ends a running synchronisation (see above); false when none was running.
  bool Abort();
  // Waits for the worker to end.
  void Join();

private:
  void Run(TRepoSyncRequest request);
  // The finishing text; nothing when aborted.
  void Finish(const std::string& text);
  void Report(const std::string& text, int code);
  // Waits, or less when aborted; true when aborted.
  bool Pause(int milliseconds);
  bool IsAborted() const { return aborted.load(); }

  TRepoStatusQueue& queue;
  TNotify notify;
  std::unique_ptr<TKVInternetAccess> client;  // made by Start; Abort ends its request
  std::thread thread;
  // Pause waits on `wake`; Abort sets the flag under `waitMutex`, so no wake-up is missed.
  std::mutex waitMutex;
  std::condition_variable wake;
  std::atomic<bool> aborted{false};
  std::atomic<bool> finished{true};
};

}  // namespace kvt
