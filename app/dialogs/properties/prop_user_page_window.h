#pragma once
// TNtnPropUserPage: the User page's window. The type name, position and class stand at the
// top; the parameter rows stand in a group box (id 120) laid out as user_param_rows.h says;
// the whole page scrolls vertically when the rows run past it, and the mouse wheel scrolls it
// (over a list that has no focus too, so scrolling never changes a value by chance).
//
// Help: F1 on a parameter field shows that parameter's help from the type's plug-in in the
// page's balloon, pointing at the middle of the field's left half (a check box: at its height
// from its left edge, half its height down); F1 anywhere else on the page shows the type's
// help, pointing at the type name. Nothing is shown when the type name is empty (the objects'
// types differ) or there is no such help. The balloon shows plain text and hides on the next
// click or key press; an Escape that hides it does nothing else.

#include <QPointer>
#include <cstdint>

#include "app/dialogs/properties/prop_field_page.h"
#include "app/dialogs/properties/prop_user_page.h"

class QGroupBox;
class QScrollArea;

namespace kvt {

class TBalloonAlert;

inline constexpr int32_t kUserParamBoxId = 120;
inline constexpr int32_t kUserParamFirstId = 200;

class TNtnPropUserPage : public TNtnPropFieldPage {
public:
  TNtnPropUserPage(TKVPropertyDialog* dialog, TUserPropBlock& block);

  // For the builder: the rows made from now on are parameter rows, each as tall as a field of
  // fieldHeight plus a third.
  void BeginParameterRows(int fieldHeight);

  void RequestContextHelp() override;

  // The page's parts while its window exists (null otherwise).
  TBalloonAlert* HelpBalloon() const;
  QScrollArea* Scroller() const;

protected:
  QWidget& FormHost(QWidget& window) override;
  void PlaceRow(QLabel* label, QWidget* control) override;

private:
  TUserPropBlock& block;
  QPointer<QScrollArea> scroller;
  QPointer<QGroupBox> box;
  QPointer<TBalloonAlert> balloon;
  QPointer<QObject> wheelToPage;
  bool parameterRows = false;
};

}  // namespace kvt
