#pragma once

#include <QList>
#include <QString>
#include <utility>

namespace zemko::ui {

// The Windows font names that settings and layouts store, each with the IPA font that stands in
// for it on this system.
QList<std::pair<QString, QString>> fontSubstitutions();

// Makes the stored names render: installs fontSubstitutions() into Qt's font substitution table.
// Called once at start-up; calling it again changes nothing.
void installFontSubstitutions();

} // namespace zemko::ui
