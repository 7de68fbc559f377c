#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace zemko::test {

// Runs `action` on the modal dialog named `name` as soon as it is shown (the caller then
// enters its modal loop). Gives up after about five seconds, so a dialog that never appears
// leaves no timer behind.
inline void whenShown(const QString& name, std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, name, action, ticks] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->objectName() == name && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            QApplication::setActiveWindow(w);
            action(w);
        } else if (++*ticks > 500) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

} // namespace zemko::test
