#pragma once
// Test support for every dialog test: acts on the next modal dialog of a type, or the next
// pop-up menu, once its run has started.

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

namespace kvt::test {

// Calls act with what find answers as soon as that is a shown widget (checked every 10 ms);
// act must end its run.
template <class W>
void WhenShown(std::function<W*()> find, std::function<void(W&)> act) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, find, act] {
    W* widget = find();
    if (!widget || !widget->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(*widget);
  });
  timer->start();
}

// Calls act with the modal dialog of type T as soon as it is shown; act must end the run.
template <class T>
void WhenModal(std::function<void(T&)> act) {
  WhenShown<T>([] { return dynamic_cast<T*>(QApplication::activeModalWidget()); }, std::move(act));
}

// Calls act with the pop-up menu as soon as one is open; act must close it, as choosing an
// entry does.
inline void WhenPopupMenu(std::function<void(QMenu&)> act) {
  WhenShown<QMenu>([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                   std::move(act));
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
