#include "lookups/yubin/postal_dictionary.h"

#include "lookups/common/kana_width.h"
#include "platform/db/error.h"
#include "platform/db/sqlite_logs.h"

#include <QFile>
#include <QFileInfo>
#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace zemko::lookups {

namespace {

using db::Params;

const QString& selectColumns() {
    static const QString s =
        u"SELECT 番号, 県かな, 市町村かな, 町名かな, 県漢字, 市町村漢字, 町名漢字 FROM 郵便番号 "_s;
    return s;
}

QString likeClause() {
    return u" LIKE ?"_s + QString::fromUtf16(db::LikeEscapeClause);
}

// One more than the limit, so that a search past it is noticed without reading the rest.
QString limitClause() {
    return u" LIMIT "_s + QString::number(PostalDictionary::RowLimit + 1);
}

// Walks the query into rows; `perRow` sees each kept row. False when the limit was passed.
template <class PerRow> bool collect(db::Query& q, GridRows& rows, PerRow&& perRow) {
    while (q.next()) {
        if (rows.size() >= PostalDictionary::RowLimit)
            return false;
        QList<Value> row;
        row.reserve(PostalColumns);
        for (int c = 0; c < PostalColumns; ++c)
            row << q.value(c);
        perRow(row);
        rows << std::move(row);
    }
    return true;
}

// Whether the rows a condition selects pass the limit, counted without reading or sorting them:
// a search far too wide then costs one scan instead of a sort and 30000 rows read.
bool passesLimit(db::Database& db, const QString& where, const db::Params& params) {
    return db.scalar(u"SELECT count(*) FROM (SELECT 1 FROM 郵便番号 "_s + where + limitClause() +
                         u")"_s,
                     params)
               .toInt() > PostalDictionary::RowLimit;
}

template <class L> zemko::Outcome<L> finish(L listing, bool withinLimit) {
    if (!withinLimit) {
        L tooMany;
        static_cast<Listing&>(tooMany) = Listing::blank(PostalColumns, true);
        return tooMany;
    }
    listing.rows << blankRow(PostalColumns);
    return listing;
}

template <class L> zemko::Outcome<L> refused(const db::Error& e) {
    L blank;
    static_cast<Listing&>(blank) = Listing::blank(PostalColumns);
    return zemko::Outcome<L>::failed({{}, e.message()}, blank);
}

// Adds the name when it differs from the last one added; a Null name never differs.
bool nextInRun(const Value& name, QString& last) {
    if (name.isNothing())
        return false;
    const QString text = name.toString();
    if (text == last)
        return false;
    last = text;
    return true;
}

} // namespace

QString undoingOfTheDictionary(const QString& path) {
    // The maker and Japan Post's file lie beside the program (the build puts them there), whose
    // data folder this is; named by the program as it runs, whatever link started it.
    const QString program =
        QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).absolutePath() + u'/';
    const QString folder = QFileInfo(path).absolutePath();
    const QString journal = db::rollbackJournalOf(QFileInfo(path).canonicalFilePath());
    const QString maker = program + u"zemko-makedb "_s + folder;
    return u"このファイルは郵便番号辞書です。辞書とそのフォルダーに書き込めるユーザーが「"_s +
           maker +
           u"」を実行すると、途中までの変更が取り消され、読めるようになります。辞書が書き込み禁止"
           u"のときは、このファイルと「"_s +
           journal + u"」を削除してから「"_s + maker + u' ' + program +
           u"ken_all.zip」を実行すると、日本郵便の郵便番号データ（ken_all.zip）から辞書が作り直"
           u"されます。"_s;
}

db::Database openDictionary(const QString& path) {
    return db::Database::openReadOnly(path, undoingOfTheDictionary(path));
}

PostalDictionary::PostalDictionary(db::Database main, db::Database yubin)
    : m_main(std::move(main)), m_yubin(std::move(yubin)) {
    // The work tables live in the connection's own temporary store, in front of the dictionary's
    // tables of the same names: a lookup only reads the dictionary, which may be write-protected
    // or in a folder the user cannot write, and nothing of a lookup is left in it or beside it.
    m_yubin.executeScript(
        u"CREATE TEMP TABLE IF NOT EXISTS 市町村名 (県漢字 TEXT, 市町村かな TEXT, 市町村漢字 TEXT);"
        u"CREATE TEMP TABLE IF NOT EXISTS 町名 (町名漢字 TEXT, 町名かな TEXT);"_s);
}

QStringList PostalDictionary::readPrefectures() {
    QStringList names;
    db::Query q = m_main.query(u"SELECT 都道府県 FROM 都道府県 ORDER BY 都道府県コード"_s);
    while (q.next())
        names << q.value(0).toString();
    return names;
}

zemko::Outcome<QString> PostalDictionary::firstName(db::Database& db, const QString& sql,
                                                    const QString& reading) {
    // The keys never give ﾞ, ﾟ or small kana, so a reading is also found by its letters without
    // them; one that begins with exactly what was typed comes first (ﾁﾖ finds ﾁﾖﾀﾞｸ before
    // ﾁｮｳﾌｼ). The tables are small: the prefectures, the cities of one prefecture, the towns
    // of one city.
    const QString key = typeAheadKey(reading);
    try {
        db::Query q = db.query(sql);
        std::optional<QString> folded;
        while (q.next()) {
            const QString stored = q.value(1).toString();
            if (stored.startsWith(reading))
                return q.value(0).toString();
            if (!folded && typeAheadKey(stored).startsWith(key))
                folded = q.value(0).toString();
        }
        if (folded)
            return *folded;
    } catch (const db::Error& e) {
        // A type-ahead that cannot look up finds nothing, as the box shows by emptying; the
        // caller shows why.
        return zemko::Outcome<QString>::failed({{}, e.message()});
    }
    return {};
}

zemko::Outcome<QString> PostalDictionary::Get都道府県名(const QString& reading) {
    return firstName(m_main,
                     u"SELECT 都道府県, かな FROM 都道府県 WHERE かな IS NOT NULL ORDER BY かな"_s,
                     reading);
}

zemko::Outcome<QString> PostalDictionary::Get市町村名(const QString& reading) {
    return firstName(m_yubin,
                     u"SELECT 市町村漢字, 市町村かな FROM 市町村名 WHERE 市町村かな IS NOT NULL "
                     u"ORDER BY 市町村かな"_s,
                     reading);
}

zemko::Outcome<QString> PostalDictionary::Get町名(const QString& reading) {
    return firstName(m_yubin,
                     u"SELECT 町名漢字, 町名かな FROM 町名 WHERE 町名かな IS NOT NULL "
                     u"ORDER BY 町名かな"_s,
                     reading);
}

zemko::Outcome<NameListing> PostalDictionary::read市町村(const QString& prefecture) {
    try {
        db::Transaction tx(m_yubin);
        m_yubin.execute(u"DELETE FROM 市町村名"_s);
        db::Query q = m_yubin.query(selectColumns() +
                                        u"WHERE 県漢字 = ? AND 町名漢字 IS NOT NULL "
                                        u"ORDER BY 市町村かな, 町名かな"_s +
                                        limitClause(),
                                    {prefecture});
        NameListing listing;
        QString last;
        const bool within = collect(q, listing.rows, [&](const QList<Value>& row) {
            if (!nextInRun(row[int(PostalColumn::市町村漢字)], last))
                return;
            listing.names << last;
            m_yubin.execute(
                u"INSERT INTO 市町村名 (県漢字, 市町村かな, 市町村漢字) VALUES (?, ?, ?)"_s,
                {row[int(PostalColumn::県漢字)], row[int(PostalColumn::市町村かな)],
                 row[int(PostalColumn::市町村漢字)]});
        });
        listing.hadRows = !listing.rows.isEmpty();
        if (within)
            tx.commit();
        return finish(std::move(listing), within);
    } catch (const db::Error& e) {
        return refused<NameListing>(e);
    }
}

zemko::Outcome<NameListing> PostalDictionary::read町名(const QString& prefecture,
                                                       const QString& city) {
    try {
        db::Transaction tx(m_yubin);
        m_yubin.execute(u"DELETE FROM 町名"_s);
        db::Query q =
            m_yubin.query(selectColumns() +
                              u"WHERE 県漢字 = ? AND 市町村漢字 = ? AND 町名漢字 IS NOT NULL "
                              u"ORDER BY 市町村かな, 町名かな"_s +
                              limitClause(),
                          {prefecture, city});
        NameListing listing;
        QString last;
        const bool within = collect(q, listing.rows, [&](const QList<Value>& row) {
            if (!nextInRun(row[int(PostalColumn::町名漢字)], last))
                return;
            listing.names << last;
            m_yubin.execute(u"INSERT INTO 町名 (町名漢字, 町名かな) VALUES (?, ?)"_s,
                            {row[int(PostalColumn::町名漢字)], row[int(PostalColumn::町名かな)]});
        });
        listing.hadRows = !listing.rows.isEmpty();
        if (within)
            tx.commit();
        return finish(std::move(listing), within);
    } catch (const db::Error& e) {
        return refused<NameListing>(e);
    }
}

zemko::Outcome<Listing> PostalDictionary::ReadGrid町名(const QString& prefecture,
                                                       const QString& city, const QString& town) {
    try {
        db::Query q = m_yubin.query(selectColumns() +
                                        u"WHERE 県漢字 = ? AND 市町村漢字 = ? AND 町名漢字 = ? "
                                        u"ORDER BY 市町村かな, 町名かな"_s +
                                        limitClause(),
                                    {prefecture, city, town});
        Listing listing;
        const bool within = collect(q, listing.rows, [](const QList<Value>&) {});
        return finish(std::move(listing), within);
    } catch (const db::Error& e) {
        return refused<Listing>(e);
    }
}

zemko::Outcome<CodeListing> PostalDictionary::Seek郵便番号(const QString& code) {
    try {
        const bool exact = code.size() == 7;
        const QString where = (exact ? u"WHERE 番号 = ?"_s : u"WHERE 番号"_s + likeClause()) +
                              u" AND 市町村漢字 IS NOT NULL"_s;
        const db::Params params{exact ? code : db::beginsWithPattern(code)};
        if (!exact && passesLimit(m_yubin, where, params))
            return finish(CodeListing{}, false);
        db::Query q =
            m_yubin.query(selectColumns() + where + u" ORDER BY 番号"_s + limitClause(), params);
        CodeListing listing;
        const bool within = collect(q, listing.rows, [&](const QList<Value>& row) {
            if (exact && !listing.preset)
                listing.preset = CodeListing::Names{row[int(PostalColumn::県漢字)].toString(),
                                                    row[int(PostalColumn::市町村漢字)].toString(),
                                                    row[int(PostalColumn::町名漢字)].toString()};
        });
        return finish(std::move(listing), within);
    } catch (const db::Error& e) {
        return refused<CodeListing>(e);
    }
}

zemko::Outcome<Listing> PostalDictionary::Seek市町村かな(bool townReading, const QString& text) {
    const QString reading = townReading ? u"町名かな"_s : u"市町村かな"_s;
    try {
        // The readings have no size to hold the box to, so the match takes no LIKE pattern.
        const QString where =
            u"WHERE "_s + db::containsCondition(reading) + u" AND 市町村漢字 IS NOT NULL"_s;
        // A reading typed with the input method on is searched as the half-width kana stored.
        const db::Params params{toHalfWidthKana(text)};
        if (passesLimit(m_yubin, where, params))
            return finish(Listing{}, false);
        db::Query q = m_yubin.query(selectColumns() + where + u" ORDER BY "_s + reading +
                                        u", 番号"_s + limitClause(),
                                    params);
        Listing listing;
        const bool within = collect(q, listing.rows, [](const QList<Value>&) {});
        return finish(std::move(listing), within);
    } catch (const db::Error& e) {
        return refused<Listing>(e);
    }
}

} // namespace zemko::lookups
