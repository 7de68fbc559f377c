// The data folder's own files as the program keeps them from a print to a file: each of them,
// whether there or not, named directly or through a link to the folder, is refused and left as it
// was; any other file of the folder is written as asked.
#include "app/protected_files.h"
#include "platform/db/database.h"
#include "platform/report/error.h"
#include "platform/report/output.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace zemko::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using zemko::report::Document;
using zemko::report::OutputResult;

class ProtectedDataFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(program.path()).mkdir(u"data"_s));
        ASSERT_TRUE(QFile::link(program.file(u"data"_s), elsewhere.file(u"linked"_s)));
        doc.title = u"発注書"_s;
        doc.appendPage();
        zemko::app::protectDataFolderFiles(program.path());
    }
    void TearDown() override { zemko::report::setProtectedFiles({}); }

    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TempDir program;
    TempDir elsewhere;
    Document doc;
};

TEST_F(ProtectedDataFiles, EveryFileTheProgramKeepsIsRefusedThereOrNotAndThroughALinkedFolder) {
    const QStringList names = {
        u"ZemkoData2K.db"_s,     u"ZemkoData2K.db-wal"_s,
        u"ZemkoData2K.db-shm"_s, u"ZemkoData2K.db-journal"_s,
        u"ZemkoWork2K.db"_s,     u"ZemkoWork2K.db-wal"_s,
        u"ZemkoWork2K.db-shm"_s, u"ZemkoWork2K.db-journal"_s,
        u"yubin2000.db"_s,       u"yubin2000.db-wal"_s,
        u"yubin2000.db-shm"_s,   u"yubin2000.db-journal"_s,
        u"Zemko.lock"_s,         u"ZemkoData.mdb"_s,
    };
    const QString refusal =
        u": このプログラムが使用中のファイルには出力できません。別のファイル名を指定してください。"_s;
    const QByteArray kept("bytes the program reads");
    for (const bool there : {false, true}) {
        for (const QString& name : names) {
            const QString file = program.file(u"data/"_s + name);
            if (there) {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(kept) == kept.size());
            }
            for (const QString& path : {file, elsewhere.file(u"linked/"_s + name)}) {
                SCOPED_TRACE(
                    QString(path + (there ? u" (there)"_s : u" (not there)"_s)).toStdString());
                try {
                    zemko::report::savePdf(doc, path);
                    ADD_FAILURE() << "written over";
                } catch (const zemko::report::Error& e) {
                    EXPECT_EQ(e.message(), path + refusal);
                }
                EXPECT_EQ(QFileInfo::exists(file), there);
                if (there) {
                    EXPECT_EQ(contents(file), kept);
                }
            }
        }
    }
    for (const QString& other :
         {program.file(u"data/発注書.pdf"_s), program.file(u"data/ZemkoData2K.pdf"_s),
          elsewhere.file(u"linked/yubin2000.pdf"_s), elsewhere.file(u"yubin2000.db"_s)}) {
        SCOPED_TRACE(other.toStdString());
        EXPECT_EQ(zemko::report::savePdf(doc, other), OutputResult::Done);
        EXPECT_TRUE(contents(other).startsWith("%PDF"));
    }
}

// A database of the data folder that is a link to a file elsewhere has its logs beside that file,
// where SQLite, following every link, puts them: they are kept as the logs in the folder are,
// whatever shape the link has, and any other file beside them is written as asked.
TEST_F(ProtectedDataFiles, TheLogsBesideTheFileADatabaseLinkLeadsToAreKept) {
    const QString refusal =
        u": このプログラムが使用中のファイルには出力できません。別のファイル名を指定してください。"_s;
    const QString database = program.file(u"data/yubin2000.db"_s);
    const QDir root(elsewhere.path());
    struct Case {
        const char* what;
        QString folder;        // where the file the link leads to is
        QString name;          // its name
        bool there;            // whether it is there yet
        QString linkTarget;    // what the database's link holds
        QStringList moreLinks; // links on the way: pairs of link and target
    };
    const auto at = [this](const QString& name) {
        return elsewhere.file(name);
    };
    const Case cases[] = {
        {"a link to a file of the same name",
         at(u"one"_s),
         u"yubin2000.db"_s,
         true,
         at(u"one/yubin2000.db"_s),
         {}},
        {"a relative link to a file of another name",
         at(u"two"_s),
         u"dict.sqlite"_s,
         true,
         QDir(program.file(u"data"_s)).relativeFilePath(at(u"two/dict.sqlite"_s)),
         {}},
        {"a chain of links",
         at(u"three/real"_s),
         u"yubin2000.db"_s,
         true,
         at(u"three/hop.db"_s),
         {at(u"three/hop.db"_s), at(u"three/real/yubin2000.db"_s)}},
        {"a link through a linked folder",
         at(u"four/real"_s),
         u"yubin2000.db"_s,
         true,
         at(u"four/linked/yubin2000.db"_s),
         {at(u"four/linked"_s), at(u"four/real"_s)}},
        {"a link to a file not there yet",
         at(u"five"_s),
         u"new.db"_s,
         false,
         at(u"five/new.db"_s),
         {}},
        // The system takes a .. from where the link before it led, not from where it stands.
        {"a link climbing out of a linked folder",
         at(u"six/real"_s),
         u"yubin2000.db"_s,
         true,
         at(u"six/hop/../yubin2000.db"_s),
         {at(u"six/hop"_s), at(u"six/real/deeper"_s)}},
        {"a relative link climbing out of a linked folder to a file not there yet",
         at(u"seven/real"_s),
         u"new.db"_s,
         false,
         QDir(program.file(u"data"_s)).relativeFilePath(at(u"seven/hop"_s)) + u"/../new.db"_s,
         {at(u"seven/hop"_s), at(u"seven/real/deeper"_s)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(root.mkpath(c.folder + u"/deeper"_s));
        const QString file = c.folder + u'/' + c.name;
        if (c.there) {
            zemko::db::Database made = zemko::db::Database::create(file);
            made.executeScript(u"CREATE TABLE t (id INTEGER);"_s);
        }
        for (qsizetype i = 0; i + 1 < c.moreLinks.size(); i += 2)
            ASSERT_TRUE(QFile::link(c.moreLinks[i + 1], c.moreLinks[i]));
        QFile::remove(database);
        ASSERT_TRUE(QFile::link(c.linkTarget, database));
        if (c.there) {
            // Where SQLite puts the logs of a database it opens through the link.
            zemko::db::Database opened = zemko::db::Database::open(database);
            opened.executeScript(u"INSERT INTO t VALUES (1);"_s);
            EXPECT_TRUE(QFileInfo::exists(file + u"-wal"_s));
            EXPECT_FALSE(QFileInfo::exists(database + u"-wal"_s));
        }
        ASSERT_FALSE(QFileInfo::exists(file + u"-wal"_s)) << "left by a closed database";
        zemko::app::protectDataFolderFiles(program.path());
        for (const QString& suffix : {u"-wal"_s, u"-shm"_s, u"-journal"_s}) {
            const QString log = file + suffix;
            SCOPED_TRACE(log.toStdString());
            try {
                zemko::report::savePdf(doc, log);
                ADD_FAILURE() << "written over";
            } catch (const zemko::report::Error& e) {
                EXPECT_EQ(e.message(), log + refusal);
            }
            EXPECT_FALSE(QFileInfo::exists(log));
        }
        const QString other = c.folder + u"/発注書.pdf"_s;
        EXPECT_EQ(zemko::report::savePdf(doc, other), OutputResult::Done);
        EXPECT_TRUE(contents(other).startsWith("%PDF"));
    }
}

} // namespace
} // namespace zemko::test
