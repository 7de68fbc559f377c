#include "shell/start_up.h"

#include "shell/company_settings.h"
#include "shell/schema_upgrade.h"
#include "shell/shared_module.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

namespace {

// Opens a database by its path; on failure the notice names the file.
std::optional<FailureNotice> openDatabase(zemko::db::Database& db, const QString& path) {
    try {
        db = zemko::db::Database::open(path);
        return std::nullopt;
    } catch (const zemko::db::Error& e) {
        const QString detail =
            e.message().contains(path) ? e.message() : path + u'\n' + e.message();
        return FailureNotice{QString::fromUtf16(DatabaseOpenFailedText), detail};
    }
}

} // namespace

StartUpResult StartUp(const QString& programFolder) {
    StartUpResult result;
    DataPath = QDir(programFolder).filePath(u"data"_s) + u'/';
    YubinDBPath = DataPath + u"yubin2000.db";
    DataDBPath = DataPath + u"ZemkoData2K.db";
    WorkDBPath = DataPath + u"ZemkoWork2K.db";
    if ((result.notice = openDatabase(DataDB, DataDBPath)))
        return result;
    if ((result.notice = openDatabase(WorkDB, WorkDBPath))) {
        DataDB.close();
        DataDB = {};
        return result;
    }
    result.opened = true;
    SkippedSteps upgrade = CreateNewTable(DataDB, WorkDB);
    upgrade.errors += CreateMissingIndexes(DataDB).errors;
    const SkippedSteps settings = Read自社情報(DataDB);
    // The start goes on past what was passed over; one notice lists it.
    QStringList what;
    if (!upgrade.ok())
        what << QString::fromUtf16(UpgradeFailedText);
    if (!settings.ok())
        what << QString::fromUtf16(SettingsReadFailedText);
    if (!what.isEmpty())
        result.notice =
            FailureNotice{what.join(u'\n'), (upgrade.errors + settings.errors).join(u'\n')};
    return result;
}

void CloseDatabases() {
    DataDB.close();
    WorkDB.close();
    DataDB = {};
    WorkDB = {};
}

} // namespace zemko::shell
