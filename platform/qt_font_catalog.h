#pragma once
// The installed-font catalog on Qt: a face counts as installed when the font database knows a
// family of that name (compared without case). Needs a QGuiApplication. Its change count grows
// each time the application reports that the available fonts changed (fonts added to or removed
// from the application or the system).

#include <QMetaObject>
#include <atomic>
#include <cstdint>

#include "utils/font_description.h"

namespace kvt {

class TQtFontCatalog : public IFontCatalog {
public:
  TQtFontCatalog();
  ~TQtFontCatalog() override;
  TQtFontCatalog(const TQtFontCatalog&) = delete;
  TQtFontCatalog& operator=(const TQtFontCatalog&) = delete;

  bool IsFaceInstalled(const char* face, int charSet) override;
  uint64_t GetChangeCount() const override { return changes.load(std::memory_order_relaxed); }

private:
  std::atomic<uint64_t> changes{0};
  QMetaObject::Connection watch;
};

}  // namespace kvt
