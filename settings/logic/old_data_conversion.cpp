#include "settings/logic/old_data_conversion.h"

#include "platform/db/error.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace zemko::settings {

using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::db::Database;

namespace {

enum class KeyKind { Text, Number, Date };

struct Key {
    QString field;
    KeyKind kind;
    // A master row is matched by its name without regard to ASCII letter case, as it is found
    // everywhere else.
    bool masterName = false;
};

// A table matched row by row: its reading order, its key and the fields copied, in order.
struct KeyedTable {
    QString table;
    QStringList order;
    QList<Key> keys;
    QStringList fields;
};

const QStringList JisyaFields = {
    u"自社名"_s,           u"自社情報"_s,         u"年号"_s,           u"税区分"_s,
    u"税端数"_s,           u"行端数"_s,           u"小数"_s,           u"最大発注書番号"_s,
    u"印刷用紙"_s,         u"商品リンクアプリ"_s, u"商品リンクパス"_s, u"仕入先リンクアプリ"_s,
    u"仕入先リンクパス"_s, u"郵便番号辞書パス"_s, u"YubinDataPath"_s,  u"YubinLocalEria"_s,
    u"YubinLocalEriaSw"_s, u"Version"_s,          u"LastUpdate"_s,     u"商品表示順"_s,
};
const QString CounterField = u"最大発注書番号"_s;

const KeyedTable Suppliers{u"仕入先マスタ"_s,
                           {u"ふりがな"_s},
                           {{u"仕入先名"_s, KeyKind::Text, true}},
                           {u"仕入先名"_s, u"仕入先情報"_s, u"ふりがな"_s, u"敬称"_s}};
const KeyedTable Products{u"商品マスタ"_s,
                          {u"ふりがな"_s},
                          {{u"品名"_s, KeyKind::Text, true}},
                          {u"品名"_s, u"単位"_s, u"単価"_s, u"非課税"_s, u"ふりがな"_s}};
const KeyedTable Codes{u"コードマスタ"_s,
                       {u"kcode"_s, u"code"_s},
                       {{u"kcode"_s, KeyKind::Text}, {u"code"_s, KeyKind::Text}},
                       {u"kcode"_s, u"code"_s, u"sname"_s}};
const KeyedTable Headers{u"発注書ヘッダ"_s,
                         {u"伝票番号"_s},
                         {{u"伝票番号"_s, KeyKind::Number}},
                         {u"伝票番号"_s, u"仕入先名"_s, u"日付"_s, u"消費税"_s, u"税抜計"_s,
                          u"合計"_s, u"発注金額"_s, u"敬称"_s, u"済"_s, u"仕入先情報"_s, u"件名"_s,
                          u"メモ"_s}};
const KeyedTable Lines{u"発注書"_s,
                       {u"仕入先名"_s, u"日付"_s, u"伝票番号"_s, u"伝票区分"_s, u"行番号"_s},
                       {{u"仕入先名"_s, KeyKind::Text},
                        {u"日付"_s, KeyKind::Date},
                        {u"伝票番号"_s, KeyKind::Number},
                        {u"伝票区分"_s, KeyKind::Number},
                        {u"行番号"_s, KeyKind::Number}},
                       {u"仕入先名"_s, u"日付"_s, u"伝票番号"_s, u"伝票区分"_s, u"行番号"_s,
                        u"品名"_s, u"単位"_s, u"数量"_s, u"単価"_s, u"金額"_s, u"備考"_s, u"済"_s,
                        u"非課税"_s, u"ふりがな"_s}};

QString q(const QString& name) {
    return Database::quoteIdentifier(name);
}

// A date and time at whole seconds, the same text for a date stored with or without its time.
QString wholeSeconds(const QString& expression) {
    return u"strftime('%Y-%m-%d %H:%M:%S', "_s + expression + u')';
}

// The columns of a table by lower-case name; empty when the table does not exist.
QHash<QString, zemko::db::ColumnInfo> columnsOf(Database& db, const QString& table) {
    QHash<QString, zemko::db::ColumnInfo> result;
    if (!db.hasTable(table))
        return result;
    for (const zemko::db::ColumnInfo& c : db.columns(table))
        result.insert(c.name.toLower(), c);
    return result;
}

// An old table can be read when it exists with every field of its reading order.
bool readable(const QHash<QString, zemko::db::ColumnInfo>& oldColumns, const QStringList& order) {
    if (oldColumns.isEmpty())
        return false;
    return std::all_of(order.begin(), order.end(),
                       [&](const QString& f) { return oldColumns.contains(f.toLower()); });
}

bool emptyNumber(const Value& v) {
    return v.isNothing() || (v.kind() == Value::Kind::Text && v.toString().trimmed().isEmpty());
}

// A field copied from the old row: the old table has it and the current table takes it.
struct CopiedField {
    QString name;
    int oldIndex;
    bool notNull; // the current column refuses Null: a Null old value is passed over
    zemko::db::ColumnType type;
};

QList<CopiedField> copiedFields(const QStringList& fields, const zemko::db::Query& oldRows,
                                const QHash<QString, zemko::db::ColumnInfo>& current) {
    QList<CopiedField> result;
    for (const QString& f : fields) {
        const int index = oldRows.columnIndex(f);
        const auto it = current.find(f.toLower());
        if (index >= 0 && it != current.end())
            result.append({f, index, it->notNull, it->type});
    }
    return result;
}

zemko::db::Assignments assignmentsOf(const zemko::db::Query& oldRow,
                                     const QList<CopiedField>& fields) {
    zemko::db::Assignments values;
    for (const CopiedField& f : fields) {
        Value v = oldRow.value(f.oldIndex);
        if (v.isNothing() && f.notNull)
            continue;
        values.append({f.name, v});
    }
    return values;
}

// Writes one row over the current row (or adds it when rowId is Empty). A row the database
// refuses is skipped; a failure that ended the step's transaction fails the step.
void writeRow(Database& data, const QString& table, const Value& rowId,
              const zemko::db::Assignments& values) {
    if (values.isEmpty())
        return;
    try {
        if (rowId.isNothing())
            data.insertRow(table, values);
        else
            data.updateRows(table, values, u"rowid = ?"_s, {rowId});
    } catch (const zemko::db::Error&) {
        if (!data.inTransaction())
            throw;
        // The row was refused: it is not written and the step goes on.
    }
}

// Writes the rows of one keyed step with statements prepared once: a bulk copy spends most of
// its time preparing statements otherwise. A row that holds Null for a column refusing Null
// takes the general way, which leaves that field out.
class RowWriter {
public:
    RowWriter(Database& data, const QString& table, const QList<CopiedField>& fields)
        : m_data(data), m_table(table), m_fields(fields) {
        if (fields.isEmpty())
            return;
        QStringList names;
        QStringList marks;
        QStringList sets;
        for (const CopiedField& f : fields) {
            names << Database::quoteIdentifier(f.name);
            marks << u"?"_s;
            sets << Database::quoteIdentifier(f.name) + u" = ?"_s;
        }
        const QString t = Database::quoteIdentifier(table);
        m_insert.emplace(data.prepare(u"INSERT INTO "_s + t + u" ("_s + names.join(u", "_s) +
                                      u") VALUES ("_s + marks.join(u", "_s) + u')'));
        m_update.emplace(data.prepare(u"UPDATE "_s + t + u" SET "_s + sets.join(u", "_s) +
                                      u" WHERE rowid = ?"_s));
    }

    void write(const Value& rowId, const zemko::db::Query& oldRow) {
        if (m_fields.isEmpty())
            return;
        zemko::db::Params values;
        values.reserve(m_fields.size() + 1);
        for (const CopiedField& f : m_fields) {
            const Value v = oldRow.value(f.oldIndex);
            if (v.isNothing() && f.notNull) {
                writeRow(m_data, m_table, rowId, assignmentsOf(oldRow, m_fields));
                return;
            }
            values << Database::toColumnType(v, f.type);
        }
        try {
            if (rowId.isNothing()) {
                m_insert->execute(values);
            } else {
                values << rowId;
                m_update->execute(values);
            }
        } catch (const zemko::db::Error&) {
            if (!m_data.inTransaction())
                throw;
            // The row was refused: it is not written and the step goes on.
        }
    }

private:
    Database& m_data;
    QString m_table;
    QList<CopiedField> m_fields;
    std::optional<zemko::db::Statement> m_insert;
    std::optional<zemko::db::Statement> m_update;
};

// A master name as the NOCASE collation compares it: ASCII letters without regard to case, every
// other character as it is. Null stands apart from every text.
QString masterNameKey(const Value& name) {
    if (name.isNothing())
        return u"\x01"_s;
    QString key = u"\x02"_s + name.toString();
    for (QChar& c : key) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return key;
}

// What identifies a slip beside its number: its supplier and its date at whole seconds.
QString slipIdentity(const Value& supplier, const Value& dateSeconds) {
    auto part = [](const Value& v) {
        return v.isNothing() ? u"\x01"_s : u"\x02"_s + v.toString();
    };
    return part(supplier) + u'\x1f' + part(dateSeconds);
}

class Converter {
public:
    Converter(Database& old, Database& data) : m_old(old), m_data(data) {}

    void run(const BeforeStep& beforeStep, ConversionReport& report) {
        const QList<ConversionStep>& steps = ConversionSteps();
        for (int i = 0; i < steps.size(); ++i) {
            if (beforeStep)
                beforeStep(i);
            try {
                zemko::db::Transaction t(m_data);
                runStep(i);
                t.commit();
            } catch (const zemko::db::Error&) {
                report.failedTables.append(steps[i].table);
            }
        }
        if (m_conflicts) {
            report.skippedSlips = QList<qint64>(m_conflicts->cbegin(), m_conflicts->cend());
            std::sort(report.skippedSlips.begin(), report.skippedSlips.end());
        }
    }

private:
    void runStep(int i) {
        switch (i) {
        case 0:
            convertSettings();
            break;
        case 1:
            convertKeyed(Suppliers, false);
            break;
        case 2:
            convertKeyed(Products, false);
            break;
        case 3:
            convertKeyed(Codes, false);
            break;
        case 4:
            convertKeyed(Headers, true);
            break;
        case 5:
            convertKeyed(Lines, true);
            break;
        default:
            break;
        }
    }

    // The first old row over the first current row; the counter of slip numbers never falls.
    void convertSettings() {
        const QString table = u"自社情報"_s;
        const auto oldColumns = columnsOf(m_old, table);
        if (oldColumns.isEmpty())
            return;
        zemko::db::Query oldRow = m_old.query(u"SELECT * FROM "_s + q(table) + u" LIMIT 1"_s);
        if (!oldRow.next())
            return;
        const auto current = columnsOf(m_data, table);
        zemko::db::Assignments values =
            assignmentsOf(oldRow, copiedFields(JisyaFields, oldRow, current));

        zemko::db::Query currentRow =
            m_data.query(u"SELECT rowid, 最大発注書番号 FROM 自社情報 ORDER BY rowid LIMIT 1"_s);
        Value rowId;
        Value counter;
        if (currentRow.next()) {
            rowId = currentRow.value(0);
            counter = currentRow.value(1);
        }
        for (qsizetype k = 0; k < values.size(); ++k) {
            if (values[k].first != CounterField)
                continue;
            const Value& oldCounter = values[k].second;
            if (oldCounter.isNothing() ||
                (!counter.isNothing() && counter.toInt() >= oldCounter.toInt()))
                values.removeAt(k);
            break;
        }
        writeRow(m_data, table, rowId, values);
    }

    void convertKeyed(const KeyedTable& keyed, bool slips) {
        const auto oldColumns = columnsOf(m_old, keyed.table);
        if (!readable(oldColumns, keyed.order))
            return;
        if (slips && !m_conflicts)
            m_conflicts = conflictingSlips();
        const auto current = columnsOf(m_data, keyed.table);

        QStringList conditions;
        for (const Key& key : keyed.keys) {
            switch (key.kind) {
            case KeyKind::Text:
                conditions << q(key.field) + u" IS ?"_s +
                                  (key.masterName ? u" COLLATE NOCASE"_s : QString());
                break;
            case KeyKind::Number:
                conditions << q(key.field) + u" = ?"_s;
                break;
            case KeyKind::Date:
                conditions << wholeSeconds(q(key.field)) + u" IS "_s + wholeSeconds(u"?"_s);
                break;
            }
        }
        zemko::db::Statement lookup =
            m_data.prepare(u"SELECT rowid FROM "_s + q(keyed.table) + u" WHERE "_s +
                           conditions.join(u" AND "_s) + u" ORDER BY rowid LIMIT 1"_s);

        QStringList order;
        for (const QString& f : keyed.order)
            order << q(f);
        zemko::db::Query oldRows =
            m_old.query(u"SELECT * FROM "_s + q(keyed.table) + u" ORDER BY "_s +
                        order.join(u", "_s) + u", rowid"_s);
        RowWriter writer(m_data, keyed.table, copiedFields(keyed.fields, oldRows, current));
        // A master matched by its name alone is looked up in memory: the case-blind comparison
        // cannot use the name's index, and a look-up per row would read the whole table.
        std::optional<QHash<QString, qint64>> names;
        if (keyed.keys.size() == 1 && keyed.keys[0].masterName) {
            names.emplace();
            zemko::db::Query rows =
                m_data.query(u"SELECT rowid, "_s + q(keyed.keys[0].field) + u" FROM "_s +
                             q(keyed.table) + u" ORDER BY rowid"_s);
            while (rows.next()) {
                const QString key = masterNameKey(rows.value(1));
                if (!names->contains(key))
                    names->insert(key, rows.value(0).toInt());
            }
        }
        QList<int> keyIndex;
        for (const Key& key : keyed.keys)
            keyIndex << oldRows.columnIndex(key.field);
        const int numberIndex = oldRows.columnIndex(u"伝票番号"_s);

        while (oldRows.next()) {
            zemko::db::Params keys;
            bool skip = false;
            for (qsizetype k = 0; k < keyed.keys.size(); ++k) {
                const Value v = keyIndex[k] >= 0 ? oldRows.value(keyIndex[k]) : Value::null();
                if (keyed.keys[k].kind == KeyKind::Number && emptyNumber(v))
                    skip = true;
                keys << v;
            }
            if (skip)
                continue;
            if (slips && numberIndex >= 0 &&
                m_conflicts->contains(oldRows.value(numberIndex).toInt()))
                continue;
            if (!names) {
                writer.write(lookup.scalar(keys), oldRows);
                continue;
            }
            const QString key = masterNameKey(keys[0]);
            const auto found = names->constFind(key);
            if (found != names->cend()) {
                writer.write(Value(*found), oldRows);
                continue;
            }
            const qint64 before = m_data.lastInsertRowId();
            writer.write(Value(), oldRows);
            if (m_data.lastInsertRowId() != before)
                names->insert(key, m_data.lastInsertRowId());
        }
    }

    // The old slip numbers that hold a current slip (header or lines) of another supplier or
    // date: converting them would put one slip's header over two slips' lines.
    QSet<qint64> conflictingSlips() {
        QHash<qint64, QSet<QString>> current;
        for (const QString& table : {u"発注書ヘッダ"_s, u"発注書"_s}) {
            if (!m_data.hasTable(table))
                continue; // its own step fails and says so
            zemko::db::Query rows =
                m_data.query(u"SELECT DISTINCT 伝票番号, 仕入先名, "_s + wholeSeconds(u"日付"_s) +
                             u" FROM "_s + q(table) + u" WHERE 伝票番号 IS NOT NULL"_s);
            while (rows.next())
                current[rows.value(0).toInt()].insert(slipIdentity(rows.value(1), rows.value(2)));
        }
        if (current.isEmpty())
            return {};

        // The old slip as it would be stored: its header read last, else its first line.
        QHash<qint64, QString> old;
        auto readOld = [&](const KeyedTable& keyed, bool lastWins) {
            const auto columns = columnsOf(m_old, keyed.table);
            if (!readable(columns, keyed.order))
                return;
            const QString supplier = columns.contains(u"仕入先名"_s) ? q(u"仕入先名"_s) : u"NULL"_s;
            const QString date =
                columns.contains(u"日付"_s) ? wholeSeconds(q(u"日付"_s)) : u"NULL"_s;
            QStringList order;
            for (const QString& f : keyed.order)
                order << q(f);
            zemko::db::Query rows =
                m_old.query(u"SELECT 伝票番号, "_s + supplier + u", "_s + date + u" FROM "_s +
                            q(keyed.table) + u" ORDER BY "_s + order.join(u", "_s) + u", rowid"_s);
            QSet<qint64> seen;
            while (rows.next()) {
                const Value number = rows.value(0);
                if (emptyNumber(number))
                    continue;
                const qint64 n = number.toInt();
                if (!lastWins && (old.contains(n) || seen.contains(n)))
                    continue;
                old.insert(n, slipIdentity(rows.value(1), rows.value(2)));
                seen.insert(n);
            }
        };
        readOld(Headers, true);
        readOld(Lines, false);

        QSet<qint64> conflicts;
        for (auto it = old.cbegin(); it != old.cend(); ++it) {
            const auto found = current.constFind(it.key());
            if (found == current.cend())
                continue;
            for (const QString& identity : *found) {
                if (identity != it.value()) {
                    conflicts.insert(it.key());
                    break;
                }
            }
        }
        return conflicts;
    }

    Database& m_old;
    Database& m_data;
    std::optional<QSet<qint64>> m_conflicts;
};

} // namespace

const QList<ConversionStep>& ConversionSteps() {
    static const QList<ConversionStep> steps = {
        {u"自社情報を変換しています････"_s, u"自社情報"_s},
        {u"仕入先情報を変換しています････"_s, u"仕入先マスタ"_s},
        {u"商品情報を変換しています････"_s, u"商品マスタ"_s},
        {u"コード表を変換しています････"_s, u"コードマスタ"_s},
        {u"発注書をコンバートしています････"_s, u"発注書ヘッダ"_s},
        {u"発注書をコンバートしています････"_s, u"発注書"_s},
    };
    return steps;
}

QString ConversionReport::endText() const {
    QString text = u"コンバートが終了しました"_s;
    if (!skippedSlips.isEmpty()) {
        QStringList numbers;
        for (const qint64 n : skippedSlips)
            numbers << QString::number(n);
        text += u"\n変換しなかった伝票番号: "_s + numbers.join(u", "_s);
    }
    if (!failedTables.isEmpty())
        text += u"\n変換できなかった表: "_s + failedTables.join(u", "_s);
    return text;
}

ConversionReport ConvertOldData(Database& old, Database& data, const BeforeStep& beforeStep) {
    ConversionReport report;
    Converter(old, data).run(beforeStep, report);
    return report;
}

ConversionRun RunConversion(const QString& dataPath, Database& data, const BeforeStep& beforeStep,
                            const zemko::db::AccessReadOptions& options) {
    ConversionRun run;
    const QString path = QDir(dataPath).filePath(QString::fromUtf16(OldDatabaseFileName));
    const QFileInfo info(path);
    if (!info.isFile() || info.isHidden()) {
        run.outcome = ConversionOutcome::NotFound;
        return run;
    }
    Database old;
    try {
        old = zemko::db::openAccess(path, options);
    } catch (const zemko::db::Error& e) {
        run.outcome = ConversionOutcome::Unreadable;
        run.failure = FailureNotice{QString::fromUtf16(UnreadableText), e.message()};
        return run;
    }
    run.report = ConvertOldData(old, data, beforeStep);
    run.outcome = ConversionOutcome::Done;
    old.close();
    return run;
}

} // namespace zemko::settings
