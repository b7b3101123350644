// "Ob&ject (<type>)..." (168): with one user object selected, that object's own popup at the
// caret, as a right click on it shows; grey for any other selection.

#include <QMenu>

#include "app/editor/context_popup.h"
#include "app/editor/edit_command_texts.h"
#include "app/editor/edit_popup_menus.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/staff_commands.h"
#include "app/editor/user_object_popup.h"
#include "notation/items/item_cast.h"
#include "notation/items/user_object.h"
#include "notation/staff/music_staff.h"
#include "tools/command_enabler.h"
#include "tools/command_table.h"

namespace kvt {

namespace {

// Greys the entry and beeps when it is run without exactly one user object selected; an index
// above 0 names that object on the active staff.
constexpr int kCmdEditUserObject = 168;

}  // namespace

void RegisterUserObjectEditCommand(TScoreEdit& view, TCommandTable& table) {
  table.Register(
      kCmdEditUserObject,
      [&view](int32_t) {
        const int index = SingleSelectedUserObject(view);
        // BuildUserObjectPopup answers null when the active staff is missing or the index lies
        // outside 1 up to the staff's last index, so a null menu also just beeps.
        std::unique_ptr<QMenu> menu = index > 0 ? BuildUserObjectPopup(view, index) : nullptr;
        if (!menu) {
          view.Host().Beep();
          return;
        }
        // The caret point is in viewport coordinates, so it is mapped to global before showing the
        // menu.
        menu->exec(view.viewport()->mapToGlobal(view.CaretPoint()));
      },
      [&view](TCommandEnabler& e) {
        // A view that cannot be edited counts as having no object, so the entry is greyed and
        // shows its plain text.
        const int index = view.CanEdit() ? SingleSelectedUserObject(view) : 0;
        e.Enable(index > 0);
        if (index == 0) {
          const std::string_view plain = EditCommandText(kCmdEditUserObject);
          e.SetText(QString::fromUtf8(plain.data(), static_cast<qsizetype>(plain.size())));
          return;
        }
        // Only reached with a positive index; the label then names the object's type, with the J
        // shortcut after the tab.
        const auto* object = ItemAs<TKVTUserObject>(view.ActiveStaff()->GetItem(index));
        e.SetText(QStringLiteral("Ob&ject (") + LiteralMenuText(object->GetTypeName()) +
                  QStringLiteral(")...\tJ"));
      });
}

}  // namespace kvt
