#pragma once
// TQtEditDialogs: the program's dialog service for the editing commands: "Goto Measure",
// "Editor Zoom", "Staff Transpose", the respelling warning and the notation property dialog as
// Qt dialogs. The dialogs of later work (staff properties, move staff, lyrics, find, user tools
// and user objects) are not available yet, so their commands stay disabled.
//
// The service keeps the property page the last selection run closed on, for the next one.

#include <cstdint>

#include "app/editor/edit_dialogs.h"

namespace kvt {

class TQtEditDialogs final : public TEditDialogs {
public:
  bool IsAvailable(TEditDialog dialog) const override;
  bool Goto(QWidget* parent, TGotoRequest& request) override;
  bool Zoom(QWidget* parent, int& zoom) override;
  bool Transpose(QWidget* parent, TTransposeChoice& choice) override;
  TRespellAnswer RespellWarning(QWidget* parent, TRespellWarnSteps& steps) override;
  bool EditNewItem(QWidget* parent, TNotatedItem& item, int command) override;
  bool EditItems(QWidget* parent, TMusicStaff& staff, int first, int last) override;

private:
  int32_t rememberedPropertyPage = 0;
};

}  // namespace kvt
