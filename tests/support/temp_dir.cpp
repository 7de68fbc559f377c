/*
 * Turns a temporary folder that could not be made into a test failure, giving Qt's reason.
 */
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace zemko::test {

TempDir::TempDir() {
    EXPECT_TRUE(m_dir.isValid()) << m_dir.errorString().toStdString();
}

} // namespace zemko::test
