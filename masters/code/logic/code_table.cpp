/*
 * Moves the four code lists between コードマスタ in the data database and the work table wコードマスタ that
 * the code screen's grid edits. A read copies a kind's 30 slots into the work table, the grid
 * edits them, and a store or a delete writes them back. A clear fills the work table with blank
 * lines that belong to no kind. Each operation runs inside transactions and turns a db::Error into
 * a failed Outcome that carries the database's text.
 */
#include "masters/code/logic/code_table.h"

#include "platform/db/error.h"

namespace zemko::masters {

using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::db::Database;
using zemko::db::Transaction;

namespace {

// The stored name of a work row: a name emptied in the grid frees its slot.
Value storedName(const Value& sname) {
    // A Null and an empty text both become Null, so a name cleared to "" is stored as a free slot
    // rather than as an empty name.
    if (sname.isNothing() || sname.toString().isEmpty())
        return Value::null();
    return sname;
}

// Every inserted row starts unticked (チェック 0); the table name goes through quoteIdentifier because
// an SQL table name cannot be bound as a parameter.
void insertWorkRow(Database& work, const QString& table, const QString& code, const Value& name) {
    work.execute(u"INSERT INTO "_s + Database::quoteIdentifier(table) +
                     u" (チェック, code, sname) VALUES (0, ?, ?)"_s,
                 {code, name});
}

// Replaces every row of a work table by the given slots, unticked, in order.
void fillWork(Database& work, const QString& table, const QList<Value>& names) {
    work.execute(u"DELETE FROM "_s + Database::quoteIdentifier(table));
    // Slot codes are two-digit: the third name gets "03".
    for (int i = 0; i < names.size(); ++i)
        insertWorkRow(work, table, SlotCode(i + 1), names.at(i));
}

} // namespace

const QStringList& CodeKinds() {
    static const QStringList kinds{u"単位"_s, u"商品区分"_s, u"備考"_s, u"敬称"_s};
    return kinds;
}

bool IsCodeKind(QStringView kind) {
    return CodeKinds().contains(kind);
}

// Zero-padded to width two: 7 gives "07", 30 gives "30", and a three-digit number keeps all its
// digits.
QString SlotCode(int n) {
    return u"%1"_s.arg(n, 2, 10, QLatin1Char('0'));
}

zemko::Outcome<QStringList> ReadCodeNames(Database& data, QStringView kind) {
    QStringList names;
    try {
        auto q = data.query(u"SELECT sname FROM コードマスタ WHERE kcode = ? AND sname IS NOT NULL "
                            u"ORDER BY code, rowid"_s,
                            {kind.toString()});
        while (q.next())
            names << q.value(0).toString();
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<QStringList>::failed({{}, e.message()}, names);
    }
    return names;
}

// There is no try here, so a db::Error passes to the caller; every caller shown calls this inside
// its own try.
QList<CodeWorkRow> ReadCodeWork(Database& work) {
    QList<CodeWorkRow> rows;
    auto q =
        work.query(u"SELECT 行番号, チェック, code, sname FROM wコードマスタ ORDER BY 行番号"_s);
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toBool(), q.value(2), q.value(3)});
    return rows;
}

zemko::Outcome<> Readコード表(Database& data, Database& work, const QString& kind) {
    try {
        // Every slot starts Null, so a code the kind does not store stays a free slot.
        QList<Value> names(CodeSlotCount, Value::null());
        auto q = data.query(
            u"SELECT code, sname FROM コードマスタ WHERE kcode = ? ORDER BY code, rowid"_s, {kind});
        while (q.next()) {
            const QString code = q.value(0).toString();
            // Only a code spelled exactly as a slot matches: "7" or "31" fills nothing and is
            // skipped.
            for (int n = 1; n <= CodeSlotCount; ++n) {
                if (code == SlotCode(n)) {
                    names[n - 1] = q.value(1).isNothing() ? Value::null() : q.value(1);
                    break;
                }
            }
        }
        // The transaction opens only after the data has been read, so a failed read leaves the
        // work table untouched.
        Transaction t(work);
        fillWork(work, u"wコードマスタ"_s, names);
        t.commit();
        return {};
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<>::failed({{}, e.message()});
    }
}

zemko::Outcome<> Clearコード表(Database& work) {
    try {
        Transaction t(work);
        work.execute(u"DELETE FROM wコードマスタ"_s);
        // These codes are unpadded ("5", not "05"), unlike slot codes.
        for (int n = 1; n <= ClearedCodeRowCount; ++n)
            insertWorkRow(work, u"wコードマスタ"_s, QString::number(n), Value::null());
        t.commit();
        return {};
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<>::failed({{}, e.message()});
    }
}

zemko::Outcome<> Entryコード表(Database& data, Database& work, const QString& kind) {
    if (!IsCodeKind(kind))
        return zemko::Outcome<>::failed(
            {{}, u"「%1」はコード表の区分ではありません。"_s.arg(kind)});
    try {
        // The work rows are read before the data transaction begins, so a failure here stores
        // nothing.
        const QList<CodeWorkRow> rows = ReadCodeWork(work);
        Transaction t(data);
        data.execute(u"DELETE FROM コードマスタ WHERE kcode = ?"_s, {kind});
        for (const CodeWorkRow& row : rows)
            data.execute(u"INSERT INTO コードマスタ (kcode, code, sname) VALUES (?, ?, ?)"_s,
                         {kind, row.code, storedName(row.sname)});
        t.commit();
        return {};
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<>::failed({{}, e.message()});
    }
}

zemko::Outcome<> Deleteコードマスタ(Database& data, Database& work, const QString& kind) {
    if (!IsCodeKind(kind))
        return zemko::Outcome<>::failed(
            {{}, u"「%1」はコード表の区分ではありません。"_s.arg(kind)});
    try {
        // The unticked rows in code order give their names to slots "01", "02", ...
        QList<CodeWorkRow> kept;
        for (const CodeWorkRow& row : ReadCodeWork(work))
            if (!row.チェック)
                kept.append(row);
        // Codes are compared as text, which gives numeric order for two-digit slot codes;
        // stable_sort keeps 行番号 order among equal codes.
        std::stable_sort(kept.begin(), kept.end(), [](const CodeWorkRow& a, const CodeWorkRow& b) {
            return a.code.toString() < b.code.toString();
        });
        QList<Value> names(CodeSlotCount, Value::null());
        // Names past the thirtieth kept row are dropped, and slots past the kept rows stay Null:
        // with five rows and two of them ticked, slots 01–03 get names and 04–30 are Null.
        for (int i = 0; i < kept.size() && i < CodeSlotCount; ++i)
            names[i] = storedName(kept.at(i).sname);

        // The work tables and the stored rows change together: the data transaction commits
        // first and the work transaction right after; a failure before either commit leaves
        // both as they were.
        Transaction workTx(work);
        fillWork(work, u"wコードマスタソート"_s, names);
        fillWork(work, u"wコードマスタ"_s, names);

        Transaction dataTx(data);
        QList<std::int64_t> stored;
        {
            auto q = data.query(
                u"SELECT rowid FROM コードマスタ WHERE kcode = ? ORDER BY code, rowid"_s, {kind});
            // Stored rows are taken in code order, at most 30, and the i-th receives the i-th
            // compacted name, so only as many names are written as the kind has stored rows.
            while (q.next() && stored.size() < CodeSlotCount)
                stored.append(q.value(0).toInt());
        }
        for (int i = 0; i < stored.size(); ++i)
            data.execute(u"UPDATE コードマスタ SET sname = ? WHERE rowid = ?"_s,
                         {names.at(i), Value(static_cast<long long>(stored.at(i)))});
        dataTx.commit();
        workTx.commit();
        return {};
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<>::failed({{}, e.message()});
    }
}

} // namespace zemko::masters
