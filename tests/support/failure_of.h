#pragma once

#include "platform/db/error.h"

#include <QString>
#include <functional>

namespace zemko::test {

// What the database layer says when `operation` fails; empty when it does not fail.
inline QString failureOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const zemko::db::Error& e) {
        return e.message();
    }
    return {};
}

} // namespace zemko::test
