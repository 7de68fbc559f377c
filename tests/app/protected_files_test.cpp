// The data folder's own files as the program keeps them from a print to a file: each of them,
// whether there or not, named directly or through a link to the folder, is refused and left as it
// was; any other file of the folder is written as asked.
#include "app/protected_files.h"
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

} // namespace
} // namespace zemko::test
