#pragma once
// TMessageAlertLog: the alert log of a command-line mode: every line is appended, with a line
// end, to the messages the tool shows on standard error when it ends. The messages string is
// the caller's and must outlive the log; one thread only.

#include <string>
#include <string_view>

#include "utils/alert_log.h"

namespace kvt {

class TMessageAlertLog final : public TAlertLog {
public:
  explicit TMessageAlertLog(std::string& messages) : messages(messages) {}
  void AddLine(std::string_view line) override {
    messages.append(line);
    messages += '\n';
  }

private:
  std::string& messages;
};

}  // namespace kvt
