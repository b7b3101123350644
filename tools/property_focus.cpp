/*
 * Decides where Tab, Shift+Tab and Alt+letter go in a tabbed property dialog, whose focus moves
 * among the dialog's own controls, the tab strip and the selected page. TabFocusTarget steps
 * through the stops, entering the page after the strip, leaving it back to the dialog's controls,
 * and passing over a hidden strip. MnemonicAction searches the area that holds the focus, then the
 * tab labels, then the other area. It returns a deferred action guarded against its target's
 * deletion, or an empty function when nothing matches.
 */
#include "tools/property_focus.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <algorithm>
#include <vector>

#include "tools/property_dialog.h"
#include "tools/property_page.h"
#include "tools/property_styles.h"
#include "tools/property_tab.h"
#include "tools/tab_stops.h"

namespace kvt {

namespace {

// Controls compare only the first 100 characters of their text.
constexpr int kMnemonicTextLimit = 100;

// Steps wrap around: with 3 stops, forward from index 2 gives (2+1)%3 = 0 and backward from 0
// gives (0+3-1)%3 = 2. A widget not among the stops moves to the first stop going forward or to
// the last going backward.
QWidget* Step(const std::vector<QWidget*>& stops, QWidget* from, bool forward) {
  if (stops.empty()) return nullptr;
  const auto it = std::find(stops.begin(), stops.end(), from);
  if (it == stops.end()) return forward ? stops.front() : stops.back();
  const size_t i = static_cast<size_t>(it - stops.begin());
  const size_t n = stops.size();
  return stops[forward ? (i + 1) % n : (i + n - 1) % n];
}

QWidget* SelectedPageWindow(const TKVPropertyDialog& dialog) {
  const TKVPropertyTab* tab = dialog.Tab();
  if (!tab || tab->Count() == 0) return nullptr;
  return tab->PageAt(tab->Selected())->Window();
}

// One Tab step without the hidden-strip rule; null for no move.
QWidget* OneStep(TKVPropertyDialog& dialog, QWidget* focus, bool forward) {
  TKVPropertyTab* tab = dialog.Tab();
  QWidget* page = SelectedPageWindow(dialog);
  const std::vector<QWidget*> pageStops = page ? TabStopsOf(*page) : std::vector<QWidget*>();
  const std::vector<QWidget*> dialogStops = TabStopsOf(dialog);
  // Inside the page, stepping past its last stop goes to the dialog's stop after the strip, and
  // stepping back from its first stop goes to the strip. A page with no stops sends the focus to
  // the strip.
  if (page && page->isAncestorOf(focus)) {
    if (pageStops.empty()) return tab;
    if (forward)
      return focus == pageStops.back() ? Step(dialogStops, tab, true)
                                       : Step(pageStops, focus, true);
    return focus == pageStops.front() ? tab : Step(pageStops, focus, false);
  }
  QWidget* next = Step(dialogStops, focus, forward);
  // Forward from the strip enters the page at its first stop. The result is null when the strip is
  // the dialog's only stop.
  if (focus == tab) {
    if (forward && !pageStops.empty()) return pageStops.front();
    return next != focus ? next : nullptr;
  }
  // Stepping backward onto the strip from the dialog's controls goes into the page at its last
  // stop instead.
  if (next == tab && !forward && !pageStops.empty()) return pageStops.back();
  return next;
}

int MnemonicOf(const QString& text) {
  // QKeySequence::mnemonic finds the ampersand letter and key() drops its Alt modifier; text
  // without a mnemonic gives 0.
  const QKeySequence mnemonic = QKeySequence::mnemonic(text.left(kMnemonicTextLimit));
  return mnemonic.isEmpty() ? 0 : static_cast<int>(mnemonic[0].key());
}

QString TextOf(const QWidget& widget) {
  if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
  if (auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
  return {};
}

// The container's widgets in window order, not descending into skip.
void Walk(QWidget& container, QWidget& root, const QWidget* skip, std::vector<QWidget*>& out) {
  for (QObject* child : container.children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // Windows, and widgets hidden relative to root, are left out together with their children.
    if (!widget || widget == skip || widget->isWindow() || !widget->isVisibleTo(&root)) continue;
    out.push_back(widget);
    Walk(*widget, root, skip, out);
  }
}

std::function<void()> ControlMnemonic(QWidget& container, const QWidget* skip, int key) {
  std::vector<QWidget*> widgets;
  Walk(container, container, skip, widgets);
  // The first enabled widget in window order whose mnemonic matches decides, so later duplicates
  // never act.
  for (size_t i = 0; i < widgets.size(); ++i) {
    QWidget* widget = widgets[i];
    if (!widget->isEnabled() || MnemonicOf(TextOf(*widget)) != key) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      QPointer<QAbstractButton> target(button);
      return [target] {
        if (!target) return;
        target->setFocus(Qt::ShortcutFocusReason);
        target->click();
      };
    }
    // A label hands the focus to its buddy field, wherever that was made (a disabled one
    // takes nothing); a label without one to the next tab stop after it.
    QWidget* target = nullptr;
    auto* label = qobject_cast<QLabel*>(widget);
    if (label != nullptr && label->buddy() != nullptr) {
      if (label->buddy()->isEnabled()) target = label->buddy();
    } else if (!(widget->focusPolicy() & Qt::TabFocus)) {
      for (size_t j = i + 1; j < widgets.size() && !target; ++j)
        if ((widgets[j]->focusPolicy() & Qt::TabFocus) && widgets[j]->isEnabled())
          target = widgets[j];
    } else {
      target = widget;
    }
    // A match with no target still returns a non-empty no-op, so the search stops there.
    QPointer<QWidget> guarded(target);
    return [guarded] {
      if (guarded) guarded->setFocus(Qt::ShortcutFocusReason);
    };
  }
  return {};
}

}  // namespace

QWidget* TabFocusTarget(TKVPropertyDialog& dialog, QWidget* focus, bool forward) {
  TKVPropertyTab* tab = dialog.Tab();
  if (!tab) return nullptr;
  QWidget* target = OneStep(dialog, focus, forward);
  // A hidden strip is passed over; the walk ends within a round of the stops.
  for (int guard = 0; target == tab && (tab->Options() & ptsNoTabs) && guard < 3; ++guard)
    target = OneStep(dialog, tab, forward);
  // Still landing on the hidden strip after the extra steps means no move.
  return target == tab && (tab->Options() & ptsNoTabs) ? nullptr : target;
}

std::function<void()> MnemonicAction(TKVPropertyDialog& dialog, QWidget* focus, int key) {
  TKVPropertyTab* tab = dialog.Tab();
  // Without a tab control, or with key 0, nothing matches.
  if (!tab || key == 0) return {};
  QWidget* page = SelectedPageWindow(dialog);
  const bool inPage = page && page->isAncestorOf(focus);
  // The dialog search skips the tab control's subtree, so controls inside it are not matched
  // there.
  auto onDialog = [&] { return ControlMnemonic(dialog, tab, key); };
  auto onPage = [&] {
    return page ? ControlMnemonic(*page, nullptr, key) : std::function<void()>();
  };
  // The area holding the focus is searched first; when the focus is on the strip or another dialog
  // control, the dialog's controls come before the tab labels.
  if (auto own = inPage ? onPage() : onDialog()) return own;
  if (tab->TabByMnemonic(key) >= 0) {
    QPointer<TKVPropertyTab> guarded(tab);
    // The tab is looked up by key again when the action runs, and nothing happens if the tab
    // control is gone.
    return [guarded, key] {
      if (guarded) guarded->SelectByMnemonic(key);
    };
  }
  return inPage ? onDialog() : onPage();
}

}  // namespace kvt
