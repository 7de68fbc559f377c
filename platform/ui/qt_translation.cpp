/*
 * Loads and installs Qt's Japanese translation once, remembering the installed translator.
 */
#include "platform/ui/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace zemko::ui {

bool installQtJapanese() {
    // Owned by the application, so it goes with it.
    static QPointer<QTranslator> installed;
    // The QPointer becomes null when the application deletes its child translator, so a later
    // application object loads it anew.
    if (installed)
        return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(u"qtbase_ja"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        // A translator that fails to load or install is not kept.
        delete translator;
        return false;
    }
    installed = translator;
    return true;
}

} // namespace zemko::ui
