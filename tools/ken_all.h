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

// The version of the note cleaning of parseKenAll, stamped into every dictionary made (SQLite's
// user_version). Raise it whenever the cleaning changes what the dictionary holds: the build then
// makes its dictionary again instead of keeping the addresses of the older cleaning.
inline constexpr int KenAllCleaningVersion = 3;

// KEN_ALL.CSV (CP932) as Japan Post writes it, in the file's order, nothing cleaned: a town name
// that Japan Post splits over consecutive lines of one postal code (an opening "（" whose "）"
// follows on a later line) comes back as one record; its reading is joined the same way, unless
// every line repeats the same reading. Readings stay half-width katakana as Japan Post writes
// them. Throws zemko::db::Error on text that is not CP932 or a line with too few fields.
QList<PostalRecord> readKenAllRecords(const QByteArray& cp932);

// Cleans Japan Post's notes out of the town names and their readings, so that no note becomes
// part of an address:
// - the placeholder towns "以下に掲載がない場合", and "…の次に…番地がくる場合" where the place
//   before "の次に" is the municipality itself ("境町の次に番地がくる場合" of 猿島郡境町), become
//   Null, with their readings;
// - where that place is a town of the municipality ("大島町の次に番地がくる場合" of 西海市), the
//   place is the town (大島町, read ｵｵｼﾏﾁｮｳ), with any note written after the sentence;
// - a town "…一円" that is the whole municipality becomes empty (""), with its reading; a town
//   really called 一円 stays;
// - "（次のビルを除く）" and "（地階・階層不明）" tell nothing apart and always go;
// - any other bracketed part ("（その他）", "（１～４丁目）", "（南）", the streets of a Kyoto
//   town, …) goes only where the town stays distinct without it: when the town without its notes
//   would name several postal codes of one municipality, each of those rows keeps its bracketed
//   parts, and its reading keeps the matching ones;
// - a building's floor ("（１２階）", "(12ｶｲ)") stays.
void cleanKenAllNotes(QList<PostalRecord>& records);

// The dictionary rows of KEN_ALL.CSV: readKenAllRecords, then cleanKenAllNotes.
QList<PostalRecord> parseKenAll(const QByteArray& cp932);

// Appends the rows to 郵便番号 in one transaction.
void insertPostalRecords(db::Database& db, const QList<PostalRecord>& records);

} // namespace zemko::tools
