#pragma once

// What the tests of makers at work look at in a data folder: the three databases by name, the
// files a maker had under a temporary name, and whether a database is whole.

#include "platform/db/database.h"
#include "tests/support/temp_dir.h"
#include "tools/delivered_databases.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace zemko::test {

inline constexpr const char16_t* Databases[] = {tools::MainDatabaseName, tools::WorkDatabaseName,
                                                tools::DictionaryDatabaseName};

inline QString name(const char16_t* fileName) {
    return QString::fromUtf16(fileName);
}

inline QStringList temporaryFiles(const QString& folder) {
    using namespace Qt::Literals::StringLiterals;
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(u".making-"_s);
}

// "ok" for a whole database; else what its check or its opening said.
inline QString integrity(const QString& path) {
    using namespace Qt::Literals::StringLiterals;
    try {
        return db::Database::open(path).scalar(u"PRAGMA integrity_check"_s).toString();
    } catch (const db::Error& e) {
        return e.message();
    }
}

// Every database of the folder but `odd` is there and whole, and nothing is left under a
// temporary name.
inline void expectTheOthersMade(const TempDir& dir, const char16_t* odd) {
    using namespace Qt::Literals::StringLiterals;
    for (const char16_t* other : Databases) {
        if (other != odd) {
            EXPECT_EQ(integrity(dir.file(name(other))), u"ok"_s) << name(other).toStdString();
        }
    }
    EXPECT_EQ(temporaryFiles(dir.path()).join(u' ').toStdString(), "");
}

} // namespace zemko::test
