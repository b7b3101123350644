/*
 * Decides which context popup a right click or the context-menu key shows, and builds it. A mouse
 * click is hit-tested against the active staff's draw info in layout coordinates, first for a note
 * head and then for a user object's box. Otherwise the choice depends on the selection, on the
 * staff under the point and on the caret option. In the returned indices, 0 means none.
 */
#include "app/editor/context_popup.h"

#include <QMenu>
#include <algorithm>

#include "app/editor/edit_popup_menus.h"
#include "app/editor/note_popup_menu.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/user_object_popup.h"
#include "draw/layout/score_draw_info.h"
#include "notation/index/staff_draw_pos.h"
#include "notation/items/item_cast.h"
#include "notation/items/user_object.h"
#include "notation/staff/music_staff.h"

namespace kvt {

namespace {

// Half-spaces below and above a user object's position that count as the object.
constexpr double kObjectReachBelow = 2.2;
constexpr double kObjectReachAbove = 1.0;

TStaffDrawInfo* ActiveDrawOf(const TScoreEdit& view) {
  // A negative active staff index gives no draw info, and every hit test then fails.
  return view.ActiveStaffIndex() >= 0 ? view.Layout().GetStaffDrawInfo(view.ActiveStaffIndex())
                                      : nullptr;
}

int SelectionPosition(TScoreEdit& view) {
  if (!view.HasSelection()) return kPopupInsert;
  // One selected user object gives its own table popup; any other selection gives the selection
  // popup.
  return SingleSelectedUserObject(view) > 0 ? kPopupUserObject : kPopupSelection;
}

TContextPopup Dynamic(TScoreEdit& view, int position, QPoint at) {
  return {position, BuildEditPopup(view, position), at};
}

}  // namespace

int SingleSelectedUserObject(TScoreEdit& view) {
  const TEditorCaret& c = view.Caret();
  const TMusicStaff* staff = view.ActiveStaff();
  // True only when the selection is one item (start equals end) and that item is a user object.
  const bool single = staff && c.HasSelection() && c.SelectionStart() == c.SelectionEnd() &&
                      ItemAs<TKVTUserObject>(staff->GetItem(c.SelectionStart())) != nullptr;
  return single ? c.SelectionStart() : 0;
}

bool FindNoteHeadAt(TScoreEdit& view, QPoint at, int& itemIndex, int& member) {
  TStaffDrawInfo* draw = ActiveDrawOf(view);
  if (!draw) return false;
  // The viewport point is converted because the draw info measures in layout coordinates.
  const QPoint p = view.ViewportToLayout(at);
  return draw->HitTestMember(p.x(), p.y(), itemIndex, member);
}

int FindUserObjectAt(TScoreEdit& view, QPoint at) {
  TStaffDrawInfo* draw = ActiveDrawOf(view);
  const TMusicStaff* staff = view.ActiveStaff();
  if (!draw || !staff) return 0;
  const QPoint p = view.ViewportToLayout(at);
  // The loop starts at draw position 1, so position 0 is never tested.
  for (int n = 1; n < draw->GetDrawPosCount(); ++n) {
    const int index = draw->PositionAt(n)->GetItemIndex();
    const auto* object = ItemAs<TKVTUserObject>(staff->GetItem(index));
    if (!object) continue;
    const int left = draw->XOfPosition(n);
    // The width is at least 1, so a zero-width object still has a box: with left 100 and width 0,
    // x from 100 to 100 hits.
    const int right = left + std::max(1, draw->GetDrawnWidth(n));
    if (p.x() < left || p.x() >= right) continue;
    // For an object at position 4, the box spans positions 3 to 6.2.
    const int top = draw->PositionToY(static_cast<float>(object->GetPos() - kObjectReachAbove));
    const int bottom = draw->PositionToY(static_cast<float>(object->GetPos() + kObjectReachBelow));
    // The first matching draw position wins.
    if (p.y() >= top && p.y() <= bottom) return index;
  }
  return 0;
}

TContextPopup PrepareMousePopup(TScoreEdit& view, QPoint at, bool middleHeld) {
  // With the middle button held, the note and object tests are skipped.
  if (!middleHeld) {
    int item = 0;
    int member = 0;
    // The note popup is offered only when there is no selection.
    if (!view.HasSelection() && FindNoteHeadAt(view, at, item, member))
      return {kPopupNote, BuildNotePopup(view, item, member), at};
    const int object = FindUserObjectAt(view, at);
    const TEditorCaret& c = view.Caret();
    // With a selection, the object's own popup opens only when the object lies inside the
    // inclusive selection range.
    if (object > 0 &&
        (!c.HasSelection() || (object >= c.SelectionStart() && object <= c.SelectionEnd())))
      return {kPopupObjectOwn, BuildUserObjectPopup(view, object), at};
  }
  if (view.HasSelection()) return Dynamic(view, SelectionPosition(view), at);
  const int staff = view.StaffFromY(at.y(), true);
  // A point outside every staff rectangle gets the staff popup.
  if (staff < 0 || !view.StaffRect(staff).contains(at)) return Dynamic(view, kPopupStaff, at);
  if (view.Host().Options().rightMouseSetsCaret) {
    // The active staff changes first, so the caret lands on the clicked staff.
    if (staff != view.ActiveStaffIndex()) view.SetActiveStaff(staff, false);
    view.SetCaretFromPoint(at.x(), at.y(), false);
  }
  return Dynamic(view, kPopupInsert, at);
}

TContextPopup PrepareKeyboardPopup(TScoreEdit& view) {
  // The keyboard popup never does hit tests; it opens at the caret.
  return Dynamic(view, SelectionPosition(view), view.CaretPoint());
}

}  // namespace kvt
