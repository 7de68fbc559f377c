#include "tools/delivered_databases.h"

#include "platform/db/database.h"
#include "tools/ken_all.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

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

// Makes the file under a temporary name and moves it into place only when it is complete, so an
// interrupted build leaves no half-made database that a later build would keep. The move refuses
// to replace a file that appeared meanwhile.
template <typename Make> void makeAtomically(const QString& finalPath, Make make) {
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
    if (!QFile::rename(temporary, finalPath)) {
        removeDatabaseFiles(temporary);
        throw Error(finalPath + u": ファイルを置けません (既にあるか、書き込めません)。");
    }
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
    if (!existing(yubinPath)) {
        // A build that names a source it cannot read stops here: an empty dictionary would only
        // show up later as a postal lookup that never finds anything.
        if (!kenAllZip.isEmpty() && !QFileInfo(kenAllZip).isFile())
            throw Error(kenAllZip + u": ken_all.zip がありません。郵便番号辞書を作れません。");
        makeAtomically(yubinPath, [&](const QString& path) {
            report.postalRows = makeDictionaryDatabase(path, kenAllZip);
        });
        report.made << yubinPath;
        if (kenAllZip.isEmpty())
            report.notes << yubinPath + u" made without postal-code rows (no ken_all.zip given).";
        else
            report.notes << yubinPath + u" made with " + QString::number(report.postalRows) +
                                u" postal-code rows from " + kenAllZip + u".";
    }
    return report;
}

} // namespace zemko::tools
