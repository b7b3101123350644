#pragma once
// TUrlOpener: hands a web address to the desktop, which opens it in the user's browser. The
// application installs TDesktopUrlOpener; headless runs and tests use TNullUrlOpener or a
// recording one, so no test ever starts a browser.

#include <string>

namespace kvt {

class TUrlOpener {
public:
  virtual ~TUrlOpener() = default;
  // True when the desktop took the address.
  virtual bool OpenUrl(const std::string& url) = 0;
};

class TNullUrlOpener final : public TUrlOpener {
public:
  bool OpenUrl(const std::string&) override { return false; }
};

// QDesktopServices first; when that fails, xdg-open once, as a detached process.
class TDesktopUrlOpener final : public TUrlOpener {
public:
  bool OpenUrl(const std::string& url) override;
};

}  // namespace kvt
