#pragma once

#include <QString>

namespace zemko::masters {

// The outcome of a master operation that either happened whole or not at all. On failure
// `error` holds the database's own text, which the screen shows under its failure notice.
struct [[nodiscard]] Outcome {
    bool ok = true;
    QString error;

    static Outcome failed(const QString& error) { return {false, error}; }
};

} // namespace zemko::masters
