#pragma once
// Test support for every dialog test: acts on the next modal dialog of a type, or the next
// pop-up menu, once its run has started.

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

namespace kvt::test {

// Calls act with the modal dialog of type T as soon as it is shown (checked every 10 ms);
// act must end the run.
template <class T>
void WhenModal(std::function<void(T&)> act) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(*dialog);
  });
  timer->start();
}

// Calls act with the pop-up menu as soon as one is open (checked every 10 ms); act must close
// it, as choosing an entry does.
inline void WhenPopupMenu(std::function<void(QMenu&)> act) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(*menu);
  });
  timer->start();
}

// Clicks the entry of an open menu whose text is text; closes the menu when it has none.
inline void ClickMenuEntry(QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->text() != text) continue;
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
    return;
  }
  menu.close();
}

}  // namespace kvt::test
