#pragma once
// TQtEditDialogs: the program's dialog service for the editing commands: "Goto Measure",
// "Editor Zoom", "Staff Transpose", the respelling warning, "Page Setup" and the staff dialogs
// (staff properties, move staff, layering tool, mute list) as Qt dialogs. The dialogs of later
// work (the notation property dialog, lyrics, find, user tools and user objects) are not
// available yet, so their commands stay disabled.

#include <functional>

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
  bool PageSetup(QWidget* parent, TPageSetupForm& form) override;
  bool StaffProperties(QWidget* parent, const TMusicScore& score, TMusicStaff& copy,
                       int index) override;
  bool MoveStaff(QWidget* parent, const TMusicScore& score, int& index) override;
  bool LayeringTool(QWidget* parent, const std::vector<std::u16string>& names,
                    std::vector<bool>& links, int active) override;
  bool MuteList(QWidget* parent, const TMusicScore& score, std::vector<bool>& muted) override;

  // Told the unit the Margins tab was left in after an OK that changed it.
  std::function<void(int)> marginUnitChosen;
};

}  // namespace kvt
