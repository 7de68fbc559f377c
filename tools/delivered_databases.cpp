#include "tools/delivered_databases.h"

#include "platform/db/database.h"
#include "platform/db/sqlite_logs.h"
#include "tools/connection_leftovers.h"
#include "tools/dictionary_stamp.h"
#include "tools/ken_all.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <cstdio>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace zemko::tools {

namespace {

using db::Database;
using db::Error;

// Removes a database file and the journal files SQLite keeps beside it.
void removeDatabaseFiles(const QString& path) {
    QFile::remove(path);
    for (const QString& log : db::sqliteLogsOf(path))
        QFile::remove(log);
}

QString temporaryPathFor(const QString& finalPath) {
    return finalPath + u".making-" + QString::number(QRandomGenerator::global()->generate64(), 36);
}

// Whether a file made may take the place of one that is there.
enum class Placing { New, Replacing };

// Makes the file under a temporary name and moves it into place only when it is complete, so an
// interrupted build leaves no half-made database that a later build would keep. A new file's move
// refuses to replace a file that appeared meanwhile; a replacing move swaps the files in one step,
// so a reader finds the old file or the new one, never none. readyToPlace, when given, has the
// last word just before the move: false drops the made file and returns false.
template <typename Make>
bool makeAtomically(const QString& finalPath, Make make, Placing placing = Placing::New,
                    const std::function<bool()>& readyToPlace = {}) {
    const QString temporary = temporaryPathFor(finalPath);
    try {
        make(temporary);
        if (QFileInfo::exists(temporary + u"-wal"))
            throw Error(temporary + u": データベースを閉じられませんでした。");
        if (readyToPlace && !readyToPlace()) {
            removeDatabaseFiles(temporary);
            return false;
        }
    } catch (...) {
        removeDatabaseFiles(temporary);
        throw;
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
    return true;
}

// What the maker makes of a yubin2000.db that is there.
struct ExistingDictionary {
    bool outdated = false; // made by the maker with an older cleaning: to be made again
    int stamp = 0;         // the cleaning version it was made with; 0 before dictionaries had one
    QString why;           // why it is left as it is, when it is not current
    QStringList recovered; // what a connection that is gone had left beside it, now recovered
};

const QString InUse = u"in use; examined again by the next build"_s;

QString fileNames(const QStringList& paths) {
    QStringList names;
    for (const QString& path : paths)
        names << QFileInfo(path).fileName();
    return names.join(u", "_s);
}

// Whether the maker may write into the file to recover it: it may, and the file's permissions let
// someone write it. A write-protected file (0444) is not written into, not even by root, whom the
// permission does not stop.
bool mayWriteInto(const QString& path) {
    const QFileInfo info(path);
    return info.isWritable() &&
           (info.permissions() &
            (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)) != 0;
}

// The stamp of a write-protected file beside which a connection that is gone left its log or
// journal: the file, its log and its journal are copied under a temporary name, the copy is
// recovered and read, and removed. The file and what is beside it stay as they were; its stamp is
// read as SQLite would read the file, with the log's last changes.
DictionaryStamp readStampOfRecoveredCopy(const QString& path) {
    const QString copy = temporaryPathFor(path);
    const auto removeCopy = qScopeGuard([&] { removeDatabaseFiles(copy); });
    // The index of a log (-shm) is remade by whoever opens the copy; the log itself is copied.
    for (const QString& suffix : QStringList{QString()} + db::sqliteLogSuffixes()) {
        if (suffix == u"-shm")
            continue;
        if (!QFileInfo::exists(path + suffix))
            continue;
        if (!QFile::copy(path + suffix, copy + suffix) ||
            !QFile::setPermissions(copy + suffix, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw Error(path + suffix + u": 調べるための写しを作れません。");
    }
    recoverLeftovers(copy);
    return readDictionaryStamp(copy);
}

// Looks at the file without opening it for writing while nothing but the file is there, so that a
// file the maker leaves alone stays exactly as it was. Only a dictionary (a database with the
// table 郵便番号) stamped with another cleaning version is outdated; anything else is not the
// maker's to replace.
// A -wal, -shm or -journal beside it comes from a connection. Anything under such a name that is
// not a regular file (a pipe, whose open would wait for ever) keeps the file as it is, named in
// the reason. One that still has the file (a postal lookup showing, another program reading)
// keeps it as it is, not read at all, for a later build: a new file under the same name would
// share that connection's log. What a connection that
// is gone left (a killed program, a read-only look that could not remove them) is recovered first,
// as SQLite's next open would, so that the stamp read is the file's latest; a write-protected file
// is recovered in a copy instead.
ExistingDictionary examineDictionary(const QString& path) {
    ExistingDictionary existing;
    DictionaryStamp stamp;
    try {
        db::requireRegularFile(path);
        requireRegularLeftovers(path);
        const QStringList leftovers = leftoversOf(path);
        if (leftovers.isEmpty()) {
            stamp = readDictionaryStamp(path);
        } else if (heldByAConnection(path)) {
            existing.why = InUse;
            return existing;
        } else if (mayWriteInto(path)) {
            recoverLeftovers(path);
            if (const QStringList stayed = leftoversOf(path); !stayed.isEmpty()) {
                // A connection opened the file meanwhile, or SQLite could not remove them.
                existing.why = heldByAConnection(path)
                                   ? InUse
                                   : fileNames(stayed) + u" stayed after recovery"_s;
                return existing;
            }
            existing.recovered = leftovers;
            stamp = readDictionaryStamp(path);
        } else {
            stamp = readStampOfRecoveredCopy(path);
        }
    } catch (const Error& e) {
        existing.why = e.message();
        return existing;
    }
    if (!stamp.hasPostalTable) {
        existing.why = u"no table 郵便番号"_s;
        return existing;
    }
    existing.stamp = stamp.cleaningVersion;
    existing.outdated = existing.stamp != KenAllCleaningVersion;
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
        if (!existingDictionary.recovered.isEmpty())
            report.notes << yubinPath + u" had the " + fileNames(existingDictionary.recovered) +
                                u" of a connection that is gone; recovered.";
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
    // Nobody may have the old file, or what is left of one, open when the new one takes its name,
    // and the old one's log, shared memory and journal go first: a connection that met the new
    // file with them would replay the old file's pages into it.
    QStringList removed;
    const auto readyToPlace = [&] {
        if (heldByAConnection(yubinPath))
            return false;
        removed = leftoversOf(yubinPath);
        removeLeftovers(yubinPath);
        return true;
    };
    if (!makeAtomically(
            yubinPath,
            [&](const QString& path) {
                report.postalRows = makeDictionaryDatabase(path, kenAllZip);
            },
            existingDictionary.outdated ? Placing::Replacing : Placing::New, readyToPlace)) {
        report.postalRows = 0;
        if (existingDictionary.outdated) {
            report.skipped << yubinPath;
            report.notes << yubinPath +
                                u" exists; left untouched (outdated but in use; made again by "
                                u"the next build).";
        } else {
            report.notes << yubinPath + u" not made (the " + fileNames(leftoversOf(yubinPath)) +
                                u" of an earlier file is in use; made by the next build).";
        }
        return report;
    }
    report.made << yubinPath;
    if (!removed.isEmpty())
        report.notes << yubinPath + u": removed the earlier file's " + fileNames(removed) + u'.';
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
