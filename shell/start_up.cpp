#include "shell/start_up.h"

#include "platform/db/file_head.h"
#include "platform/db/sqlite_logs.h"
#include "shell/company_settings.h"
#include "shell/data_folder_lock.h"
#include "shell/schema_upgrade.h"
#include "shell/shared_module.h"
#include "shell/writable_database.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

namespace {

// Opens a database by its path; on failure the notice names the file.
zemko::Outcome<> openDatabase(zemko::db::Database& db, const QString& path) {
    try {
        db = zemko::db::Database::open(path);
        return {};
    } catch (const zemko::db::Error& e) {
        const QString detail =
            e.message().contains(path) ? e.message() : path + u'\n' + e.message();
        return zemko::Outcome<>::failed({QString::fromUtf16(DatabaseOpenFailedText), detail});
    }
}

QString dataFolderOf(const QString& programFolder) {
    return QDir(programFolder).filePath(u"data"_s) + u'/';
}

// The file at the end of the link that path is, or nothing when path is no link. SQLite follows
// every link of a database's path and keeps its logs beside the file it comes to, with that file's
// name. A link that leads nowhere yet leads to where SQLite would make the database.
QString fileALinkLeadsTo(const QString& path) {
    const QString end = zemko::db::linkEnd(path);
    return end == path ? QString() : end;
}

const QString YubinDBName = u"yubin2000.db"_s;
const QString DataDBName = u"ZemkoData2K.db"_s;
const QString WorkDBName = u"ZemkoWork2K.db"_s;

} // namespace

zemko::Outcome<PassedOver> StartUp(const QString& programFolder) {
    DataPath = dataFolderOf(programFolder);
    YubinDBPath = DataPath + YubinDBName;
    DataDBPath = DataPath + DataDBName;
    WorkDBPath = DataPath + WorkDBName;
    // Both before either opens: the program ends at a database it cannot write, and nothing of
    // the other is left changed or beside it.
    for (const QString& path : {DataDBPath, WorkDBPath}) {
        if (const zemko::Outcome<> writable = requireWritableDatabase(path); !writable)
            return zemko::Outcome<PassedOver>::failed(*writable.failure());
        if (const zemko::Outcome<> alone = requireDatabaseOfOneName(path); !alone)
            return zemko::Outcome<PassedOver>::failed(*alone.failure());
    }
    if (const zemko::Outcome<> opened = openDatabase(DataDB, DataDBPath); !opened)
        return zemko::Outcome<PassedOver>::failed(*opened.failure());
    if (const zemko::Outcome<> opened = openDatabase(WorkDB, WorkDBPath); !opened) {
        DataDB.close();
        DataDB = {};
        return zemko::Outcome<PassedOver>::failed(*opened.failure());
    }
    SkippedSteps upgrade = CreateNewTable(DataDB, WorkDB);
    upgrade.errors += CreateMissingIndexes(DataDB).errors;
    const SkippedSteps settings = Read自社情報(DataDB);
    // The start goes on past what was passed over; one notice lists it.
    PassedOver passedOver;
    if (!upgrade.ok())
        passedOver.steps << QString::fromUtf16(UpgradeFailedText);
    if (!settings.ok())
        passedOver.steps << QString::fromUtf16(SettingsReadFailedText);
    if (!passedOver.isEmpty()) {
        // A damaged file fails every step the same way: its reason is said once.
        passedOver.errors = upgrade.errors + settings.errors;
        passedOver.errors.removeDuplicates();
    }
    return passedOver;
}

QStringList DataFolderFiles(const QString& programFolder, const QStringList& otherNames) {
    const QString folder = dataFolderOf(programFolder);
    QStringList files;
    for (const QString& database : {DataDBName, WorkDBName, YubinDBName}) {
        // SQLite's logs beside each database, whichever journal mode made them.
        const QString path = folder + database;
        const QString linked = fileALinkLeadsTo(path);
        files << path << zemko::db::sqliteLogsOf(path);
        if (!linked.isEmpty())
            files << zemko::db::sqliteLogsOf(linked);
    }
    files << folder + QString::fromUtf16(DataFolderLock::FileName);
    for (const QString& name : otherNames)
        files << folder + name;
    return files;
}

void CloseDatabases() {
    DataDB.close();
    WorkDB.close();
    DataDB = {};
    WorkDB = {};
}

} // namespace zemko::shell
