#include "platform/ui/screen_registry.h"

#include <QHash>
#include <QPointer>

namespace zemko::ui {

namespace {

struct Entry {
    ScreenFactory factory;
    QPointer<QWidget> instance;
};

QHash<QString, Entry>& entries() {
    static QHash<QString, Entry> map;
    return map;
}

// A closed screen is deleted only when control returns to the event loop; until then it still
// exists, but Qt has already cleared its WA_DeleteOnClose. Such a screen counts as gone, so
// showing the name again right after closing it loads a fresh instance.
QWidget* live(const Entry& e) {
    QWidget* w = e.instance.data();
    if (w && !w->testAttribute(Qt::WA_DeleteOnClose))
        return nullptr;
    return w;
}

} // namespace

void ScreenRegistry::registerScreen(const QString& name, ScreenFactory factory) {
    entries()[name].factory = std::move(factory);
}

bool ScreenRegistry::canShow(const QString& name) {
    const auto it = entries().constFind(name);
    return it != entries().constEnd() && bool(it->factory);
}

QStringList ScreenRegistry::names() {
    QStringList result;
    for (auto it = entries().cbegin(); it != entries().cend(); ++it) {
        if (it->factory)
            result << it.key();
    }
    result.sort();
    return result;
}

QWidget* ScreenRegistry::show(const QString& name) {
    auto it = entries().find(name);
    if (it == entries().end())
        return nullptr;
    QWidget* w = live(*it);
    if (!w) {
        if (!it->factory)
            return nullptr;
        // Copy the factory: it may register screens itself, which can move the hash's items.
        const ScreenFactory factory = it->factory;
        w = factory();
        if (!w)
            return nullptr;
        w->setAttribute(Qt::WA_DeleteOnClose);
        entries()[name].instance = w;
    }
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
    return w;
}

QWidget* ScreenRegistry::find(const QString& name) {
    const auto it = entries().constFind(name);
    return it == entries().constEnd() ? nullptr : live(*it);
}

void ScreenRegistry::unloadAllExcept(QWidget* keep) {
    QList<QPointer<QWidget>> toClose;
    for (const Entry& e : std::as_const(entries())) {
        QWidget* w = live(e);
        if (w && w != keep)
            toClose.append(w);
    }
    // A screen's closeEvent may close or show others; only act on those still alive.
    for (const QPointer<QWidget>& w : toClose) {
        if (w)
            w->close();
    }
}

void ScreenRegistry::clear() {
    entries().clear();
}

} // namespace zemko::ui
