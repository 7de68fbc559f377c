#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace zemko::ui {

// Makes a screen: constructs the top-level widget and loads it (fills its lists, reads its
// settings), ready to be shown. Returning nullptr means the screen could not be made.
using ScreenFactory = std::function<QWidget*()>;

// Screens shown by name. app/ registers a factory per screen, so a subsystem that opens another
// subsystem's screen needs only its name and never links that screen.
//
// Each name has at most one live instance. The first show creates and loads it; showing it
// again raises it with its state intact (also after it was merely hidden); closing it destroys
// it (the registry sets WA_DeleteOnClose), so the next show loads it afresh.
class ScreenRegistry {
public:
    // Registers (or replaces) the factory of a screen.
    static void registerScreen(const QString& name, ScreenFactory factory);
    // True when a factory exists for the name, so a button that opens it can be enabled.
    static bool canShow(const QString& name);
    // The names that have a factory, sorted.
    static QStringList names();
    // Shows the screen, creating it when it has no live instance, and raises it. nullptr when
    // the name has no factory or the factory gave no widget.
    static QWidget* show(const QString& name);
    // The live instance of the screen, or nullptr (never created, or closed).
    static QWidget* find(const QString& name);
    // Closes every live screen except `keep` (the main menu). A screen that refuses to close
    // in its closeEvent stays.
    static void unloadAllExcept(QWidget* keep);
    // Forgets every factory and instance (instances are not closed); for tests.
    static void clear();
};

} // namespace zemko::ui
