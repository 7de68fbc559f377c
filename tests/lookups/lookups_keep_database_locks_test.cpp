// The program opens and closes the lookups over its own main database, another program (a backup,
// a viewer, the sqlite3 shell) reads the database meanwhile, the program stores a slip and is
// killed: the slip is in the file. Had a lookup dropped the program's locks on the database, the
// other program would have deleted the write-ahead log under it, and the slip would be lost.
//
// The program is this test program run again as a child: it starts up as the program does, runs
// the three components from their libraries in bin/ and stores through the order's store.
#include "lookups/interfaces/cls_siiresaki_qeb.h"
#include "lookups/interfaces/cls_syohin_qeb.h"
#include "lookups/interfaces/cls_yubin_qeb.h"
#include "order/logic/line_work_table.h"
#include "order/logic/slip_store.h"
#include "platform/db/database.h"
#include "shell/shared_module.h"
#include "shell/start_up.h"
#include "tests/lookups/dialog_driver.h"
#include "tests/support/component_creation.h"
#include "tests/support/file_locks.h"
#include "tests/support/other_process.h"
#include "tests/support/print_value.h"
#include "tests/support/temp_dir.h"
#include "tools/delivered_databases.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>
#include <iostream>
#include <sqlite3.h>
#include <string>

using namespace zemko;
using namespace zemko::lookups;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString binDir = QString::fromUtf8(ZEMKO_BIN_DIR);
constexpr char ProgramFolderVariable[] = "ZEMKO_LOCKS_PROGRAM_FOLDER";
constexpr std::int32_t SlipNumber = 3;

void closeWhenShown(const QString& dialog) {
    test::whenShown(dialog, [](QWidget* d) {
        if (auto* close = d->findChild<QAbstractButton*>(u"cmd閉じる"_s))
            close->click();
        else
            d->close();
    });
}

// Each lookup as the order screen runs it, over the program's own main database, closed again.
void openAndCloseEachLookup() {
    {
        auto product = test::made(component::createIn<IClsSyohinQeb>(
            binDir, QString::fromUtf16(PrjSyohinQeb), ClsSyohinQebClassId));
        ASSERT_TRUE(product);
        product->setPcFrmStyle(0);
        product->setPcDataFileName(shell::DataDBPath);
        closeWhenShown(u"FrmSyohinQeb"_s);
        const CallResult shown = product->show();
        ASSERT_TRUE(shown.ok()) << shown.failure()->detail.toStdString();
    }
    {
        auto supplier = test::made(component::createIn<IClsSiiresakiQeb>(
            binDir, QString::fromUtf16(PrjSiiresakiQeb), ClsSiiresakiQebClassId));
        ASSERT_TRUE(supplier);
        supplier->setPcDataFile(shell::DataDBPath);
        closeWhenShown(u"FrmSiiresakiQeb"_s);
        const CallResult shown = supplier->FormShow();
        ASSERT_TRUE(shown.ok()) << shown.failure()->detail.toStdString();
    }
    {
        auto postal = test::made(component::createIn<IClsYubinQeb>(
            binDir, QString::fromUtf16(PrjYubinQeb), ClsYubinQebClassId));
        ASSERT_TRUE(postal);
        postal->setPcData(shell::DataDBPath);
        postal->setPcYubin(shell::YubinDBPath);
        postal->setPcColorSet(1);
        closeWhenShown(u"FmYubinQeb"_s);
        const CallResult shown = postal->FormShow();
        ASSERT_TRUE(shown.ok()) << shown.failure()->detail.toStdString();
    }
}

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

// The program of the next test; skipped when run on its own.
TEST(LockHoldingProgram, OpensEachLookupThenStoresASlip) {
    const QString folder = qEnvironmentVariable(ProgramFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "run only as the program of ASlipStoredAfterTheLookupsSurvivesAKill";
    const zemko::Outcome<shell::PassedOver> started = shell::StartUp(folder);
    ASSERT_TRUE(started.ok()) << started.failure()->detail.toStdString();
    openAndCloseEachLookup();
    if (::testing::Test::HasFatalFailure())
        return;
    say("lookups closed");
    std::string go;
    std::getline(std::cin, go);

    ASSERT_TRUE(order::Clear明細ワーク(shell::WorkDB).ok());
    ASSERT_EQ(shell::WorkDB.updateRows(u"w明細"_s,
                                       {{order::fieldName(order::明細列::品名), u"六角ボルト"_s},
                                        {order::fieldName(order::明細列::数量), 2.0}},
                                       u"行番号 = 1"_s),
              1);
    order::SlipHeader header;
    header.伝票番号 = SlipNumber;
    header.日付 = QDate(2024, 5, 1);
    header.仕入先名 = u"山田商店"_s;
    header.敬称 = u"様"_s;
    const zemko::Outcome<order::StoredSlip> stored =
        order::Entry発注書(shell::DataDB, shell::WorkDB, header);
    ASSERT_TRUE(stored.ok()) << stored.failure()->detail.toStdString();
    say("stored");
    std::getline(std::cin, go); // killed while it waits
}

TEST(LookupDatabaseLocks, ASlipStoredAfterTheLookupsSurvivesAKill) {
    test::TempDir program;
    const QString data = program.file(u"data"_s);
    ASSERT_TRUE(QDir().mkpath(data));
    tools::makeDeliveredDatabases(data, QString());
    const QString main = QDir(data).filePath(u"ZemkoData2K.db"_s);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ProgramFolderVariable), program.path());
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QFileInfo(u"/proc/self/exe"_s).canonicalFilePath(),
                {u"--gtest_filter=LockHoldingProgram.*"_s});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray seen;
    ASSERT_TRUE(test::waitForLine(child, "lookups closed", seen)) << seen.toStdString();

    EXPECT_TRUE(test::lockedAgainstOthers(main))
        << "the program no longer holds its lock on the main database";
    ASSERT_EQ(test::readAndClose(main, "SELECT count(*) FROM 発注書ヘッダ"), SQLITE_OK);
    EXPECT_TRUE(QFile::exists(main + u"-wal"_s))
        << "the other program deleted the write-ahead log under the running program";

    child.write("store\n");
    ASSERT_TRUE(test::waitForLine(child, "stored", seen)) << seen.toStdString();
    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));

    db::Database afresh = db::Database::open(main);
    EXPECT_EQ(afresh.scalar(u"SELECT count(*) FROM 発注書ヘッダ WHERE 伝票番号 = ?"_s, {SlipNumber})
                  .toInt(),
              1);
    EXPECT_EQ(afresh.scalar(u"SELECT 品名 FROM 発注書 WHERE 伝票番号 = ?"_s, {SlipNumber}),
              Value(u"六角ボルト"_s));
}
