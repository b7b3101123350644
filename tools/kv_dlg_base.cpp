#include "tools/kv_dlg_base.h"

#include "tools/edit_value.h"
#include "tools/krv_edit.h"
#include "tools/message_box_service.h"
#include "tools/tab_stops.h"
#include "tools/window_placement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace kvt {

namespace {

constexpr TCtrlHelpEntry kEmptyHelpMap[] = {{0, 0}};
// Room in a title bar beside its text: the window menu and the close box, with their gaps.
constexpr int kTitleBarRoom = 120;

// Wide enough for its title, which a window manager would otherwise cut short.
void FitTitle(QDialog& dialog) {
  QFont font = dialog.font();
  font.setBold(true);
  const int needed = QFontMetrics(font).horizontalAdvance(dialog.windowTitle()) + kTitleBarRoom;
  if (dialog.width() < needed)
    dialog.resize(std::min(needed, dialog.maximumWidth()), dialog.height());
}

// The control that takes the focus when the dialog comes up: the one set, else the first tab
// stop.
QWidget* InitialFocus(QDialog& dialog) {
  if (QWidget* set = dialog.focusWidget()) return FocusOwner(set);
  const std::vector<QWidget*> stops = TabStopsOf(dialog);
  return stops.empty() ? nullptr : stops.front();
}

bool KeepsTextUnselected(const QWidget& field) {
  if (auto* edit = dynamic_cast<const TKRVEdit*>(&field))
    return edit->HasOption(kEditNoSelectOnTab);
  if (auto* value = dynamic_cast<const TKRVEditValue*>(&field))
    return value->HasOption(kEditNoSelectOnTab);
  return false;
}

}  // namespace

TKVDlgBase::TKVDlgBase(QWidget* parent, int32_t resourceId)
    : QDialog(parent), resourceId(resourceId), helpMap(kEmptyHelpMap) {}

TKVDlgBase::~TKVDlgBase() = default;

void TKVDlgBase::SetHelpMap(const TCtrlHelpEntry* map) {
  helpMap = map != nullptr ? map : kEmptyHelpMap;
}

QDialogButtonBox* TKVDlgBase::MakeOkCancelButtons() {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  SetControlId(buttons->button(QDialogButtonBox::Ok), IDOK);
  SetControlId(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  return buttons;
}

void TKVDlgBase::SetControlId(QWidget* control, int32_t id) {
  controls[id] = control;
  if (id == kHelpButtonId)
    if (auto* button = qobject_cast<QAbstractButton*>(control))
      connect(button, &QAbstractButton::clicked, this, &TKVDlgBase::RequestCommandHelp,
              Qt::UniqueConnection);
}

QWidget* TKVDlgBase::Control(int32_t id) const {
  auto it = controls.find(id);
  return it != controls.end() ? it->second.data() : nullptr;
}

int32_t TKVDlgBase::ControlId(const QWidget* control) const {
  for (const QWidget* w = control; w != nullptr && w != this; w = w->parentWidget())
    for (const auto& [id, registered] : controls)
      if (registered == w) return id;
  return 0;
}

void TKVDlgBase::RequestContextHelp() {
  TKVAppBase* app = GetKVAppBase();
  if (app == nullptr) return;
  TCtrlHelpRequest request;
  request.control = focusWidget();
  request.controlId = ControlId(request.control);
  request.globalPos = QCursor::pos();
  app->ShowContextHelp(request, helpMap, resourceId);
}

void TKVDlgBase::RequestCommandHelp() {
  if (TKVAppBase* app = GetKVAppBase()) app->ShowCommandHelp(resourceId);
}

void TKVDlgBase::accept() { done(IDOK); }

void TKVDlgBase::reject() { done(IDCANCEL); }

void TKVDlgBase::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (setUp || event->spontaneous()) return;
  setUp = true;
  FitTitle(*this);
  if (!keepPosition) CenterWindowOnScreen(*this);
  // The text the dialog opens with is selected, so that typing replaces it (the focus comes
  // with the window's activation, which selects nothing by itself).
  if (QWidget* first = InitialFocus(*this);
      first != nullptr && TakesTypedText(*first) && !KeepsTextUnselected(*first))
    SelectAllIfEdit(*first);
}

void TKVDlgBase::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    RequestContextHelp();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

int ExecuteDialogUncentered(TKVDlgBase& dialog) {
  dialog.SetKeepPosition(true);
  return dialog.exec();
}

}  // namespace kvt
