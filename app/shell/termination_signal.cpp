#include "app/shell/termination_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace kvt {

namespace {

// The pipe the handler writes to: the handler may touch nothing else.
volatile sig_atomic_t terminationWriteFd = -1;
int terminationReadFd = -1;

void OnTerminationSignal(int) {
  const int savedErrno = errno;
  const int fd = terminationWriteFd;
  if (fd >= 0) {
    const char byte = 1;
    // A full pipe already holds a wake-up: the byte may be lost.
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

TTerminationSignal::TTerminationSignal(std::function<void()> onTerminate, QObject* parent)
    : QObject(parent), onTerminate(std::move(onTerminate)) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  // Neither end may block: the handler must never wait, and the drain stops at empty.
  for (const int fd : fds) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  terminationReadFd = fds[0];
  terminationWriteFd = fds[1];
  notifier = new QSocketNotifier(static_cast<qintptr>(fds[0]), QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [this] { Drain(); });
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
}

TTerminationSignal::~TTerminationSignal() {
  if (notifier == nullptr) return;
  std::signal(SIGTERM, SIG_DFL);
  const int writeFd = terminationWriteFd;
  terminationWriteFd = -1;
  ::close(writeFd);
  delete notifier;
  ::close(terminationReadFd);
  terminationReadFd = -1;
}

void TTerminationSignal::Drain() {
  char bytes[64];
  while (::read(terminationReadFd, bytes, sizeof bytes) > 0) {
  }
  if (onTerminate) onTerminate();
}

}  // namespace kvt
