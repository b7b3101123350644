#pragma once
// TQtEditDialogs: the program's dialog service for the editing commands: "Goto Measure",
// "Editor Zoom", "Staff Transpose" and the respelling warning as Qt dialogs. The dialogs of later
// work (the notation property dialog, staff properties, move staff, lyrics, find, user tools and
// user objects) are not available yet, so their commands stay disabled.

#include "app/editor/edit_dialogs.h"

namespace kvt {

class TQtEditDialogs final : public TEditDialogs {
public:
  bool IsAvailable(TEditDialog dialog) const override;
  bool Goto(QWidget* parent, TGotoRequest& request) override;
  bool Zoom(QWidget* parent, int& zoom) override;
  bool Transpose(QWidget* parent, TTransposeChoice& choice) override;
  TRespellAnswer RespellWarning(QWidget* parent, TRespellWarnSteps& steps) override;
  bool EditNewItem(QWidget*, TNotatedItem&, int) override { return false; }
  bool EditItems(QWidget*, TMusicStaff&, int, int) override { return false; }
  // The loaded types and plug-in folder of the running application's user objects.
  bool ChooseUserObjectType(QWidget* parent, std::string& typeName) override;
};

}  // namespace kvt
