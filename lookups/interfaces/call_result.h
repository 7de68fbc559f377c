#pragma once

#include <QString>

namespace zemko::lookups {

// What a component's show operation answers: it returned after its dialog closed, or it failed
// before the dialog appeared (a database that cannot be opened), with the error's own text.
struct [[nodiscard]] CallResult {
    bool ok = true;
    QString error;

    static CallResult failed(const QString& text) { return {false, text}; }
};

} // namespace zemko::lookups
