/*
 * Reads a user tool's script file into a string, refusing anything that is not a regular file and
 * anything over a byte limit. Reading counts as script time.
 */
#include "scripting/user_tool_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "scripting/lua_state_limits.h"

namespace kvt {

namespace {

// Closes the descriptor when it goes out of scope, so every early return also closes the file.
class TToolFileDescriptor {
public:
  explicit TToolFileDescriptor(int fd) : fd(fd) {}
  ~TToolFileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  TToolFileDescriptor(const TToolFileDescriptor&) = delete;
  TToolFileDescriptor& operator=(const TToolFileDescriptor&) = delete;
  int fd;
};

std::string CannotRead(const std::string& path, const std::string& why) {
  return "The tool \"" + path + "\" cannot be read: " + why;
}

}  // namespace

bool ReadUserToolFile(lua_State* L, const std::string& path, size_t maxBytes, std::string& text,
                      std::string& error) {
  if (path.empty()) {
    error = "No tool was given.";
    return false;
  }
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  TToolFileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.fd < 0) {
    error = CannotRead(path, std::strerror(errno) + std::string("."));
    return false;
  }
  struct stat info {};
  // The checks use the descriptor, so they apply to the file that was actually opened.
  if (::fstat(file.fd, &info) != 0) {
    error = CannotRead(path, std::strerror(errno) + std::string("."));
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    error = CannotRead(path, "it is a folder.");
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = CannotRead(path, "it is not a regular file.");
    return false;
  }
  // Built once because both the size check and the read loop report it.
  const std::string tooLarge =
      CannotRead(path, "it is larger than " + std::to_string(maxBytes) + " bytes.");
  // Refuses a file whose reported size is already too large before reading any of it.
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    error = tooLarge;
    return false;
  }
  // A file that grows while it is read still stops at the bound.
  text.clear();
  TScriptStepBudget budget(L);
  char piece[16384];
  for (;;) {
    const ssize_t n = ::read(file.fd, piece, sizeof piece);
    // An interrupted read is retried and is not an error.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = CannotRead(path, std::strerror(errno) + std::string("."));
      return false;
    }
    // End of file: text holds the whole file.
    if (n == 0) return true;
    // text.size() never exceeds maxBytes, so the subtraction cannot wrap. For example, with
    // maxBytes 100, text at 90 and n 16, 16 > 10 refuses the file.
    if (static_cast<size_t>(n) > maxBytes - text.size()) {
      error = tooLarge;
      return false;
    }
    // Counts the bytes against the deadline; this may raise a Lua error.
    budget.Steps(static_cast<size_t>(n));
    text.append(piece, static_cast<size_t>(n));
  }
}

}  // namespace kvt
