#pragma once

#include "platform/db/database.h"
#include "tests/support/delivered_databases.h"
#include "tests/support/print_qstring.h"
#include "tests/support/temp_dir.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

namespace zemko::test {

using namespace Qt::Literals::StringLiterals;

inline QString qs(const char16_t* s) {
    return QString::fromUtf16(s);
}

// Null shows as "<null>" so that lists of names compare in one line.
inline QString shown(const zemko::Value& v) {
    return v.isNothing() ? u"<null>"_s : v.toString();
}

// The delivered main and work databases of one test, open.
class MasterDatabases : public ::testing::Test {
protected:
    void SetUp() override {
        const DatabasePaths paths = makeDatabases(dir);
        data = zemko::db::Database::open(paths.data);
        work = zemko::db::Database::open(paths.work);
    }
    void TearDown() override {
        data.close();
        work.close();
    }

    // Sets the name of slot `code` of a kind in コードマスタ.
    void setSlot(const QString& kind, const QString& code, const zemko::Value& name) {
        data.updateRows(u"コードマスタ"_s, {{u"sname"_s, name}}, u"kcode = ? AND code = ?"_s,
                        {kind, code});
    }
    // The stored rows of a kind as "code=name", in code order.
    QStringList storedSlots(const QString& kind) {
        QStringList rows;
        auto q = data.query(u"SELECT code, sname FROM コードマスタ WHERE kcode = ? ORDER BY code"_s,
                            {kind});
        while (q.next())
            rows << q.value(0).toString() + u'=' + shown(q.value(1));
        return rows;
    }
    // The rows of wコードマスタ as "code=name", in 行番号 order.
    QStringList workSlots(const QString& table = u"wコードマスタ"_s) {
        QStringList rows;
        auto q = work.query(u"SELECT code, sname, チェック FROM " + table + u" ORDER BY 行番号");
        while (q.next())
            rows << q.value(0).toString() + u'=' + shown(q.value(1)) +
                        (q.value(2).toBool() ? u"✓"_s : QString());
        return rows;
    }

    void addSupplier(const QString& name, const zemko::Value& info = zemko::Value::null(),
                     const zemko::Value& reading = zemko::Value::null(),
                     const zemko::Value& honorific = zemko::Value::null()) {
        data.insertRow(u"仕入先マスタ"_s, {{u"仕入先名"_s, name},
                                           {u"仕入先情報"_s, info},
                                           {u"ふりがな"_s, reading},
                                           {u"敬称"_s, honorific}});
    }
    // The stored suppliers as "name|info|reading|honorific", in stored order.
    QStringList suppliers() {
        QStringList rows;
        auto q = data.query(
            u"SELECT 仕入先名, 仕入先情報, ふりがな, 敬称 FROM 仕入先マスタ ORDER BY rowid"_s);
        while (q.next())
            rows << shown(q.value(0)) + u'|' + shown(q.value(1)) + u'|' + shown(q.value(2)) + u'|' +
                        shown(q.value(3));
        return rows;
    }
    // The names listed in w仕入先マスタ, in list order.
    QStringList listedNames() {
        QStringList names;
        auto q = work.query(u"SELECT 仕入先名 FROM w仕入先マスタ ORDER BY rowid"_s);
        while (q.next())
            names << shown(q.value(0));
        return names;
    }

    // Makes the main database refuse a kind of write on a table ("INSERT", "UPDATE", "DELETE").
    static void refuse(zemko::db::Database& db, const QString& what, const QString& table) {
        db.execute(u"CREATE TRIGGER refuse_" + what + u" BEFORE " + what + u" ON " + table +
                   u" BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }

    TempDir dir;
    zemko::db::Database data;
    zemko::db::Database work;
};

} // namespace zemko::test
