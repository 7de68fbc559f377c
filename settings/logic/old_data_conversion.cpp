/*
 * Copies the tables of the older version's database into the main database. RunConversion finds
 * and opens the old file and hands it to ConvertOldData, which drives a Converter through the six
 * ConversionSteps inside one transaction, calling beforeStep before each. The settings step writes
 * over the first current row; every other step reads old rows in a fixed order, finds the current
 * row by its key (in SQL, or in memory for master names) and lets RowWriter write over it or add
 * it. The slip steps first decide, once, which old slips to leave out whole. Everything left out
 * is tallied into the ConversionReport, and endText renders it.
 */
#include "settings/logic/old_data_conversion.h"

#include "platform/db/error.h"
#include "settings/logic/old_row_copy.h"
#include "settings/logic/old_values.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace zemko::settings {

using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::db::Database;

namespace {

using namespace conversion;

// How a key field is compared in the look-up: Text with IS, so null matches null; Number with =;
// Date with IS over both sides cut to whole seconds.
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
    // The fields the old rows are read by, then by rowid; an old table lacking any of them is
    // reported unreadable and not read.
    QStringList order;
    // All keys are joined with AND in the look-up; an old row with an empty Number key is counted
    // and skipped.
    QList<Key> keys;
    // Passed through copiedFields together with the old row and the current columns before any row
    // is written.
    QStringList fields;
};

// The 自社情報 fields copied by the settings step; 最大発注書番号 among them is handled apart through
// CounterField.
const QStringList JisyaFields = {
    u"自社名"_s,           u"自社情報"_s,         u"年号"_s,           u"税区分"_s,
    u"税端数"_s,           u"行端数"_s,           u"小数"_s,           u"最大発注書番号"_s,
    u"印刷用紙"_s,         u"商品リンクアプリ"_s, u"商品リンクパス"_s, u"仕入先リンクアプリ"_s,
    u"仕入先リンクパス"_s, u"郵便番号辞書パス"_s, u"YubinDataPath"_s,  u"YubinLocalEria"_s,
    u"YubinLocalEriaSw"_s, u"Version"_s,          u"LastUpdate"_s,     u"商品表示順"_s,
};
// Picked out of the settings assignments so it can be dropped when unusable or not above the
// current counter.
const QString CounterField = u"最大発注書番号"_s;

// Suppliers, and products below, match on their name alone with masterName set, which sends them
// to the in-memory name look-up in convertKeyed.
const KeyedTable Suppliers{u"仕入先マスタ"_s,
                           {u"ふりがな"_s},
                           {{u"仕入先名"_s, KeyKind::Text, true}},
                           {u"仕入先名"_s, u"仕入先情報"_s, u"ふりがな"_s, u"敬称"_s}};
const KeyedTable Products{u"商品マスタ"_s,
                          {u"ふりがな"_s},
                          {{u"品名"_s, KeyKind::Text, true}},
                          {u"品名"_s, u"単位"_s, u"単価"_s, u"非課税"_s, u"ふりがな"_s}};
// Code rows match on kcode and code together, as text, so each pair is one slot whose sname is
// copied.
const KeyedTable Codes{u"コードマスタ"_s,
                       {u"kcode"_s, u"code"_s},
                       {{u"kcode"_s, KeyKind::Text}, {u"code"_s, KeyKind::Text}},
                       {u"kcode"_s, u"code"_s, u"sname"_s}};
// Headers match on the slip number alone; lines match on supplier, date, slip number, kind and
// line number together.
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

// Every table and field name reaches SQL text through this quoting.
QString q(const QString& name) {
    return Database::quoteIdentifier(name);
}

// A date and time at whole seconds, the same text for a date stored with or without its time.
QString wholeSeconds(const QString& expression) {
    // Example: '2001-04-05' and '2001-04-05 00:00:00' both become '2001-04-05 00:00:00', so a date
    // stored either way compares equal.
    return u"strftime('%Y-%m-%d %H:%M:%S', "_s + expression + u')';
}

// Adds one to the table's count, keeping the tables in the order first met.
void countRow(QList<TableRows>& counts, const QString& table) {
    // A linear search; the list holds at most one entry per table.
    for (TableRows& c : counts) {
        if (c.table == table) {
            ++c.rows;
            return;
        }
    }
    counts.append({table, 1});
}

class Converter {
public:
    // Holds references only: old, data and report must outlive the Converter, which ConvertOldData
    // ensures by using it as a temporary.
    Converter(Database& old, Database& data, ConversionReport& report)
        : m_old(old), m_data(data), m_report(report) {}

    // All six steps in one transaction: a failure or an end of the program half-way leaves the
    // main database as it was, never headers without their lines or a raised counter alone.
    void run(const BeforeStep& beforeStep) {
        const QList<ConversionStep>& steps = ConversionSteps();
        zemko::db::Transaction t(m_data);
        for (int i = 0; i < steps.size(); ++i) {
            // The index comes before the step runs, so the screen can show steps[i].progress while
            // that step works.
            if (beforeStep)
                beforeStep(i);
            runStep(i);
        }
        // Reached only when all six steps finished; an Error from any step leaves before it, and
        // the summary fields below are then never set.
        t.commit();
        // True only when no step found its old table in a readable form; a table that is there but
        // unreadable does not count as found.
        m_report.nothingToConvert = !m_foundTable;
        if (m_leftOut) {
            // The sets have no order, so the numbers are copied into lists and sorted to show
            // ascending.
            m_report.skippedSlips =
                QList<qint64>(m_leftOut->conflicts.cbegin(), m_leftOut->conflicts.cend());
            std::sort(m_report.skippedSlips.begin(), m_report.skippedSlips.end());
            m_report.slipsWithBadDates =
                QList<qint64>(m_leftOut->badDates.cbegin(), m_leftOut->badDates.cend());
            std::sort(m_report.slipsWithBadDates.begin(), m_report.slipsWithBadDates.end());
        }
    }

private:
    // Old slips left out whole, decided before the first slip is written.
    struct LeftOutSlips {
        QSet<qint64> conflicts;
        QSet<qint64> badDates;
    };

    void runStep(int i) {
        // The cases follow the order of ConversionSteps(), so the two lists must change together.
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

    // The first old row over the first current row; the counter of slip numbers never falls,
    // and a counter the program cannot use is not copied.
    void convertSettings() {
        const QString table = u"自社情報"_s;
        const auto oldColumns = columnsOf(m_old, table);
        // No 自社情報 in the old file: the step does nothing and does not count as found.
        if (oldColumns.isEmpty())
            return;
        m_foundTable = true;
        zemko::db::Query oldRow = m_old.query(u"SELECT * FROM "_s + q(table) + u" LIMIT 1"_s);
        // The table is there but empty: it counts as found, yet nothing is written.
        if (!oldRow.next())
            return;
        const auto current = columnsOf(m_data, table);
        zemko::db::Assignments values =
            assignmentsOf(oldRow, copiedFields(JisyaFields, oldRow, current));

        // The first current row by rowid is the one written over; with no row, rowId stays empty
        // when it reaches writeRow.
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
            const std::optional<qint64> n = wholeNumber(oldCounter);
            // Only a non-empty old counter is ever reported; an empty one is dropped silently.
            if (!oldCounter.isNothing() && (!n || *n < 0 || *n >= LargestSlipNumber))
                m_report.unusableCounter = oldCounter.toString();
            // Example with a current counter of 20: an old 12 or 20 is dropped, an old 30 is kept,
            // and an old -1 is dropped and reported.
            if (!n || *n < 0 || *n >= LargestSlipNumber ||
                (!counter.isNothing() && counter.toInt() >= *n))
                values.removeAt(k);
            break;
        }
        // A refusal is tallied rather than thrown, and the run goes on.
        if (writeRow(m_data, table, rowId, values) == Written::Refused)
            countRow(m_report.refusedRows, table);
    }

    void convertKeyed(const KeyedTable& keyed, bool slips) {
        const auto oldColumns = columnsOf(m_old, keyed.table);
        // A missing old table is passed over without a report.
        if (oldColumns.isEmpty())
            return;
        if (!readable(oldColumns, keyed.order)) {
            m_report.unreadableTables.append(keyed.table);
            return;
        }
        m_foundTable = true;
        // Decided once, at the first slip step and before any header is written, so the lines step
        // judges against the same sets as the headers step.
        if (slips && !m_leftOut)
            m_leftOut = leftOutSlips();
        const auto current = columnsOf(m_data, keyed.table);

        QStringList conditions;
        for (const Key& key : keyed.keys) {
            switch (key.kind) {
            case KeyKind::Text:
                conditions << q(key.field) + u" IS ?"_s +
                                  (key.masterName ? u" COLLATE "_s +
                                                        QString::fromUtf16(zemko::db::NameCollation)
                                                  : QString());
                break;
            case KeyKind::Number:
                conditions << q(key.field) + u" = ?"_s;
                break;
            case KeyKind::Date:
                conditions << wholeSeconds(q(key.field)) + u" IS "_s + wholeSeconds(u"?"_s);
                break;
            }
        }
        // For Codes this reads the rowid from コードマスタ where kcode IS ? AND code IS ?, ordered by
        // rowid with limit 1, each name quoted, so the earliest matching row is the one written
        // over.
        zemko::db::Statement lookup =
            m_data.prepare(u"SELECT rowid FROM "_s + q(keyed.table) + u" WHERE "_s +
                           conditions.join(u" AND "_s) + u" ORDER BY rowid LIMIT 1"_s);

        QStringList order;
        for (const QString& f : keyed.order)
            order << q(f);
        // Old rows come in the order fields and then rowid, so duplicate keys meet in a stable
        // order and each later one writes over the same match.
        zemko::db::Query oldRows =
            m_old.query(u"SELECT * FROM "_s + q(keyed.table) + u" ORDER BY "_s +
                        order.join(u", "_s) + u", rowid"_s);
        RowWriter writer(m_data, keyed.table, copiedFields(keyed.fields, oldRows, current));
        // A master matched by its name alone is looked up in memory: the case-blind comparison
        // cannot use the name's index, and a look-up per row would read the whole table.
        std::optional<QHash<QString, qint64>> names;
        // Only Suppliers and Products take this path; the first rowid for each masterNameKey is
        // kept, agreeing with the ORDER BY rowid LIMIT 1 of the SQL look-up.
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
        // columnIndex is negative for a key field the old table lacks; that key is then read as
        // null.
        QList<int> keyIndex;
        for (const Key& key : keyed.keys)
            keyIndex << oldRows.columnIndex(key.field);
        // Used only by the slip steps; negative when the old table has no 伝票番号.
        const int numberIndex = oldRows.columnIndex(u"伝票番号"_s);

        while (oldRows.next()) {
            zemko::db::Params keys;
            bool noNumber = false;
            for (qsizetype k = 0; k < keyed.keys.size(); ++k) {
                const Value v = keyIndex[k] >= 0 ? oldRows.value(keyIndex[k]) : Value::null();
                // Any Number key that emptyNumber judges empty drops the whole row, for example a
                // line with no 行番号.
                if (keyed.keys[k].kind == KeyKind::Number && emptyNumber(v))
                    noNumber = true;
                keys << v;
            }
            if (noNumber) {
                countRow(m_report.rowsWithoutNumber, keyed.table);
                continue;
            }
            // A slip row must carry a number that usableSlipNumber accepts; an unusable number is
            // listed once, as its text, and its row is skipped.
            if (slips && numberIndex >= 0) {
                const Value number = oldRows.value(numberIndex);
                const std::optional<qint64> n = usableSlipNumber(number);
                if (!n) {
                    const QString shown = number.toString();
                    if (!m_report.unusableSlipNumbers.contains(shown))
                        m_report.unusableSlipNumbers.append(shown);
                    continue;
                }
                // Both the header and every line of a left-out slip stop here, so such a slip is
                // never half converted.
                if (m_leftOut->conflicts.contains(*n) || m_leftOut->badDates.contains(*n))
                    continue;
            }
            Written written = Written::Nothing;
            if (!names) {
                // scalar gives the matching rowid, or an empty value when none matches, which
                // writer.write receives as it is.
                written = writer.write(lookup.scalar(keys), oldRows);
            } else {
                const QString key = masterNameKey(keys[0]);
                const auto found = names->constFind(key);
                if (found != names->cend()) {
                    written = writer.write(Value(*found), oldRows);
                } else {
                    // No match: written with an empty rowid; when that adds a row, its new rowid
                    // is remembered, so a later old row with the same name in another letter case
                    // writes over it rather than adding a second.
                    written = writer.write(Value(), oldRows);
                    if (written == Written::Added)
                        names->insert(key, m_data.lastInsertRowId());
                }
            }
            if (written == Written::Refused)
                countRow(m_report.refusedRows, keyed.table);
        }
    }

    // The old slips to leave out whole: those whose number holds a current slip (header or
    // lines) of another supplier or date, since converting them would put one slip's header over
    // two slips' lines, and those with a 日付 that is not a date in their header or a line.
    LeftOutSlips leftOutSlips() {
        LeftOutSlips result;
        // Each current slip number maps to the supplier-and-date identities stored under it across
        // headers and lines.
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

        // The old slip as it would be stored: its header read last, else its first line.
        QHash<qint64, QString> old;
        // With lastWins, a later header with the same number replaces the identity; lines keep the
        // first row per number and never replace an identity a header gave.
        auto readOld = [&](const KeyedTable& keyed, bool lastWins) {
            const auto columns = columnsOf(m_old, keyed.table);
            if (!readable(columns, keyed.order))
                return;
            // A missing supplier or date column is selected as NULL so the identity can still be
            // formed.
            const QString supplier = columns.contains(u"仕入先名"_s) ? q(u"仕入先名"_s) : u"NULL"_s;
            const bool hasDate = columns.contains(u"日付"_s);
            const QString date = hasDate ? wholeSeconds(q(u"日付"_s)) : u"NULL"_s;
            const QString rawDate = hasDate ? q(u"日付"_s) : u"NULL"_s;
            QStringList order;
            for (const QString& f : keyed.order)
                order << q(f);
            zemko::db::Query rows =
                m_old.query(u"SELECT 伝票番号, "_s + supplier + u", "_s + date + u", "_s + rawDate +
                            u" FROM "_s + q(keyed.table) + u" ORDER BY "_s + order.join(u", "_s) +
                            u", rowid"_s);
            QSet<qint64> seen;
            while (rows.next()) {
                const std::optional<qint64> number = usableSlipNumber(rows.value(0));
                if (!number)
                    continue;
                const qint64 n = *number;
                // usableDate judges the raw value rather than the whole-second form, and a bad
                // date on any row marks the slip, even a row not kept as its identity.
                if (!usableDate(rows.value(3)))
                    result.badDates.insert(n);
                if (!lastWins && (old.contains(n) || seen.contains(n)))
                    continue;
                old.insert(n, slipIdentity(rows.value(1), rows.value(2)));
                seen.insert(n);
            }
        };
        readOld(Headers, true);
        readOld(Lines, false);

        // Example: old slip 5 of supplier A while current slip 5 also holds supplier B gives a
        // conflict; a current slip 5 holding only A on the same date is written over instead.
        for (auto it = old.cbegin(); it != old.cend(); ++it) {
            const auto found = current.constFind(it.key());
            // Slips already left out for a bad date need no conflict check.
            if (found == current.cend() || result.badDates.contains(it.key()))
                continue;
            for (const QString& identity : *found) {
                if (identity != it.value()) {
                    result.conflicts.insert(it.key());
                    break;
                }
            }
        }
        return result;
    }

    Database& m_old;
    Database& m_data;
    ConversionReport& m_report;
    // Set by any step that found its old table readable; for the settings step, the table being
    // there is enough.
    bool m_foundTable = false;
    // Empty until the first slip step; run reads it only when set.
    std::optional<LeftOutSlips> m_leftOut;
};

} // namespace

const QList<ConversionStep>& ConversionSteps() {
    // runStep switches on the index into this list, so the order here is the order of the work.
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
    if (nothingToConvert) {
        // Old tables that were there but could not be read are still named: "nothing found"
        // alone would hide that the file holds something.
        QString text = u"変換するデータが見つかりませんでした。"_s;
        if (!unreadableTables.isEmpty())
            text += u"\n読めなかった表: "_s + unreadableTables.join(u", "_s);
        return text;
    }
    QString text = u"コンバートが終了しました"_s;
    const auto numbers = [](const QList<qint64>& list) {
        QStringList shown;
        for (const qint64 n : list)
            shown << QString::number(n);
        return shown.join(u", "_s);
    };
    const auto counts = [](const QList<TableRows>& list) {
        QStringList shown;
        for (const TableRows& c : list)
            shown << c.table + u' ' + QString::number(c.rows) + u"件"_s;
        return shown.join(u", "_s);
    };
    if (!skippedSlips.isEmpty())
        text += u"\n変換しなかった伝票番号: "_s + numbers(skippedSlips);
    if (!unusableSlipNumbers.isEmpty())
        text += u"\n使えない伝票番号: "_s + unusableSlipNumbers.join(u", "_s);
    if (!slipsWithBadDates.isEmpty())
        text += u"\n日付が正しくない伝票番号: "_s + numbers(slipsWithBadDates);
    if (!unusableCounter.isEmpty())
        text += u"\n使えない最大発注書番号: "_s + unusableCounter;
    if (!rowsWithoutNumber.isEmpty())
        text += u"\n番号のない行: "_s + counts(rowsWithoutNumber);
    if (!refusedRows.isEmpty())
        text += u"\n登録できなかった行: "_s + counts(refusedRows);
    if (!unreadableTables.isEmpty())
        text += u"\n読めなかった表: "_s + unreadableTables.join(u", "_s);
    return text;
}

ConversionReport ConvertOldData(Database& old, Database& data, const BeforeStep& beforeStep) {
    ConversionReport report;
    // An Error from run reaches the caller before any report is returned.
    Converter(old, data, report).run(beforeStep);
    return report;
}

zemko::Outcome<Conversion> RunConversion(const QString& dataPath, Database& data,
                                         const BeforeStep& beforeStep,
                                         const zemko::db::AccessReadOptions& options) {
    Conversion run;
    const QString path = QDir(dataPath).filePath(QString::fromUtf16(OldDatabaseFileName));
    // A folder of that name is no file, as a search for the old file by its name finds none;
    // anything else of that name (a pipe, a device) is there and is refused by the reader with
    // its reason, never opened.
    const QFileInfo info(path);
    // A missing, folder or hidden path leaves found false, and the run succeeds with nothing done.
    if (!info.exists() || info.isDir() || info.isHidden())
        return run;
    run.found = true;
    Database old;
    try {
        old = zemko::db::openAccess(path, options);
    } catch (const zemko::db::Error& e) {
        // An open failure returns run with found true and stepsBegan false.
        return zemko::Outcome<Conversion>::failed({QString::fromUtf16(UnreadableText), e.message()},
                                                  run);
    }
    // Set before the steps begin, so a failed run still tells the screen that progress was shown.
    run.stepsBegan = true;
    std::optional<zemko::Failure> failure;
    // The Error is held rather than returned so the old database is closed on both paths before
    // leaving.
    try {
        run.report = ConvertOldData(old, data, beforeStep);
    } catch (const zemko::db::Error& e) {
        failure = zemko::Failure{QString::fromUtf16(FailedText), e.message()};
    }
    old.close();
    if (failure)
        return zemko::Outcome<Conversion>::failed(*failure, run);
    return run;
}

} // namespace zemko::settings
