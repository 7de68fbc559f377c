#include "shell/shared_module.h"
#include "shell/start_up.h"
#include "tests/support/temp_dir.h"
#include "tools/delivered_databases.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace zemko::shell;
using zemko::Value;

namespace {

// A program folder with its data/ folder and the delivered databases.
class StartUpSteps : public ::testing::Test {
protected:
    void SetUp() override {
        CompanySettings = {};
        dataDir = program.file(u"data"_s);
        QDir().mkpath(dataDir);
        zemko::tools::makeDeliveredDatabases(dataDir, QString());
    }
    void TearDown() override { CloseDatabases(); }
    QString dataFile(const QString& name) { return QDir(dataDir).filePath(name); }

    zemko::test::TempDir program;
    QString dataDir;
};

TEST_F(StartUpSteps, OpensBothDatabasesUpgradesLoadsTheSettingsAndCloses) {
    const zemko::Outcome<PassedOver> r = StartUp(program.path());
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r->isEmpty());
    EXPECT_EQ(DataPath, dataDir + u'/');
    EXPECT_EQ(DataDBPath, dataFile(u"ZemkoData2K.db"_s));
    EXPECT_EQ(WorkDBPath, dataFile(u"ZemkoWork2K.db"_s));
    EXPECT_EQ(YubinDBPath, dataFile(u"yubin2000.db"_s));
    EXPECT_EQ(DataDB.scalar(u"SELECT Version FROM 自社情報"_s), Value(u"2.30"));
    EXPECT_EQ(CompanySettings.年号, Value(u"和暦"));

    CloseDatabases();
    EXPECT_FALSE(DataDB.isOpen());
    EXPECT_FALSE(WorkDB.isOpen());
}

// A work database that cannot be opened: the notice names it, and the main database opened
// before it is closed again.
TEST_F(StartUpSteps, ADatabaseThatCannotBeOpenedLeavesNothingOpen) {
    ASSERT_TRUE(QFile::remove(dataFile(u"ZemkoWork2K.db"_s)));
    const zemko::Outcome<PassedOver> r = StartUp(program.path());
    EXPECT_FALSE(r.ok());
    ASSERT_TRUE(r.failure().has_value());
    EXPECT_EQ(r.failure()->what, u"データベースを開けませんでした。"_s);
    EXPECT_TRUE(r.failure()->detail.contains(dataFile(u"ZemkoWork2K.db"_s)))
        << r.failure()->detail.toStdString();
    EXPECT_FALSE(DataDB.isOpen());
    EXPECT_FALSE(WorkDB.isOpen());
    EXPECT_TRUE(CompanySettings.年号.isEmpty()) << "nothing was loaded";
}

// A table gone from the main database fails the upgrade and the settings read alike: both steps
// are named, the one reason once.
TEST_F(StartUpSteps, AReasonSharedByTheStepsPassedOverIsSaidOnce) {
    zemko::db::Database::open(dataFile(u"ZemkoData2K.db"_s)).execute(u"DROP TABLE 自社情報"_s);
    const zemko::Outcome<PassedOver> r = StartUp(program.path());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->steps, (QStringList{QString::fromUtf16(UpgradeFailedText),
                                     QString::fromUtf16(SettingsReadFailedText)}));
    ASSERT_FALSE(r->errors.isEmpty());
    QStringList distinct = r->errors;
    distinct.removeDuplicates();
    EXPECT_EQ(r->errors, distinct);
    EXPECT_TRUE(r->errors.join(u'\n').contains(u"no such table: 自社情報"_s))
        << r->errors.join(u'\n').toStdString();
}

} // namespace
