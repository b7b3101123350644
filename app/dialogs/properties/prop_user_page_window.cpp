/*
 * Builds the User page's window. FormHost wraps the page in a vertically scrolling area holding a
 * top widget for the type name, position and class, then a group box for the parameter rows, then
 * a stretch. The builder places every control through PlaceRow: until BeginParameterRows is called
 * the base page's form takes them, and after it the box does, laying them out with LayOutUserRows
 * and growing to fit. Each placed control gets the wheel filter. RequestContextHelp maps the
 * focused control's id to a parameter or to the type, and shows the plug-in's help in the balloon.
 */
#include "app/dialogs/properties/prop_user_page_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

#include "app/dialogs/properties/prop_page_ids.h"
#include "app/dialogs/properties/user_param_rows.h"
#include "tools/balloon_alert.h"
#include "tools/edit_number.h"
#include "tools/edit_real_number.h"

namespace kvt {
namespace {

// The box of parameter rows: places them by LayOutUserRows whenever its width changes and is
// always as tall as they need.
class TUserParamBox final : public QGroupBox {
public:
  // Hidden until it has a row.
  explicit TUserParamBox(QWidget* parent) : QGroupBox(parent) { hide(); }

  // AddRow and Place both derive every row's height from this value, so it has to be set before
  // the first row arrives; BeginParameterRows does that, and otherwise the default of 20 applies.
  void SetFieldHeight(int height) { fieldHeight = height; }
  // Reparents the label and field into the box, skipping a null label, and records the row's kind.
  // The box height is then fixed from the layout so the scrolling content grows by one row, and
  // Place repositions every row, because a new, longer label can widen the label column for all of
  // them.
  void AddRow(QLabel* label, QWidget* field, TUserRowKind kind) {
    for (QWidget* widget : {static_cast<QWidget*>(label), field}) {
      if (widget == nullptr) continue;
      widget->setParent(this);
      widget->show();
    }
    rows.push_back({label, field});
    kinds.push_back(kind);
    // The box height depends only on the row count and the field height, not on the width. For
    // example, fieldHeight 20 gives rows of 26 and a top of 13, so three rows make 13 + 78 + 13 =
    // 104.
    setFixedHeight(LayOutUserRows(kinds, width(), fieldHeight, Top()).boxHeight);
    show();
    Place();
  }

protected:
  // Label and field widths are fractions of the box's width, so each resize has to re-place every
  // row.
  void resizeEvent(QResizeEvent* event) override {
    QGroupBox::resizeEvent(event);
    Place();
  }

private:
  struct TRow {
    QLabel* label;
    QWidget* field;
  };
  // The rows start half a row down, below the frame's top line.
  int Top() const { return (fieldHeight + fieldHeight / 3) / 2; }
  // The label column asks for the widest label's size hint, and LayOutUserRows caps it at half the
  // box. rows and layout.rows match index for index because kinds grows together with rows.
  void Place() {
    int labelNeed = 0;
    for (const TRow& row : rows)
      if (row.label) labelNeed = std::max(labelNeed, row.label->sizeHint().width());
    const TUserRowsLayout layout = LayOutUserRows(kinds, width(), fieldHeight, Top(), labelNeed);
    for (size_t i = 0; i < rows.size(); ++i) {
      const TUserRowPlace& place = layout.rows[i];
      if (rows[i].label)
        rows[i].label->setGeometry(place.label.x, place.label.y, place.label.width,
                                   place.label.height);
      rows[i].field->setGeometry(place.field.x, place.field.y, place.field.width,
                                 place.field.height);
    }
  }

  int fieldHeight = 20;
  std::vector<TRow> rows;
  std::vector<TUserRowKind> kinds;
};

// Sends the wheel over a control without the focus to the page's scroll bar.
class TWheelToPage final : public QObject {
public:
  TWheelToPage(QObject* parent, QScrollArea* scroller) : QObject(parent), scroller(scroller) {}

protected:
  // Swallowing the event means an unfocused list or number field never changes its value under the
  // wheel, while a focused control keeps its own wheel handling. Once the scroll area is gone,
  // every event passes through.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel || scroller.isNull()) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->hasFocus()) return false;
    QCoreApplication::sendEvent(scroller->verticalScrollBar(), event);
    return true;
  }

private:
  QPointer<QScrollArea> scroller;
};

// The control's concrete type picks its width: a list gets half of the remaining width, a number
// field a third, and a check box or anything else all of it.
TUserRowKind KindOf(const QWidget* control) {
  if (qobject_cast<const QComboBox*>(control)) return TUserRowKind::kList;
  if (qobject_cast<const QCheckBox*>(control)) return TUserRowKind::kCheck;
  if (dynamic_cast<const TEditNumber*>(control) || dynamic_cast<const TEditRealNumber*>(control))
    return TUserRowKind::kNumber;
  return TUserRowKind::kOther;
}

}  // namespace

// The builder runs BuildUserPage against this page and the block. The block is held by reference,
// so it has to outlive the page.
TNtnPropUserPage::TNtnPropUserPage(TKVPropertyDialog* dialog, TUserPropBlock& block)
    : TNtnPropFieldPage(dialog, TNtnPropPageIds::kUser,
                        [this](TNtnPropFieldPage&) { BuildUserPage(*this, this->block); }),
      block(block) {}

TBalloonAlert* TNtnPropUserPage::HelpBalloon() const { return balloon.data(); }

QScrollArea* TNtnPropUserPage::Scroller() const { return scroller.data(); }

// parameterRows is reset so that a rebuilt window places the header controls on the top widget
// first. The returned top widget is the base page's form host. The filter and the balloon are
// children of the window, so they go with it.
QWidget& TNtnPropUserPage::FormHost(QWidget& window) {
  parameterRows = false;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  scroller = new QScrollArea(&window);
  scroller->setFrameShape(QFrame::NoFrame);
  // A resizable content widget with no horizontal scroll bar makes the rows take the viewport's
  // width, leaving only vertical scrolling.
  scroller->setWidgetResizable(true);
  scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(scroller);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  auto* top = new QWidget(content);
  column->addWidget(top);
  box = new TUserParamBox(content);
  SetControlId(box, kUserParamBoxId);
  column->addWidget(box);
  column->addStretch(1);
  scroller->setWidget(content);
  wheelToPage = new TWheelToPage(&window, scroller);
  balloon = new TBalloonAlert(&window);
  balloon->SetHideOnInput(true);
  return *top;
}

void TNtnPropUserPage::BeginParameterRows(int fieldHeight) {
  parameterRows = true;
  if (box) static_cast<TUserParamBox*>(box.data())->SetFieldHeight(fieldHeight);
}

void TNtnPropUserPage::PlaceRow(QLabel* label, QWidget* control) {
  // Every control gets the filter, whether it is a header control or a parameter row.
  if (wheelToPage) control->installEventFilter(wheelToPage);
  if (!parameterRows || box.isNull()) {
    TNtnPropFieldPage::PlaceRow(label, control);
    return;
  }
  static_cast<TUserParamBox*>(box.data())->AddRow(label, control, KindOf(control));
}

// Ids from kUserParamFirstId onward index block.fields. Any other focus, or a parameter whose
// control cannot be found, falls back to control 101 with an empty section, which asks for the
// type's help. For example, focus on id 203 asks for fields[3]'s name and is titled with its
// label, or with its name when the label is empty.
void TNtnPropUserPage::RequestContextHelp() {
  if (!HasWindow() || balloon.isNull() || !block.help || block.typeName.empty()) return;
  // The dialog's focus: the control that F1 was pressed on.
  QWidget* focus = Window()->window()->focusWidget();
  // A focus outside this page counts as id 0, which gives index -200 and so leads to the type's
  // help.
  const int32_t id = focus != nullptr && Window()->isAncestorOf(focus) ? ControlId(focus) : 0;
  const int index = id - kUserParamFirstId;
  QWidget* target = nullptr;
  std::string section;
  std::string title = block.typeName;
  if (index >= 0 && index < static_cast<int>(block.fields.size())) {
    target = Control(id);
    const TUserPropertyRow& row = block.fields[static_cast<size_t>(index)].row;
    section = row.name;
    title = row.label.empty() ? row.name : row.label;
  }
  if (target == nullptr) {
    target = Control(101);
    section.clear();
    title = block.typeName;
  }
  if (target == nullptr) return;
  const std::string text = block.help(block.typeName, section);
  if (text.empty()) return;
  const QPoint spot = qobject_cast<QCheckBox*>(target)
                          ? QPoint(target->height(), target->height() / 2)
                          : QPoint(target->width() / 4, target->height() / 2);
  const QPoint at = target->mapTo(Window(), spot);
  balloon->Show(Window(), at.x(), at.y(), text, TBalloonAlert::kIconInformation, title);
}

}  // namespace kvt
