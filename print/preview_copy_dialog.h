#pragma once
// The "Copy Printed Page Graphic" dialog (591): "Copy to" the clipboard (101, preselected) or
// a picture file (102).

#include "tools/kv_dlg_base.h"

#include <cstdint>

class QRadioButton;

namespace kvt {

inline constexpr int32_t kCopyPageDlgId = 591;

class TPreviewCopyDialog : public TKVDlgBase {
public:
  static constexpr int32_t kClipboardId = 101;
  static constexpr int32_t kFileId = 102;

  explicit TPreviewCopyDialog(QWidget* parent);
  bool ToFile() const;
  QRadioButton* FileChoice() const { return toFile; }

private:
  QRadioButton* toClipboard;
  QRadioButton* toFile;
};

}  // namespace kvt
