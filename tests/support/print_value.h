#pragma once

// Readable test failures for values: GoogleTest prints a zemko::Value as Empty, Null or its
// text instead of its bytes.

#include "platform/db/value.h"

#include <ostream>

namespace zemko {
inline void PrintTo(const Value& v, std::ostream* os) {
    if (v.isEmpty())
        *os << "Empty";
    else if (v.isNull())
        *os << "Null";
    else
        *os << v.toString().toStdString();
}
} // namespace zemko
