/*
 * Builds the Find or Filter Expression dialog around a history combo box, a preset menu, the scope
 * radios and a live match count, and returns the user's text and scope. Each text edit, scope
 * click or preset restarts a single-shot timer through ScheduleCount. When the timer fires,
 * RunCount compiles the text into countExpression and shows the CountMatches numbers in the button
 * captions or the status line, caching the last counted text and scope to skip repeats. CloseWith
 * checks the text with a separate compile before closing with a result code, and reject marks the
 * answer as cancel. EditFind then reads HistoryEdited, History, Answer and Apply to update the
 * request.
 */
#include "app/dialogs/find/find_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "tools/format_message_box.h"
#include "tools/message_box_service.h"
#include "tools/tab_stops.h"
#include "utils/text_encoding.h"

namespace kvt {

// Rows with a null label become menu separators in the constructor, and ChoosePreset ignores them.
const TKVFindDlg::TPreset TKVFindDlg::kPresets[] = {
    {"Octave Accidental Unassigned", "::OctaveAccidentalUnassigned"},
    {nullptr, nullptr},
    {"&Notes", "|(Note*Chord*RestChord)"},
    {"&Rest", "|Rest*|*"},
    {"&Chords", "|*Chord|*"},
    {"&Bar Line", "|Bar|*"},
    {"&Multi-measure Rest", "|RestMultiBar|*"},
    {"Sp&acer", "|Spacer|*"},
    {"Boundary Chan&ge", "|Boundary|*"},
    {nullptr, nullptr},
    {"&Clef", "|Clef|*"},
    {"&Dynamic", "|Dynamic|*"},
    {"D&ynamic Variance", "|DynamicVariance|*"},
    {"&Flow Direction", "|Flow|*"},
    {"&Key Signature", "|Key|*"},
    {"&Performance Style", "|PerformanceStyle|*"},
    {"&Special Ending", "|Ending|*"},
    {"S&ustain Pedal", "|SustainPedal|*"},
    {"&Tempo", "|Tempo|*"},
    {"T&empo Variance", "|TempoVariance|*"},
    {"Te&xt", "|Text|*"},
    {"Time Si&gnature", "|TimeSig|*"},
    {nullptr, nullptr},
    {"&Instrument Change", "|Instrument|*"},
    {"Mu&lti-point Controller", "|MPC|*"},
    {nullptr, nullptr},
    {"&User Object", "|User|*"},
};
// The count includes the separator rows, so it matches the indices the menu lambdas capture.
const size_t TKVFindDlg::kPresetCount = std::size(TKVFindDlg::kPresets);

namespace {

// Indexed by scope id: the radio with id i gets label i and control id kScopeFirstId + i.
constexpr const char* kScopeLabels[] = {"Current &Staff Only", "&Right then Down",
                                        "&Down then Right"};

// Converts to UTF-8 and keeps only the prefix that Utf8PrefixLength allows within
// kFindTextMaxBytes, so the text Apply writes and each History entry keep that bound.
std::string FindDlgUtf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  const std::string_view view(bytes.constData(), size_t(bytes.size()));
  return std::string(view.substr(0, Utf8PrefixLength(view, kFindTextMaxBytes)));
}

}  // namespace

// The text field with the history list: an open list over an empty field shows the
// placeholder, which goes again when the list closes without a choice; Delete or Backspace on
// a highlighted entry removes it from the history; other typing closes the list and goes to
// the field. Typing never completes from the history.
class TKVFindDlg::THistoryBox final : public QComboBox {
public:
  THistoryBox(QWidget* parent, std::function<void()> changed)
      : QComboBox(parent), historyChanged(std::move(changed)) {
    setEditable(true);
    // NoInsert keeps Enter from adding the typed text to the list; entries come only from
    // request.history.
    setInsertPolicy(QComboBox::NoInsert);
    // A search expression reaches the search as typed: no completing from the history, which
    // would add an entry's rest to a prefix and take it at Enter.
    setCompleter(nullptr);
    // The filter on the popup's view sees keys before the view acts on them.
    view()->installEventFilter(this);
  }
  void showPopup() override {
    if (currentText().isEmpty()) {
      // The flag marks the placeholder as put there by the box, so hidePopup clears only its own
      // text and never text the user typed.
      placeholder = true;
      setEditText(QString::fromUtf8(kPlaceholder));
    }
    QComboBox::showPopup();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    // If an entry was chosen, the edit text no longer equals the placeholder and is kept.
    if (placeholder && currentText() == QString::fromUtf8(kPlaceholder)) setEditText(QString());
    placeholder = false;
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != view() || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
      const int row = view()->currentIndex().row();
      // A Delete with no highlighted row is still swallowed, so the view does not act on it
      // either.
      if (row < 0 || row >= count()) return true;
      removeItem(row);
      // The field goes back to the placeholder, and historyChanged sets the dialog's historyEdited
      // so EditFind takes the shortened list.
      placeholder = true;
      setEditText(QString::fromUtf8(kPlaceholder));
      historyChanged();
      return true;
    }
    // Keys without printable text, such as arrows, Enter and Escape, are left to the view for
    // moving and choosing.
    if (key->text().isEmpty() || !key->text().at(0).isPrint()) return false;
    hidePopup();
    // The same key event is passed on to the line edit once the popup is closed, so the typed
    // character is not lost.
    QApplication::sendEvent(lineEdit(), event);
    return true;
  }

private:
  std::function<void()> historyChanged;
  bool placeholder = false;
};

TKVFindDlg::TKVFindDlg(QWidget* parent, const TFindRequest& findRequest)
    : TKVTAppDialog(parent, findRequest.filter ? kFilterDialogId : kFindDialogId),
      request(findRequest) {
  setWindowTitle(request.filter ? QStringLiteral("Filter Expression") : QStringLiteral("Find"));
  text = new THistoryBox(this, [this] { historyEdited = true; });
  text->setMinimumContentsLength(40);
  // The items are added before the edit text is set, so the field starts with request.text rather
  // than an entry.
  for (const std::string& entry : request.history) text->addItem(QString::fromStdString(entry));
  text->setEditText(QString::fromStdString(request.text));
  SetControlId(text, kTextId);
  auto* label = new QLabel(QStringLiteral("Find &what:"), this);
  label->setBuddy(text);

  auto* presets = new QToolButton(this);
  presets->setText(QStringLiteral("::"));
  presets->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(presets);
  for (size_t i = 0; i < kPresetCount; ++i) {
    if (!kPresets[i].label) {
      menu->addSeparator();
      continue;
    }
    menu->addAction(QString::fromUtf8(kPresets[i].label), this, [this, i] { ChoosePreset(i); });
  }
  presets->setMenu(menu);
  SetControlId(presets, kPresetsId);

  auto* textRow = new QHBoxLayout;
  textRow->addWidget(label);
  textRow->addWidget(text, 1);
  textRow->addWidget(presets);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(textRow);

  scope = new QButtonGroup(this);
  // The filter dialog has no radios; its empty group is never read, and Scope returns
  // request.scope instead.
  if (!request.filter) {
    auto* box = new QGroupBox(QStringLiteral("Search"), this);
    auto* column = new QVBoxLayout(box);
    for (int i = 0; i < 3; ++i) {
      auto* radio = new QRadioButton(QString::fromUtf8(kScopeLabels[i]), box);
      scope->addButton(radio, i);
      SetControlId(radio, kScopeFirstId + i);
      column->addWidget(radio);
    }
    // button() returns null for an id outside 0 to 2, and the kFindStaffOnly radio is checked in
    // that case.
    if (auto* chosen = scope->button(request.scope))
      chosen->setChecked(true);
    else
      scope->button(kFindStaffOnly)->setChecked(true);
    layout->addWidget(box);
    connect(scope, &QButtonGroup::idClicked, this, [this] { ScheduleCount(); });
  }
  status = new QLabel(this);
  SetControlId(status, kStatusId);
  layout->addWidget(status);

  auto* buttons = new QDialogButtonBox(this);
  if (request.filter) {
    find = buttons->addButton(QDialogButtonBox::Ok);
    SetControlId(find, IDOK);
  } else {
    find = buttons->addButton(QStringLiteral("Fi&nd"), QDialogButtonBox::AcceptRole);
    previous = buttons->addButton(QStringLiteral("&Previous"), QDialogButtonBox::ActionRole);
    SetControlId(find, kFindId);
    SetControlId(previous, kPreviousId);
    // The bare captions are kept so RunCount can append counts and ClearCount can restore them.
    previousCaption = previous->text();
    connect(previous, &QPushButton::clicked, this, [this] { CloseWith(TFindAnswer::kPrevious); });
  }
  findCaption = find->text();
  connect(find, &QPushButton::clicked, this, [this] { CloseWith(TFindAnswer::kFind); });
  auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  SetControlId(cancel, IDCANCEL);
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  (request.previousIsDefault && previous ? previous : find)->setDefault(true);
  layout->addWidget(buttons);

  timer = new QTimer(this);
  timer->setSingleShot(true);
  timer->setInterval(kCountDelayMs);
  connect(timer, &QTimer::timeout, this, [this] { RunCount(); });
  connect(text, &QComboBox::editTextChanged, this, [this] { ScheduleCount(); });
  connect(text, &QComboBox::activated, this, [this] { ScheduleCount(); });
  // The first count runs at once instead of after the delay, so the opening text shows its numbers
  // right away.
  RunCount();
  // The user types a new expression at once: the last one is selected, so it is replaced.
  text->setFocus(Qt::OtherFocusReason);
  SelectAllIfEdit(*text);
}

QString TKVFindDlg::Text() const { return text->currentText(); }

int TKVFindDlg::Scope() const {
  // std::max turns checkedId's -1, when no radio is checked, into 0.
  return request.filter ? request.scope : std::max(0, scope->checkedId());
}

bool TKVFindDlg::CountPending() const { return timer->isActive(); }

void TKVFindDlg::ClearCount() {
  find->setText(findCaption);
  if (previous) previous->setText(previousCaption);
  status->clear();
}

void TKVFindDlg::ScheduleCount() {
  // Only the first change in a burst clears the old numbers; later ones just restart the timer, so
  // a changed text never shows a stale count.
  if (!timer->isActive()) ClearCount();
  timer->start();
}

void TKVFindDlg::RunCount() {
  // Stopping the timer lets a direct call replace a pending timed count.
  timer->stop();
  const std::string typed = FindDlgUtf8(Text());
  const int chosenScope = Scope();
  // Empty text, text starting with ':' and the placeholder are not counted, and counted is reset
  // so the same text is counted afresh later.
  if (typed.empty() || typed[0] == ':' || typed == kPlaceholder) {
    ClearCount();
    counted = false;
    return;
  }
  // Skips the compile when the text and scope match the last successful count.
  if (counted && typed == lastCountText && chosenScope == lastCountScope) return;
  // Compile returns an error value on failure, so a text that does not compile, or a request
  // without a score, clears the numbers.
  if (countExpression.Compile(typed) || !request.score) {
    ClearCount();
    counted = false;
    return;
  }
  const TFindCounts counts =
      CountMatches(*request.score, request.origin, chosenScope, request.filter, countExpression);
  counted = true;
  lastCountText = typed;
  lastCountScope = chosenScope;
  // For example, 3 matches among 10 selected items shows "3 of 10".
  if (request.filter) {
    status->setText(QStringLiteral("%1 of %2").arg(counts.inSelection).arg(counts.selected));
    return;
  }
  // For example, 4 matches ahead and 2 behind read "Fi&nd (4)" and "&Previous (2)".
  find->setText(QStringLiteral("%1 (%2)").arg(findCaption).arg(counts.ahead));
  previous->setText(QStringLiteral("%1 (%2)").arg(previousCaption).arg(counts.behind));
  // The status line stays empty unless the selection holds more than one item.
  status->setText(counts.selected > 1
                      ? QStringLiteral("%1 found in selection").arg(counts.inSelection)
                      : QString());
}

void TKVFindDlg::ChoosePreset(size_t index) {
  // Indices out of range and separator rows do nothing.
  if (index >= kPresetCount || !kPresets[index].expression) return;
  text->setEditText(QString::fromUtf8(kPresets[index].expression));
  ScheduleCount();
}

void TKVFindDlg::CloseWith(TFindAnswer button) {
  const std::string typed = FindDlgUtf8(Text());
  // With empty text the dialog stays open and the focus returns to the field.
  if (typed.empty()) {
    text->setFocus();
    return;
  }
  // A local expression checks the text, leaving countExpression and its cached count untouched.
  TKVTFindExpression check;
  if (const auto error = check.Compile(typed)) {
    FormatMessageBox(this, MB_OK | MB_ICONERROR, "Error", "%s", error->Text().c_str());
    text->setFocus();
    return;
  }
  // The timer stops so no count runs once the dialog is closing.
  timer->stop();
  answer = button;
  // Filter closes with IDOK, Find with kFindId and Previous with kPreviousId.
  done(request.filter ? IDOK : button == TFindAnswer::kPrevious ? kPreviousId : kFindId);
}

void TKVFindDlg::reject() {
  timer->stop();
  // Both Escape and the Cancel button reach this, so answer is kCancel however the dialog was
  // closed.
  answer = TFindAnswer::kCancel;
  TKVTAppDialog::reject();
}

void TKVFindDlg::Apply(TFindRequest& out) const {
  out.text = FindDlgUtf8(Text());
  // A filter request keeps its scope, since the dialog had no radios to change it.
  if (!request.filter) out.scope = Scope();
}

std::vector<std::string> TKVFindDlg::History() const {
  std::vector<std::string> entries;
  // Each item gets the same UTF-8 cut as the typed text, in the combo box's order with deleted
  // rows gone.
  for (int i = 0; i < text->count(); ++i) entries.push_back(FindDlgUtf8(text->itemText(i)));
  return entries;
}

TFindAnswer EditFind(QWidget* parent, TFindRequest& request) {
  TKVFindDlg dialog(parent, request);
  dialog.exec();
  // Entries deleted from the list are gone whichever button closed it.
  if (dialog.HistoryEdited()) request.history = dialog.History();
  // After Cancel the text and scope stay as they were.
  if (dialog.Answer() != TFindAnswer::kCancel) dialog.Apply(request);
  return dialog.Answer();
}

}  // namespace kvt
