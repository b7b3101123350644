/*
 * Builds the popup for one user object on the active staff and applies what its entries do. The
 * popup starts with a properties entry that posts the notation-properties command, then lists the
 * entries the user-object host supplies: commands, yes/no properties, choices and enum properties.
 * Each triggered action first checks that the same object still sits at its index, because the
 * actions hold only the object pointer and index from when the menu was built. Every change goes
 * through ChangeUserObject. It edits a copy and writes the copy back only when the edit reports a
 * change, with an undo entry saved before the object is overwritten.
 */
#include "app/editor/user_object_popup.h"

#include <QMenu>
#include <string>
#include <vector>

#include "app/editor/edit_popup_menus.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/undo_snapshot.h"
#include "notation/index/simple_ntn_idx.h"
#include "notation/items/item_cast.h"
#include "notation/items/user_object.h"
#include "notation/services/user_object_host.h"
#include "notation/staff/music_staff.h"
#include "tools/command_table.h"

namespace kvt {

namespace {

// Values of a yes/no property.
constexpr std::string_view kYes = "Y";
// Only the exact value "Y" reads as on; a missing property or any other value reads as off.
constexpr std::string_view kNo = "N";

// Only indices from 1 up to, but not including, the staff's last index are looked up.
TKVTUserObject* FindObject(TScoreEdit& view, int itemIndex) {
  TMusicStaff* staff = view.ActiveStaff();
  if (!staff || itemIndex < 1 || itemIndex >= staff->GetLastIndex()) return nullptr;
  return ItemAs<TKVTUserObject>(staff->GetItem(itemIndex));
}

// Setting a value the property already holds returns false, so no undo entry is pushed for a
// no-op; after SetParam, success means the property can now be found.
bool WriteProperty(TScoreEdit& view, const TKVTUserObject* expected, int itemIndex,
                   const std::string& name, const std::string& value) {
  if (!ItemStillAt(view, itemIndex, expected)) {
    view.Host().Beep();
    return false;
  }
  return ChangeUserObject(view, itemIndex, [&](TKVTUserObject& object) {
    const std::string* now = object.FindParamValue(name);
    if (now && *now == value) return false;
    object.SetParam(name, value);
    return object.FindParamValue(name) != nullptr;
  });
}

// `entry` is the host's entry number and `choice` the submenu position, or -1 for a plain command;
// the host's answer decides whether the edited copy is committed.
bool RunMenu(TScoreEdit& view, const TKVTUserObject* expected, int itemIndex, int entry,
             int choice) {
  if (!ItemStillAt(view, itemIndex, expected)) {
    view.Host().Beep();
    return false;
  }
  return ChangeUserObject(view, itemIndex, [&](TKVTUserObject& object) {
    TSimpleNtnIdx index(view.ActiveStaff(), itemIndex);
    return view.Host().UserObjects().RunUserObjectMenu(index, object, entry, choice,
                                                       static_cast<QWidget*>(&view));
  });
}

QAction* AddAction(QMenu& menu, const QString& text, const QString& name, bool enabled) {
  QAction* action = menu.addAction(text);
  action->setObjectName(name);
  action->setEnabled(enabled);
  return action;
}

void AddEntry(QMenu& menu, TScoreEdit& view, int itemIndex, const TKVTUserObject& object,
              const TUserObjectPopupEntry& e, int n) {
  const bool enabled = view.CanEdit() && !e.disabled;
  const QString text = LiteralMenuText(e.text);
  const QString name = QStringLiteral("entry%1").arg(n);
  // Connections use the top menu as context, so they end when the menu is destroyed even for
  // actions in submenus.
  QMenu* parent = &menu;
  if (e.separatorBefore) menu.addSeparator();
  switch (e.kind) {
    case TUserObjectPopupEntry::kCommand: {
      QAction* action = AddAction(menu, text, name, enabled);
      // Only a command the host marks as checked gets a check mark.
      action->setCheckable(e.checked);
      action->setChecked(e.checked);
      QObject::connect(action, &QAction::triggered, parent,
                       [&view, o = &object, itemIndex, n] { RunMenu(view, o, itemIndex, n, -1); });
      return;
    }
    case TUserObjectPopupEntry::kBoolProperty: {
      const std::string* value = object.FindParamValue(e.property);
      const bool on = value && *value == kYes;
      QAction* action = AddAction(menu, text, name, enabled);
      action->setCheckable(true);
      action->setChecked(on);
      const std::string property = e.property;
      QObject::connect(action, &QAction::triggered, parent,
                       [&view, o = &object, itemIndex, property, on] {
                         // Writes the opposite of the state the menu was built with: an entry
                         // shown on writes "N".
                         WriteProperty(view, o, itemIndex, property, std::string(on ? kNo : kYes));
                       });
      return;
    }
    // Both kinds share the submenu code below and differ only inside its loop.
    case TUserObjectPopupEntry::kChoice:
    case TUserObjectPopupEntry::kEnumProperty: break;
  }
  // An entry with no choices also ends up as a greyed item, since it has no submenu to offer.
  if (!enabled || e.choices.empty()) {
    // A disabled choice shows as a plain greyed entry.
    AddAction(menu, text, name, false);
    return;
  }
  QMenu* sub = menu.addMenu(text);
  sub->setObjectName(name);
  sub->menuAction()->setObjectName(name);
  const std::string* value = object.FindParamValue(e.property);
  for (int c = 0; c < static_cast<int>(e.choices.size()); ++c) {
    const std::string& choice = e.choices[static_cast<size_t>(c)];
    QAction* action =
        AddAction(*sub, LiteralMenuText(choice), QStringLiteral("%1.%2").arg(name).arg(c), true);
    action->setCheckable(true);
    // A host choice takes its check mark from checkedChoice and runs the host menu; an enum choice
    // is checked when the property equals its text and writes that text.
    if (e.kind == TUserObjectPopupEntry::kChoice) {
      action->setChecked(c == e.checkedChoice);
      QObject::connect(action, &QAction::triggered, parent, [&view, o = &object, itemIndex, n, c] {
        RunMenu(view, o, itemIndex, n, c);
      });
    } else {
      action->setChecked(value && *value == choice);
      const std::string property = e.property;
      QObject::connect(action, &QAction::triggered, parent,
                       [&view, o = &object, itemIndex, property, choice] {
                         WriteProperty(view, o, itemIndex, property, choice);
                       });
    }
  }
}

}  // namespace

std::unique_ptr<QMenu> BuildUserObjectPopup(TScoreEdit& view, int itemIndex) {
  const TKVTUserObject* object = FindObject(view, itemIndex);
  if (!object) return nullptr;
  auto menu = std::make_unique<QMenu>();
  // The properties item stays visible but is greyed when the view cannot be edited.
  QAction* properties =
      AddAction(*menu, LiteralMenuText(object->GetTypeName()) + QStringLiteral("..."),
                QStringLiteral("properties"), view.CanEdit());
  QObject::connect(properties, &QAction::triggered, menu.get(), [&view, object, itemIndex] {
    if (!ItemStillAt(view, itemIndex, object)) {
      view.Host().Beep();
      return;
    }
    // Without a selection, the object alone is selected (from itemIndex to itemIndex + 1) so the
    // properties command acts on it.
    if (!view.HasSelection()) {
      view.SetCaretIndex(itemIndex, false);
      view.SetCaretIndex(itemIndex + 1, true);
    }
    view.Commands().Post(kCmdNotationProperties);
  });

  TSimpleNtnIdx index(view.ActiveStaff(), itemIndex);
  const std::vector<TUserObjectPopupEntry> entries =
      view.Host().UserObjects().GetUserObjectPopup(index);
  // The separator appears only when the host supplies entries to follow the properties item.
  if (!entries.empty()) menu->addSeparator();
  for (int n = 0; n < static_cast<int>(entries.size()); ++n)
    AddEntry(*menu, view, itemIndex, *object, entries[static_cast<size_t>(n)], n);
  return menu;
}

bool ChangeUserObject(TScoreEdit& view, int itemIndex,
                      const std::function<bool(TKVTUserObject&)>& edit) {
  TKVTUserObject* object = FindObject(view, itemIndex);
  if (!object || !view.CanEdit()) {
    view.Host().Beep();
    return false;
  }
  // The edit runs on a copy, so a refused or failed edit leaves the score's object untouched.
  TKVTUserObject edited(object->GetTypeName());
  edited = *object;
  // A refused edit ends quietly: nothing is pushed and there is no beep.
  if (!edit(edited)) return false;
  const TEditorCaret& at = view.Caret();
  // Selection bounds are inclusive; an object inside the selection keeps it and is recorded as
  // sub-code 4, otherwise the caret moves just past the object and sub-code 8 is used.
  const bool inSelection =
      at.HasSelection() && itemIndex >= at.SelectionStart() && itemIndex <= at.SelectionEnd();
  if (!inSelection) view.SetCaretIndex(itemIndex + 1, false);
  const int code = inSelection ? kUndoChangeSelection : kUndoPropertyChange;
  // The snapshot is taken before the copy is written back, so the entry holds the old object; if
  // no entry can be pushed, the object stays as it was.
  if (!view.SaveUndoState(kUndoEditorAction, code)) {
    view.Host().Beep();
    return false;
  }
  *object = edited;
  // The entry is completed only after the write, then the staff is marked changed from the
  // object's index.
  view.EndUndoState();
  view.StaffChanged(view.Caret().staff, itemIndex);
  return true;
}

}  // namespace kvt
