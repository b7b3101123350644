#pragma once
// TTerminationSignal: SIGTERM (a logout, a session manager, kill) as a call on the UI thread.
// The handler only writes one byte to a pipe, which is async-signal-safe; a QSocketNotifier on
// the pipe's other end runs the callback from the event loop (a modal dialog's loop too).
//
// One object at a time: it installs the handler when made and puts back the default action
// when destroyed. Without a pipe (out of descriptors) SIGTERM keeps its default action.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace kvt {

class TTerminationSignal final : public QObject {
public:
  explicit TTerminationSignal(std::function<void()> onTerminate, QObject* parent = nullptr);
  ~TTerminationSignal() override;
  TTerminationSignal(const TTerminationSignal&) = delete;
  TTerminationSignal& operator=(const TTerminationSignal&) = delete;

  bool IsInstalled() const { return notifier != nullptr; }

private:
  void Drain();

  std::function<void()> onTerminate;
  QSocketNotifier* notifier = nullptr;
};

}  // namespace kvt
