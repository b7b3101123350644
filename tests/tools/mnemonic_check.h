#pragma once
// Test support: the mnemonics of a dialog as the user presses them. Every shown label whose text
// carries a mnemonic names a field as its buddy, and Alt+the letter, pressed where the keyboard
// is (another control of the label's own window), puts the focus in that field. A property
// dialog is checked on each page it lets the user show. A letter that another control of the
// window also carries is a fault of its own and is not pressed (a button would be clicked).

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QTest>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/property_dialog.h"
#include "tools/property_page.h"
#include "tools/property_tab.h"
#include "tools/tab_stops.h"

namespace kvt::test {

inline int MnemonicKeyOf(const QString& text) {
  const QKeySequence mnemonic = QKeySequence::mnemonic(text);
  return mnemonic.isEmpty() ? 0 : static_cast<int>(mnemonic[0].key());
}

// The shown widgets of window that are not inside skip.
inline std::vector<QWidget*> ShownWidgetsOf(QWidget& window, const QWidget* skip) {
  std::vector<QWidget*> shown;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (widget->isWindow() || !widget->isVisibleTo(&window)) continue;
    if (skip != nullptr && (widget == skip || skip->isAncestorOf(widget))) continue;
    shown.push_back(widget);
  }
  return shown;
}

// Checks the labels of window (not those inside skip); where names the window in the faults.
inline void CheckWindowMnemonics(QWidget& window, const QWidget* skip, const std::string& where,
                                 const std::set<QString>& shared, std::ostringstream& faults) {
  const std::vector<QWidget*> shown = ShownWidgetsOf(window, skip);
  for (QWidget* widget : shown) {
    auto* label = qobject_cast<QLabel*>(widget);
    if (label == nullptr) continue;
    const int key = MnemonicKeyOf(label->text());
    if (key == 0) continue;
    const std::string text = label->text().toStdString();
    QWidget* buddy = label->buddy();
    if (buddy == nullptr) {
      faults << where << ": \"" << text << "\" names no field\n";
      continue;
    }
    if (!buddy->isEnabled() || !buddy->isVisibleTo(&window)) continue;
    int sharing = 0;
    for (QWidget* other : shown) {
      if (other == label) continue;
      QString otherText;
      if (auto* button = qobject_cast<QAbstractButton*>(other)) otherText = button->text();
      if (auto* otherLabel = qobject_cast<QLabel*>(other)) otherText = otherLabel->text();
      if (other->isEnabled() && MnemonicKeyOf(otherText) == key) ++sharing;
    }
    if (sharing > 0) {
      if (!shared.contains(label->text()))
        faults << where << ": \"" << text << "\" shares its letter\n";
      continue;
    }
    // The keyboard elsewhere in the label's window, then the user's Alt+letter.
    QWidget* from = nullptr;
    for (QWidget* stop : TabStopsOf(window)) {
      if (stop != buddy && !buddy->isAncestorOf(stop) &&
          (skip == nullptr || !skip->isAncestorOf(stop)) &&
          qobject_cast<QAbstractButton*>(stop) == nullptr) {
        from = stop;
        break;
      }
    }
    if (from == nullptr) from = buddy;
    from->setFocus(Qt::OtherFocusReason);
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) {
      faults << where << ": no focus to press \"" << text << "\" from\n";
      continue;
    }
    QTest::keyClick(focus, static_cast<Qt::Key>(key), Qt::AltModifier);
    QWidget* landed = FocusOwner(QApplication::focusWidget());
    if (landed != buddy && !(landed != nullptr && buddy->isAncestorOf(landed))) {
      faults << where << ": \"" << text << "\" went to "
             << (landed ? landed->metaObject()->className() : "nothing") << " "
             << (landed ? landed->accessibleName().toStdString() : std::string()) << "\n";
    }
  }
}

// The faults of the dialog, one a line; empty when every mnemonic lands where its label says.
// The dialog is the active window, as the user has it. shared: label texts whose letter the
// dialog's own texts give to another control too (not pressed, not a fault).
inline std::string MnemonicFaults(QDialog& dialog, const std::set<QString>& shared = {}) {
  std::ostringstream faults;
  if (!dialog.isActiveWindow()) faults << dialog.windowTitle().toStdString() << ": not active\n";
  const std::string title = dialog.windowTitle().toStdString();
  auto* sheet = dynamic_cast<TKVPropertyDialog*>(&dialog);
  if (sheet == nullptr || sheet->Tab() == nullptr) {
    CheckWindowMnemonics(dialog, nullptr, title, shared, faults);
    return faults.str();
  }
  TKVPropertyTab& tab = *sheet->Tab();
  const int first = tab.Selected();
  bool dialogChecked = false;
  for (int i = 0; i < sheet->GetPageCount(); ++i) {
    if (i != tab.Selected() && !sheet->SelectPage(i)) continue;
    TKVPropertyPage* page = sheet->GetCurrentPage();
    QWidget* window = page != nullptr ? page->Window() : nullptr;
    if (window == nullptr) continue;
    const std::string where = title + " > " + tab.GetTabText(i);
    // The focus's own window wins over the tabs: a page's letters from the page, the dialog's
    // from the dialog.
    CheckWindowMnemonics(*window, nullptr, where, shared, faults);
    if (!dialogChecked) CheckWindowMnemonics(dialog, window, title, shared, faults);
    dialogChecked = true;
  }
  if (first >= 0 && tab.Selected() != first) sheet->SelectPage(first);
  return faults.str();
}

}  // namespace kvt::test
