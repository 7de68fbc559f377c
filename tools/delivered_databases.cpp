#include "tools/delivered_databases.h"

#include "platform/db/database.h"
#include "tools/dictionary_stamp.h"
#include "tools/ken_all.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace zemko::tools {

namespace {

using db::Database;
using db::Error;

// Removes a database file and the journal files SQLite keeps beside it.
void removeDatabaseFiles(const QString& path) {
    for (const QString& suffix : {QString(), u"-wal"_s, u"-shm"_s, u"-journal"_s})
        QFile::remove(path + suffix);
}

QString temporaryPathFor(const QString& finalPath) {
    return finalPath + u".making-" + QString::number(QRandomGenerator::global()->generate64(), 36);
}

// Whether a file made may take the place of one that is there.
enum class Placing { New, Replacing };

// Makes the file under a temporary name and moves it into place only when it is complete, so an
// interrupted build leaves no half-made database that a later build would keep. A new file's move
// refuses to replace a file that appeared meanwhile; a replacing move swaps the files in one step,
// so a reader finds the old file or the new one, never none.
template <typename Make>
void makeAtomically(const QString& finalPath, Make make, Placing placing = Placing::New) {
    const QString temporary = temporaryPathFor(finalPath);
    try {
        make(temporary);
    } catch (...) {
        removeDatabaseFiles(temporary);
        throw;
    }
    if (QFileInfo::exists(temporary + u"-wal")) {
        removeDatabaseFiles(temporary);
        throw Error(temporary + u": データベースを閉じられませんでした。");
    }
    const bool placed = placing == Placing::New
                            ? QFile::rename(temporary, finalPath)
                            : std::rename(QFile::encodeName(temporary).constData(),
                                          QFile::encodeName(finalPath).constData()) == 0;
    if (!placed) {
        removeDatabaseFiles(temporary);
        throw Error(finalPath + (placing == Placing::New
                                     ? u": ファイルを置けません (既にあるか、書き込めません)。"_s
                                     : u": ファイルを置き換えられません。"_s));
    }
}

// What the maker makes of a yubin2000.db that is there.
struct ExistingDictionary {
    bool outdated = false; // made by the maker with an older cleaning: to be made again
    int stamp = 0;         // the cleaning version it was made with; 0 before dictionaries had one
    QString why;           // why it is left as it is, when it is not current
};

// Whether a connection has the database open, or had it when it was cut off: SQLite keeps its
// log, its shared memory or its journal beside the file then.
bool inUse(const QString& path) {
    for (const QString& suffix : {u"-wal"_s, u"-shm"_s, u"-journal"_s})
        if (QFileInfo::exists(path + suffix))
            return true;
    return false;
}

// Looks at the file without opening it for writing: a file the maker leaves alone stays exactly as
// it was. Only a dictionary (a database with the table 郵便番号) stamped with another cleaning
// version is outdated; anything else is not the maker's to replace. A dictionary that a
// connection holds open (a postal lookup showing) is not read at all and is left for a later
// build: a new file under the same name would share that connection's log, and reading it would
// mean opening that log.
ExistingDictionary examineDictionary(const QString& path) {
    ExistingDictionary existing;
    if (inUse(path)) {
        existing.why = u"in use; examined again by the next build"_s;
        return existing;
    }
    try {
        const DictionaryStamp stamp = readDictionaryStamp(path);
        if (!stamp.hasPostalTable) {
            existing.why = u"no table 郵便番号"_s;
            return existing;
        }
        existing.stamp = stamp.cleaningVersion;
    } catch (const Error& e) {
        existing.why = e.message();
        return existing;
    }
    if (existing.stamp == KenAllCleaningVersion)
        return existing;
    if (inUse(path)) { // opened meanwhile
        existing.why = u"outdated but in use; made again by the next build"_s;
        return existing;
    }
    existing.outdated = true;
    return existing;
}

void makeFromScripts(const QString& path, const QStringList& scripts) {
    Database db = Database::create(path);
    {
        db::Transaction transaction(db);
        for (const QString& script : scripts)
            db.executeScript(dataFile(script));
        transaction.commit();
    }
    db.close();
}

} // namespace

QString dataFile(const QString& name) {
    QFile file(u":/zemko/data/" + name);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(name + u": 組み込みのデータファイルがありません。");
    return QString::fromUtf8(file.readAll());
}

void makeMainDatabase(const QString& path) {
    makeFromScripts(path, {u"main_schema.sql"_s, u"main_seed.sql"_s});
}

void makeWorkDatabase(const QString& path) {
    makeFromScripts(path, {u"work_schema.sql"_s, u"work_seed.sql"_s});
}

int makeDictionaryDatabase(const QString& path, const QString& kenAllZip) {
    // Read and check the source before anything is created.
    QList<PostalRecord> records;
    if (!kenAllZip.isEmpty())
        records = parseKenAll(readKenAllCsv(kenAllZip));

    Database db = Database::create(path);
    db.executeScript(dataFile(u"yubin_schema.sql"_s));
    insertPostalRecords(db, records);
    db.executeScript(dataFile(u"yubin_index.sql"_s));
    db.executeScript(u"ANALYZE;"_s);
    // The stamp that tells a later build whether the town names were cleaned as it cleans them.
    db.executeScript(u"PRAGMA user_version = "_s + QString::number(KenAllCleaningVersion));
    db.close();
    return static_cast<int>(records.size());
}

MakeReport makeDeliveredDatabases(const QString& dataDir, const QString& kenAllZip) {
    MakeReport report;
    QDir dir(dataDir);
    if (!dir.mkpath(u"."_s))
        throw Error(dataDir + u": フォルダーを作れません。");

    auto existing = [&](const QString& path) {
        if (!QFileInfo::exists(path))
            return false;
        report.skipped << path;
        report.notes << path + u" exists; left untouched.";
        return true;
    };

    const QString mainPath = dir.filePath(QString::fromUtf16(MainDatabaseName));
    if (!existing(mainPath)) {
        makeAtomically(mainPath, makeMainDatabase);
        report.made << mainPath;
        report.notes << mainPath + u" made.";
    }
    const QString workPath = dir.filePath(QString::fromUtf16(WorkDatabaseName));
    if (!existing(workPath)) {
        makeAtomically(workPath, makeWorkDatabase);
        report.made << workPath;
        report.notes << workPath + u" made.";
    }
    const QString yubinPath = dir.filePath(QString::fromUtf16(DictionaryDatabaseName));
    ExistingDictionary existingDictionary;
    if (QFileInfo::exists(yubinPath)) {
        existingDictionary = examineDictionary(yubinPath);
        if (!existingDictionary.outdated) {
            report.skipped << yubinPath;
            report.notes << yubinPath + u" exists; left untouched" +
                                (existingDictionary.why.isEmpty()
                                     ? QString()
                                     : u" (" + existingDictionary.why + u')') +
                                u'.';
            return report;
        }
    }
    // A build that names a source it cannot read stops here: an empty dictionary would only show
    // up later as a postal lookup that never finds anything.
    if (!kenAllZip.isEmpty() && !QFileInfo(kenAllZip).isFile())
        throw Error(kenAllZip + u": ken_all.zip がありません。郵便番号辞書を作れません。");
    makeAtomically(
        yubinPath,
        [&](const QString& path) { report.postalRows = makeDictionaryDatabase(path, kenAllZip); },
        existingDictionary.outdated ? Placing::Replacing : Placing::New);
    report.made << yubinPath;
    if (existingDictionary.outdated)
        report.notes << yubinPath + u" holds town names of KEN_ALL cleaning " +
                            QString::number(existingDictionary.stamp) + u"; made again with " +
                            QString::number(KenAllCleaningVersion) + u'.';
    if (kenAllZip.isEmpty())
        report.notes << yubinPath + u" made without postal-code rows (no ken_all.zip given).";
    else
        report.notes << yubinPath + u" made with " + QString::number(report.postalRows) +
                            u" postal-code rows from " + kenAllZip + u".";
    return report;
}

} // namespace zemko::tools
