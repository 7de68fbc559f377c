#pragma once

#include "platform/db/database.h"
#include "tools/delivered_databases.h"

#include <QDir>
#include <QTemporaryDir>

namespace zemko::bench {

// The delivered main and work databases, made by the build's own tool in a fresh folder (with
// the program's journal mode) and open as the program opens them.
struct DeliveredDatabases {
    QTemporaryDir dir;
    db::Database data;
    db::Database work;

    DeliveredDatabases() {
        tools::makeDeliveredDatabases(dir.path(), QString());
        data = db::Database::open(
            QDir(dir.path()).filePath(QString::fromUtf16(tools::MainDatabaseName)));
        work = db::Database::open(
            QDir(dir.path()).filePath(QString::fromUtf16(tools::WorkDatabaseName)));
    }
};

} // namespace zemko::bench
