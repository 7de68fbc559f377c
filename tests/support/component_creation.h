#pragma once

// Unwrapping a component creation in a test.

#include "platform/component/component.h"

#include <gtest/gtest.h>

namespace zemko::test {

// Why a creation made nothing; empty when it made an instance.
template <class T>
QString whyNot(const zemko::Outcome<zemko::component::ComponentPtr<T>>& creation) {
    return creation ? QString() : creation.failure()->detail;
}

// The instance a creation made. A creation that failed fails the test, saying why, and gives null.
template <class T>
zemko::component::ComponentPtr<T> made(zemko::Outcome<zemko::component::ComponentPtr<T>> creation) {
    EXPECT_TRUE(creation) << whyNot(creation).toStdString();
    return std::move(creation.value());
}

} // namespace zemko::test
