#pragma once

#include "platform/db/database.h"
#include "shell/shared_module.h"
#include "tests/support/delivered_databases.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace zemko::test {

// The delivered main and work databases, made in a fresh folder and open as DataDB and WorkDB,
// and the shell's program-wide state back at its start values.
class ShellDatabases : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace zemko::shell;
        const DatabasePaths paths = makeDatabases(dir);
        DataDB = zemko::db::Database::open(paths.data);
        WorkDB = zemko::db::Database::open(paths.work);
        CompanySettings = {};
        PrnInfo = {};
        PrnInfoIndex.reset();
    }
    void TearDown() override {
        zemko::shell::DataDB.close();
        zemko::shell::WorkDB.close();
        zemko::shell::DataDB = {};
        zemko::shell::WorkDB = {};
    }

    TempDir dir;
};

} // namespace zemko::test
