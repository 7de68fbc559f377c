#pragma once

#include "platform/db/database.h"
#include "shell/shared_module.h"
#include "tests/support/temp_dir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zemko::test {

// Makes a database in `path` from one of the repository's schema files (data/<file>).
inline zemko::db::Database makeDatabaseFromSchema(const QString& path, const QString& schemaFile) {
    QFile file(QStringLiteral(ZEMKO_SOURCE_DIR "/data/") + schemaFile);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << schemaFile.toStdString();
    zemko::db::Database db = zemko::db::Database::create(path);
    db.executeScript(QString::fromUtf8(file.readAll()));
    return db;
}

// A main and a work database with the delivered tables (no rows), open as DataDB and WorkDB,
// and the shell's program-wide state back at its start values.
class ShellDatabases : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace zemko::shell;
        DataDB = makeDatabaseFromSchema(dir.file(QStringLiteral("ZemkoData2K.db")),
                                        QStringLiteral("main_schema.sql"));
        WorkDB = makeDatabaseFromSchema(dir.file(QStringLiteral("ZemkoWork2K.db")),
                                        QStringLiteral("work_schema.sql"));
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
