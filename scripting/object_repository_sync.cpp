/*
 * Runs the repository check on a worker thread and carries its results to the window through
 * TRepoStatusQueue, whose mutex guards the texts and row states the worker posts and Drain takes.
 * TObjectRepoSync shares two atomics with the window's thread. aborted is the flag Pause waits on
 * under waitMutex and every step of Run checks; finished is set by Finish after the last text is
 * queued. Abort and the destructor set aborted, wake Pause, abort the client's request and join,
 * in that order.
 */
#include "scripting/object_repository_sync.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "scripting/object_repository.h"
#include "utils/atomic_file_write.h"
#include "utils/flat_ram_stream.h"
#include "utils/internet_access.h"
#include "utils/md5.h"
#include "utils/memory_block.h"
#include "utils/text_case.h"
#include "utils/version_compare.h"

namespace kvt {

namespace {

constexpr char16_t kRepoAgent[] = u"kvrb-net";
// The joined status line's byte limit, applied by JoinStatusTexts.
constexpr size_t kMaxStatusBytes = 1023;
constexpr int kFirstPauseMs = 100;
constexpr int kRowPauseMs = 40;
// Used as both sizing arguments of each download's RAM stream.
constexpr int kDownloadGrowStep = 64 * 1024;

bool RepoFileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Whether the file's MD5 is the server's entity tag (hexadecimal, any case).
bool FileMatchesTag(const std::string& path, const char* tag) {
  // An MD5 digest is 32 hexadecimal digits, plus the terminator. When hashing fails the file
  // counts as not matching, so the row is fetched again.
  char hex[33];
  return MD5FileHex(path.c_str(), hex) && CompareTextIgnoreCase(hex, tag) == 0;
}

bool WriteDownload(const std::string& path, TKRVFlatRamStream& body) {
  const int32_t size = body.Size();
  // The body is read back whole from its start into a string; a short read writes nothing and
  // returns false.
  std::string bytes(static_cast<size_t>(size), '\0');
  body.Rewind();
  if (body.Read(bytes.data(), size) != size) return false;
  return WriteFileAtomically(path, TSaveBackups{}, [&bytes](TKRVStream& file) {
    file.Write(bytes.data(), static_cast<int>(bytes.size()));
    return true;
  });
}

// 1 gives "", any other count "s", as in "0 files" or "2 files".
std::string Plural(int n) { return n == 1 ? "" : "s"; }

}  // namespace

void TRepoStatusQueue::Post(std::string text) {
  TMutexLock lock(mutex);
  // The oldest goes, so the finishing text always reaches a window that drains late.
  if (texts.size() >= kMaxTexts) texts.erase(texts.begin());
  texts.push_back(std::move(text));
}

void TRepoStatusQueue::SetRowState(int row, int state) {
  TMutexLock lock(mutex);
  // A linear search keeps one entry per row, so a later state for a row overwrites the earlier one
  // in place.
  for (auto& entry : states) {
    if (entry.first == row) {
      entry.second = state;
      return;
    }
  }
  states.emplace_back(row, state);
}

TRepoStatusQueue::TDrained TRepoStatusQueue::Drain() {
  TMutexLock lock(mutex);
  // Both vectors are moved out under the lock and then cleared, since a moved-from vector is only
  // guaranteed valid, not empty.
  TDrained drained{std::move(texts), std::move(states)};
  texts.clear();
  states.clear();
  return drained;
}

std::string JoinStatusTexts(const std::vector<std::string>& texts) {
  std::string line;
  for (const std::string& text : texts) {
    if (!line.empty()) line += "; ";
    line += text;
  }
  // Worked example: with a two-byte character at bytes 1022 and 1023, line[1023] is a continuation
  // byte (10xxxxxx). cut steps back to 1022, and resize keeps bytes 0 to 1021, dropping the split
  // character.
  if (line.size() > kMaxStatusBytes) {
    size_t cut = kMaxStatusBytes;
    // Back to the first byte of a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    line.resize(cut);
  }
  return line;
}

TObjectRepoSync::TObjectRepoSync(TRepoStatusQueue& queue, TNotify notify)
    : queue(queue), notify(std::move(notify)) {}

TObjectRepoSync::~TObjectRepoSync() {
  // The empty block takes and releases waitMutex after the flag is set. A worker inside Pause is
  // then either already waiting and gets the notify, or checks the flag before it waits.
  aborted = true;
  {
    std::lock_guard<std::mutex> lock(waitMutex);
  }
  wake.notify_all();
  if (client) client->Abort();
  Join();
}

bool TObjectRepoSync::Start(TRepoSyncRequest request) {
  // A finished run's thread is still joinable. It is joined here before the thread object is
  // replaced, since assigning over a joinable std::thread terminates the program.
  if (IsRunning()) return false;
  Join();
  client = std::make_unique<TKVInternetAccess>();
  if (!request.caFile.empty()) client->SetCaFile(request.caFile);
  // Both flags are reset before the thread exists, so IsRunning is true as soon as Start returns.
  aborted = false;
  finished = false;
  thread = std::thread(&TObjectRepoSync::Run, this, std::move(request));
  return true;
}

bool TObjectRepoSync::IsRunning() const { return thread.joinable() && !finished.load(); }

bool TObjectRepoSync::Abort() {
  if (!IsRunning()) return false;
  {
    std::lock_guard<std::mutex> lock(waitMutex);
    aborted = true;
  }
  wake.notify_all();
  client->Abort();
  // After the join the worker can post nothing more, so "Operation aborted" is the last text
  // queued.
  Join();
  queue.Post("Operation aborted");
  if (notify) notify(kRepoFinished);
  return true;
}

void TObjectRepoSync::Join() {
  if (thread.joinable()) thread.join();
}

bool TObjectRepoSync::Pause(int milliseconds) {
  std::unique_lock<std::mutex> lock(waitMutex);
  // The predicate makes the wait return true at once when aborted is already set, and false only
  // when the time runs out without an abort.
  return wake.wait_for(lock, std::chrono::milliseconds(milliseconds),
                       [this] { return aborted.load(); });
}

void TObjectRepoSync::Report(const std::string& text, int code) {
  queue.Post(text);
  if (notify) notify(code);
}

void TObjectRepoSync::Finish(const std::string& text) {
  if (IsAborted()) return;
  // Done once the text is queued, so the window that takes the notice can join at once.
  queue.Post(text);
  finished = true;
  if (notify) notify(kRepoFinished);
}

void TObjectRepoSync::Run(TRepoSyncRequest request) {
  // Each byte of the host widens to one UTF-16 unit.
  const std::u16string host(request.server.host.begin(), request.server.host.end());
  if (!client->Open(host.c_str(), request.server.port, request.server.secure, kRepoAgent)) {
    Finish("Unable to connect");
    return;
  }
  // An abort during a pause ends the run with no text of its own; Abort queues the text.
  if (Pause(kFirstPauseMs)) return;
  TKVMemoryBlock tag;
  const std::string versionPath = "/?vercheck=kvtobj," + request.version;
  if (client->Head(versionPath.c_str(), tag)) {
    if (tag.Text() != nullptr && IsNewerVersion(tag.Text(), request.version)) {
      Finish("Program Update Required: You are running an older program");
      return;
    }
  } else if (client->GetStatus() == 0) {
    Finish("Unable to connect");
    return;
  }
  int compared = 0;
  int found = 0;
  for (size_t row = 0; row < request.items.size(); ++row) {
    const TRepoSyncItem& item = request.items[row];
    if (IsAborted()) return;
    // Rows with an empty path are skipped uncounted. The loop index stays the row number, so
    // states match the window's rows.
    if (item.pluginPath.empty() || item.downloadPath.empty()) continue;
    Report("Checking " + item.type, kRepoProgress);
    if (Pause(kRowPauseMs)) return;
    if (!client->Head(item.repositoryPath.c_str(), tag) || tag.Text() == nullptr) {
      if (client->GetStatus() == 0) {
        Finish("Unable to connect");
        return;
      }
      continue;
    }
    ++compared;
    // An installed plug-in that is the server's version leaves nothing newer to offer, whatever
    // an older download beside it holds.
    if (RepoFileExists(item.pluginPath) && FileMatchesTag(item.pluginPath, tag.Text())) {
      queue.SetRowState(static_cast<int>(row), kRepoRowPlain);
      continue;
    }
    const bool downloaded =
        RepoFileExists(item.downloadPath) && FileMatchesTag(item.downloadPath, tag.Text());
    // A download that already matches the tag is not fetched again.
    if (!downloaded) {
      TKRVFlatRamStream body(kDownloadGrowStep, kDownloadGrowStep);
      // Only a 200 reply with a non-empty, unfailed body is written; otherwise an older download
      // file stays as it was.
      if (client->Get(item.repositoryPath.c_str(), body, kMaxPluginDownload) &&
          client->GetStatus() == 200 && body.Size() > 0 && !body.IsFailed())
        WriteDownload(item.downloadPath, body);
      if (IsAborted()) return;
    }
    // The state follows any download file now present, including an older one left by a failed
    // GET.
    if (RepoFileExists(item.downloadPath)) {
      queue.SetRowState(static_cast<int>(row),
                        DownloadRowState(RepoFileExists(item.pluginPath), item.ownType));
      ++found;
    }
  }
  // For example, found 1 gives "1 object plugin download found", and compared 0 gives "No updates
  // found (0 files compared with online version)".
  if (found > 0)
    Finish(std::to_string(found) + " object plugin download" + Plural(found) + " found");
  else
    Finish("No updates found (" + std::to_string(compared) + " file" + Plural(compared) +
           " compared with online version)");
}

}  // namespace kvt
