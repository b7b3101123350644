#pragma once
// TQtEditDialogs: the program's dialog service for the editing commands: "Goto Measure",
// "Editor Zoom", "Staff Transpose", the respelling warning, the notation property dialog,
// "Page Setup" and the staff dialogs (staff properties, move staff, layering tool, mute list) as
// Qt dialogs, find, lyrics, the score review, the choice of a new user object's type and, through
// the service it is handed, the user tools. The dialog of later work (editing a user object) is
// not available yet, so its command stays disabled.
//
// The service keeps the property page the last selection run closed on, for the next one.

#include <cstdint>
#include <functional>

#include "app/editor/edit_dialogs.h"

namespace kvt {

class TKVPrinter;
struct TPreviewServices;

class TQtEditDialogs final : public TEditDialogs {
public:
  bool IsAvailable(TEditDialog dialog) const override;
  bool Goto(QWidget* parent, TGotoRequest& request) override;
  bool Zoom(QWidget* parent, int& zoom) override;
  bool Transpose(QWidget* parent, TTransposeChoice& choice) override;
  TRespellAnswer RespellWarning(QWidget* parent, TRespellWarnSteps& steps) override;
  bool EditNewItem(QWidget* parent, TNotatedItem& item, int command) override;
  bool EditItems(QWidget* parent, TMusicStaff& staff, int first, int last) override;
  bool EditFilteredItems(QWidget* parent, TMusicStaff& staff, const std::vector<int>& items,
                         std::string_view filterText) override;
  bool PageSetup(QWidget* parent, TPageSetupForm& form) override;
  bool StaffProperties(QWidget* parent, const TMusicScore& score, TMusicStaff& copy,
                       int index) override;
  bool MoveStaff(QWidget* parent, const TMusicScore& score, int& index) override;
  bool LayeringTool(QWidget* parent, const std::vector<std::u16string>& names,
                    std::vector<bool>& links, int active) override;
  bool MuteList(QWidget* parent, const TMusicScore& score, std::vector<bool>& muted) override;
  TFindAnswer Find(QWidget* parent, TFindRequest& request) override;
  bool Lyrics(QWidget* parent, TLyricsRequest& request) override;
  int ScoreReview(QWidget* parent, TScoreReviewRequest& request) override;
  // The loaded types and plug-in folder of the running application's user objects.
  TAddObjectAnswer ChooseUserObjectType(QWidget* parent, std::string& typeName) override;
  // The running application's plug-ins, settings ("Developer" "ID", "Internet") and browser.
  void ManageObjects(QWidget* parent, const TMusicScore* score) override;
  TUserToolService* UserTools() override { return userTools; }

  // Told the unit the Margins tab was left in after an OK that changed it.
  std::function<void(int)> marginUnitChosen;
  // The program's printer for the page setup's Preview tab; null: no printer.
  TKVPrinter* printer = nullptr;
  // The score window's preview services, for the page setup's "Preview...".
  std::function<TPreviewServices()> previewServices;
  // The user tools' service (17, 18); null: those commands stay disabled.
  TUserToolService* userTools = nullptr;

private:
  int32_t rememberedPropertyPage = 0;
};

}  // namespace kvt
