#pragma once

#include "platform/db/database.h"
#include "printsettings/logic/print_layout_record.h"
#include "tests/support/delivered_databases.h"
#include "tests/support/temp_dir.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace zemko {
inline void PrintTo(const Value& v, std::ostream* os) {
    if (v.isEmpty())
        *os << "Empty";
    else if (v.isNull())
        *os << "Null";
    else
        *os << v.toString().toStdString();
}
} // namespace zemko

namespace zemko::printsettings::test {

inline QString qs(const char16_t* s) {
    return QString::fromUtf16(s);
}

// The delivered main database in a fresh folder, open as `data`; 印刷情報 starts without rows.
class PrintLayoutDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        paths = zemko::test::makeDatabases(dir);
        data = zemko::db::Database::open(paths.data);
    }
    void TearDown() override { data.close(); }

    // The stored value of a column of the code's first row; Empty when there is no row.
    zemko::Value stored(const QString& code, const QString& column) {
        return data.scalar(u"SELECT " + zemko::db::Database::quoteIdentifier(column) +
                               u" FROM 印刷情報 WHERE 型番 = ? ORDER BY rowid LIMIT 1",
                           {code});
    }
    int rowCount() {
        return static_cast<int>(data.scalar(qs(u"SELECT count(*) FROM 印刷情報")).toInt());
    }

    zemko::test::TempDir dir;
    zemko::test::DatabasePaths paths;
    zemko::db::Database data;
};

} // namespace zemko::printsettings::test
