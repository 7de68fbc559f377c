#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace zemko::db {
class Database;
}

namespace zemko::tools {

// One row of the postal-code dictionary. A null QString is stored as Null.
struct PostalRecord {
    QString code;     // 番号: seven digits
    QString prefKana; // 県かな
    QString cityKana; // 市町村かな
    QString townKana; // 町名かな
    QString pref;     // 県漢字
    QString city;     // 市町村漢字
    QString town;     // 町名漢字
};

// The bytes of KEN_ALL.CSV inside Japan Post's ken_all.zip. Throws zemko::db::Error naming the
// file when it cannot be read.
QByteArray readKenAllCsv(const QString& zipPath);

// Turns KEN_ALL.CSV (CP932) into dictionary rows, in the file's order:
// - a town name that Japan Post splits over consecutive lines of one postal code (an opening
//   "（" whose "）" follows on a later line) comes back as one row; its reading is joined the
//   same way, unless every line repeats the same reading;
// - the placeholder towns "以下に掲載がない場合" and "…の次に番地がくる場合" become Null, with
//   their readings;
// - a town "…一円" that is the whole municipality becomes empty (""), with its reading; a town
//   really called 一円 stays;
// - Japan Post's bracketed remarks ("（次のビルを除く）", "（地階・階層不明）", "（その他）",
//   "（１～４丁目）", …) are removed from the town name and its reading; a building's floor
//   ("（１２階）", "(12ｶｲ)") stays;
// - readings stay half-width katakana as Japan Post writes them.
// Throws zemko::db::Error on text that is not CP932 or a line with too few fields.
QList<PostalRecord> parseKenAll(const QByteArray& cp932);

// Appends the rows to 郵便番号 in one transaction.
void insertPostalRecords(db::Database& db, const QList<PostalRecord>& records);

} // namespace zemko::tools
