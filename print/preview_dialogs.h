#pragma once
// TPreviewDialogs: the dialogs the print preview asks, as one service, so the preview window
// never builds a dialog itself. TQtPreviewDialogs shows the preview's Qt dialogs ("Goto Page",
// "Copy Printed Page Graphic"); tests may script the answers.

#include <cstdint>

class QWidget;

namespace kvt {

class TPreviewDialogs {
public:
  virtual ~TPreviewDialogs() = default;
  // "Goto Page" over the printed numbers from minimum; page: the page shown in, the chosen one
  // out. True for OK.
  virtual bool GotoPage(QWidget* parent, int32_t minimum, int32_t& page) = 0;
  // "Copy Printed Page Graphic": true for OK, toFile then the choice of a picture file over the
  // clipboard.
  virtual bool AskCopyTarget(QWidget* parent, bool& toFile) = 0;
};

class TQtPreviewDialogs final : public TPreviewDialogs {
public:
  bool GotoPage(QWidget* parent, int32_t minimum, int32_t& page) override;
  bool AskCopyTarget(QWidget* parent, bool& toFile) override;
};

}  // namespace kvt
