#pragma once

#include "lookups/common/listing.h"
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zemko::lookups {

// Opens the postal-code dictionary at path, read-only (db::Database::openReadOnly). A change that
// another program left unfinished in it is told with what undoes it for the dictionary
// (undoingOfTheDictionary). Throws db::Error with the reason.
db::Database openDictionary(const QString& path);

// What undoes a change left unfinished in the dictionary at path, as its notice says: the maker of
// the delivered databases, zemko-makedb, which lies beside the program, run on the data folder,
// recovers it; and makes it again, from the ken_all.zip beside it, once the dictionary and its
// journal are removed. Each named with its folder.
QString undoingOfTheDictionary(const QString& path);

// The grid columns of the postal lookup, in the order the listings fill them.
enum class PostalColumn { 番号, 県かな, 市町村かな, 町名かな, 県漢字, 市町村漢字, 町名漢字 };
inline constexpr int PostalColumns = 7;

// A listing that also rebuilt one of the dictionary's work tables and the matching combo list.
struct NameListing : Listing {
    // True when the query found rows: only then does the combo's list become `names`.
    bool hadRows = false;
    QStringList names;
};

// A postal-code search; for a full seven-character code, the names of its first row, which the
// dialog puts into its three combo boxes.
struct CodeListing : Listing {
    struct Names {
        QString prefecture, city, town;
    };
    std::optional<Names> preset;
};

// The searches of the postal-code dictionary (table 郵便番号 and the work tables 市町村名 and 町名,
// which are the connection's temporary tables: the dictionary itself is only read, and may be
// opened read-only) and of the main database's prefecture table 都道府県. The constructor throws
// db::Error when the work tables cannot be made. Every value enters the queries as a
// parameter; begins-with and contains conditions match the text literally.
//
// A listing holds at most RowLimit records; a wider search, or one the database refuses, gives
// the blank row alone and says why. The work tables are rewritten in one transaction: a listing
// that fails leaves them as they were.
class PostalDictionary {
public:
    static constexpr int RowLimit = 30000;

    PostalDictionary(db::Database main, db::Database yubin);

    // read都道府県: the prefecture names in 都道府県コード order (a Null name gives ""). Throws
    // db::Error when the table cannot be read.
    QStringList readPrefectures();

    // The type-ahead look-ups: the name of the first entry (by reading) whose reading begins with
    // `reading`; without one, of the first whose reading begins with it when both are compared
    // without ﾞ and ﾟ and with small kana taken as large. "" when there is none or the query
    // fails, the outcome then failing with the database's text.
    zemko::Outcome<QString> Get都道府県名(const QString& reading);
    zemko::Outcome<QString> Get市町村名(const QString& reading);
    zemko::Outcome<QString> Get町名(const QString& reading);

    // read市町村: the prefecture's rows (with a town name) by city reading; the cities, each once
    // per run, into 市町村名 and `names`.
    zemko::Outcome<NameListing> read市町村(const QString& prefecture);
    // read町名: the city's rows (with a town name) by city and town reading; the towns, each once
    // per run, into 町名 and `names`.
    zemko::Outcome<NameListing> read町名(const QString& prefecture, const QString& city);
    // ReadGrid町名: the rows of one town.
    zemko::Outcome<Listing> ReadGrid町名(const QString& prefecture, const QString& city,
                                         const QString& town);
    // Seek郵便番号: a text of exactly seven characters finds that code, any other text the codes
    // that begin with it; rows without a city name are left out.
    zemko::Outcome<CodeListing> Seek郵便番号(const QString& code);
    // Seek市町村かな: rows whose city reading (townReading false) or town reading (true) contains
    // the text, by that reading and code; rows without a city name are left out. Hiragana and
    // full-width katakana in the text are searched as half-width katakana.
    zemko::Outcome<Listing> Seek市町村かな(bool townReading, const QString& text);

    db::Database& mainDatabase() { return m_main; }
    db::Database& dictionary() { return m_yubin; }

private:
    zemko::Outcome<QString> firstName(db::Database& db, const QString& sql, const QString& reading);

    db::Database m_main;
    db::Database m_yubin;
};

} // namespace zemko::lookups
