#pragma once

// Readable test failures for texts: GoogleTest prints a QString as the quoted text instead of
// its bytes.

#include <QString>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
