/*
 * Shared support for the settings tests. It provides gtest printers so that failed comparisons of
 * QString and zemko::Value show readable text, and a helper that turns UTF-16 literals into
 * QString. It also takes a snapshot of every table's contents, and supplies a fixture that builds
 * the delivered databases in a temporary folder and opens the data and work databases for each
 * test. scalar and count read only the data database, so they need SetUp to have run.
 */
#pragma once

#include "platform/db/database.h"
#include "tests/support/delivered_databases.h"
#include "tests/support/temp_dir.h"

#include <QMap>
#include <QString>
#include <gtest/gtest.h>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace zemko {
// Emptiness is tested before nullness, so a value for which both hold prints as Empty.
inline void PrintTo(const Value& v, std::ostream* os) {
    if (v.isEmpty())
        *os << "Empty";
    else if (v.isNull())
        *os << "Null";
    else
        *os << v.toString().toStdString();
}
} // namespace zemko

namespace zemko::test {

inline QString qs(const char16_t* s) {
    return QString::fromUtf16(s);
}

// Every table of a database with the values of its rows in rowid order, to see that nothing
// changed.
inline QMap<QString, QString> snapshot(zemko::db::Database& db) {
    QMap<QString, QString> result;
    for (const QString& table : db.tables()) {
        // Ordering by rowid makes snapshots of unchanged tables compare equal line for line.
        zemko::db::Query rows = db.query(QStringLiteral("SELECT * FROM ") +
                                         zemko::db::Database::quoteIdentifier(table) +
                                         QStringLiteral(" ORDER BY rowid"));
        QString all;
        while (rows.next()) {
            for (int i = 0; i < rows.columnCount(); ++i) {
                const zemko::Value v = rows.value(i);
                // Null is written as <Null> so it differs from empty text. Every column is
                // followed by '|', so a row of two empty texts gives "||".
                all += (v.isNull() ? QStringLiteral("<Null>") : v.toString()) + u'|';
            }
            all += u'\n';
        }
        result.insert(table, all);
    }
    return result;
}

// The delivered databases, made in a fresh folder, with the main and the work database open.
class SettingsDatabases : public ::testing::Test {
protected:
    void SetUp() override {
        paths = makeDatabases(dir);
        data = zemko::db::Database::open(paths.data);
        work = zemko::db::Database::open(paths.work);
    }
    void TearDown() override {
        data.close();
        work.close();
    }

    zemko::Value scalar(const QString& sql, const zemko::db::Params& params = {}) {
        return data.scalar(sql, params);
    }
    // The table name is quoted so that names such as 自社情報 form a valid statement.
    qint64 count(const QString& table) {
        return data
            .scalar(QStringLiteral("SELECT count(*) FROM ") +
                    zemko::db::Database::quoteIdentifier(table))
            .toInt();
    }

    // Members are destroyed in reverse order, so both databases and the paths go before the
    // temporary folder.
    TempDir dir;
    DatabasePaths paths;
    zemko::db::Database data;
    zemko::db::Database work;
};

} // namespace zemko::test
