// A main or work database that the user starting the program may read but not write: the start
// ends with a notice that names the file, why and what to do, before SQLite opens anything, so
// that nothing is written beside or into another user's file.
#include "tests/shell/ordinary_user_start.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/print_qstring.h"
#include "tests/support/temp_dir.h"
#include "tools/delivered_databases.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using zemko::test::OrdinaryUserId;

// Every entry of a folder with its content and modification time.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        QFile file(path);
        QByteArray state = QFileInfo(path).lastModified().toString(Qt::ISODateWithMs).toUtf8();
        if (file.open(QIODevice::ReadOnly))
            state += QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        files.insert(name, state);
    }
    return files;
}

bool changeOwner(const QString& path, unsigned owner) {
    return ::lchown(QFile::encodeName(path).constData(), owner, owner) == 0;
}

TEST(UnwritableDatabase, EndsTheStartNamingTheFileAndWritesNothing) {
    if (const QString why = zemko::test::whyNoOrdinaryUserChild(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const bool root = zemko::test::passesPermissionBits();
    // The owner's remedy and the user's own file's remedy.
    const QString askTheOwner =
        u"所有者か管理者に、このユーザーが書き込めるようにしてもらってから起動し直してください。"_s;
    const QString unsetReadOnly = u"の読み取り専用を解除してから起動し直してください。"_s;
    const QString anotherUsers =
        u"（所有者 root のファイルで、このユーザー（nobody）には書き込む権限がありません）。\n\n"
        u"このファイルの"_s +
        askTheOwner;
    const struct {
        const char* name;
        bool needsAnotherUser;
        // Makes what the user cannot write in the data folder (`data`, the user's own) or in
        // `elsewhere` (root's, 0755); returns the path the notice names.
        std::function<QString(const QString& data, const QString& elsewhere)> make;
        QString says; // the notice after the path
    } cases[] = {
        {"another user's main database", true,
         [](const QString& data, const QString&) {
             const QString file = QDir(data).filePath(u"ZemkoData2K.db"_s);
             changeOwner(file, 0);
             return file;
         },
         u": データベースに書き込めません"_s + anotherUsers},
        {"another user's work database", true,
         [](const QString& data, const QString&) {
             const QString file = QDir(data).filePath(u"ZemkoWork2K.db"_s);
             changeOwner(file, 0);
             return file;
         },
         u": データベースに書き込めません"_s + anotherUsers},
        {"the user's own main database, read-only", false,
         [](const QString& data, const QString&) {
             const QString file = QDir(data).filePath(u"ZemkoData2K.db"_s);
             QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
             return file;
         },
         u": データベースに書き込めません（読み取り専用です）。\n\nこのファイル"_s + unsetReadOnly},
        // SQLite writes through the log it finds beside the file; one it may only read makes the
        // connection read-only.
        {"another user's log beside the work database", true,
         [](const QString& data, const QString&) {
             const QString log = QDir(data).filePath(u"ZemkoWork2K.db-wal"_s);
             QFile file(log);
             file.open(QIODevice::WriteOnly);
             file.close();
             changeOwner(log, 0);
             return log;
         },
         u": データベースのログに書き込めません"_s + anotherUsers},
        // A database linked from elsewhere gets its logs made beside the file the link leads to.
        {"a linked main database in another user's folder", true,
         [](const QString& data, const QString& elsewhere) {
             const QString file = QDir(data).filePath(u"ZemkoData2K.db"_s);
             const QString moved = QDir(elsewhere).filePath(u"ZemkoData2K.db"_s);
             QFile::rename(file, moved);
             QFile::link(moved, file);
             changeOwner(file, OrdinaryUserId);
             changeOwner(moved, OrdinaryUserId);
             return elsewhere;
         },
         u": データベースのフォルダーに書き込めません（所有者 root のフォルダーで、このユーザー"_s
         u"（nobody）には書き込む権限がありません）。\n\nこのフォルダーの"_s +
             askTheOwner},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsAnotherUser && !root)
            continue; // only root can give a file to another user
        zemko::test::TempDir program;
        const QString data = program.file(u"data"_s);
        const QString elsewhere = program.file(u"elsewhere"_s);
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        zemko::tools::makeDeliveredDatabases(data, QString());
        // The user's own data folder and files, but for what the case makes another user's.
        const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        ASSERT_TRUE(QFile::setPermissions(program.path(), open));
        ASSERT_TRUE(QFile::setPermissions(elsewhere, open));
        if (root) {
            ASSERT_TRUE(changeOwner(data, OrdinaryUserId));
            for (const QString& name : QDir(data).entryList(QDir::Files))
                ASSERT_TRUE(changeOwner(QDir(data).filePath(name), OrdinaryUserId));
        }
        const QString named = c.make(data, elsewhere);
        const QMap<QString, QByteArray> before = snapshot(data);
        const QMap<QString, QByteArray> beforeElsewhere = snapshot(elsewhere);

        const zemko::test::StartSeen seen = zemko::test::startAsOrdinaryUser(program.path());

        ASSERT_TRUE(seen.ran) << seen.output.toStdString();
        EXPECT_NE(seen.status, 0);
        EXPECT_FALSE(seen.menuShown) << "the start went on";
        ASSERT_EQ(seen.boxes.size(), 1) << seen.boxes.join(u"\n---\n"_s).toStdString();
        EXPECT_EQ(seen.boxTitles.first(), u"エラー"_s);
        const QString expected =
            u"データベースを開けませんでした。\n\n"_s + QDir::toNativeSeparators(named) + c.says;
        EXPECT_EQ(seen.boxes.first(), expected);
        // Nothing written: every file as it was, no log made beside either database.
        EXPECT_EQ(snapshot(data), before);
        EXPECT_EQ(snapshot(elsewhere), beforeElsewhere);
    }
}

} // namespace
