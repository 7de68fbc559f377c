// The maker makes what is missing and never touches a database that exists.
#include "platform/db/database.h"
#include "tests/support/temp_dir.h"
#include "tools/delivered_databases.h"
#include "tools/ken_all.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

using namespace zemko;

namespace {

QString name(const char16_t* fileName) {
    return QString::fromUtf16(fileName);
}

QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList leftovers(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden).filter(u".making-"_s);
}

QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// How one file is opened while it is watched. The kernel reports the close of a descriptor that
// was opened for writing even when nothing was written, so this sees what permissions cannot
// show to root, for whom a write-protected file opens for writing all the same.
class FileWatch {
public:
    struct Seen {
        int opened = 0;
        int closedAfterOpeningForWriting = 0;
        int written = 0;
    };

    explicit FileWatch(const QString& path) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (m_fd < 0 || inotify_add_watch(m_fd, QFile::encodeName(path).constData(),
                                          IN_OPEN | IN_CLOSE_WRITE | IN_MODIFY) < 0)
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;
    ~FileWatch() {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Empty when the file is watched; else why not.
    QString error() const { return m_error; }

    // What happened to the file since the last call.
    Seen seen() {
        Seen seen;
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < n;) {
                inotify_event event;
                std::memcpy(&event, buffer + at, sizeof event);
                seen.opened += (event.mask & IN_OPEN) != 0;
                seen.closedAfterOpeningForWriting += (event.mask & IN_CLOSE_WRITE) != 0;
                seen.written += (event.mask & IN_MODIFY) != 0;
                at += static_cast<ssize_t>(sizeof event + event.len);
            }
        }
        return seen;
    }

private:
    int m_fd;
    QString m_error;
};

} // namespace

TEST(DatabaseMaker, NeverReplacesAnExistingFile) {
    const char16_t* files[] = {tools::MainDatabaseName, tools::WorkDatabaseName,
                               tools::DictionaryDatabaseName};
    for (const char16_t* existing : files) {
        test::TempDir dir;
        // A user's database with data of its own.
        const QString userPath = dir.file(name(existing));
        {
            db::Database user = db::Database::create(userPath);
            user.executeScript(u"CREATE TABLE mine (x TEXT); INSERT INTO mine VALUES ('keep');"_s);
        }
        const QByteArray before = digest(userPath);

        const tools::MakeReport report = tools::makeDeliveredDatabases(dir.path(), QString());
        EXPECT_EQ(report.skipped, QStringList{userPath});
        EXPECT_EQ(report.made.size(), 2);
        EXPECT_TRUE(report.notes.join(u'\n').contains(userPath));
        EXPECT_EQ(digest(userPath), before);
        for (const char16_t* other : files)
            EXPECT_TRUE(QFile::exists(dir.file(name(other))));
        EXPECT_EQ(db::Database::open(userPath).scalar(u"SELECT x FROM mine"_s).toString(), u"keep");
    }
}

TEST(DatabaseMaker, SecondRunChangesNothing) {
    test::TempDir dir;
    const QString data = dir.file(u"data"_s); // the folder is made when missing
    const tools::MakeReport first = tools::makeDeliveredDatabases(data, QString());
    ASSERT_EQ(first.made.size(), 3);

    // The user stores something; a rebuild runs the maker again.
    const QString mainPath = QDir(data).filePath(name(tools::MainDatabaseName));
    db::Database::open(mainPath).insertRow(u"仕入先マスタ"_s, {{u"仕入先名"_s, u"山田商店"_s}});
    QByteArray before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = digest(first.made[i]);

    const tools::MakeReport second = tools::makeDeliveredDatabases(data, QString());
    EXPECT_TRUE(second.made.isEmpty());
    EXPECT_EQ(second.skipped, first.made);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(digest(first.made[i]), before[i]) << first.made[i].toStdString();
    EXPECT_EQ(db::Database::open(mainPath).scalar(u"SELECT count(*) FROM 仕入先マスタ"_s).toInt(),
              1);
}

TEST(DatabaseMaker, WithoutAZipTheDictionaryHasItsTablesOnly) {
    test::TempDir dir;
    const tools::MakeReport report = tools::makeDeliveredDatabases(dir.path(), QString());
    EXPECT_EQ(report.made.size(), 3);
    EXPECT_EQ(report.postalRows, 0);
    EXPECT_TRUE(report.notes.join(u'\n').contains(u"without postal-code rows"))
        << report.notes.join(u'\n').toStdString();
    db::Database yubin = db::Database::open(dir.file(name(tools::DictionaryDatabaseName)));
    for (const QString& table : {u"郵便番号"_s, u"市町村名"_s, u"町名"_s})
        EXPECT_TRUE(yubin.hasTable(table)) << table.toStdString();
    EXPECT_EQ(yubin.scalar(u"SELECT count(*) FROM 郵便番号"_s).toInt(), 0);
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());
}

// A named source that is not there stops the maker instead of making an empty dictionary; the
// other two databases are made, so a run with the zip in place makes only the dictionary.
TEST(DatabaseMaker, AMissingZipStopsWithoutADictionary) {
    test::TempDir dir;
    const QString zip = dir.file(u"nonexistent/ken_all.zip"_s);
    const QString data = dir.file(u"data"_s);
    try {
        tools::makeDeliveredDatabases(data, zip);
        ADD_FAILURE() << "a missing zip was accepted";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(zip)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"ken_all.zip がありません")) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(QDir(data).filePath(name(tools::DictionaryDatabaseName))));
    EXPECT_TRUE(leftovers(data).isEmpty()) << leftovers(data).join(u' ').toStdString();
}

TEST(DatabaseMaker, ABrokenZipFailsAndLeavesNoDictionaryBehind) {
    test::TempDir dir;
    const QString zip = dir.file(u"ken_all.zip"_s);
    writeFile(zip, "PK\x03\x04 this is not really a zip archive");
    const QString data = dir.file(u"data"_s);
    try {
        tools::makeDeliveredDatabases(data, zip);
        ADD_FAILURE() << "a broken zip was accepted";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(zip)) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(QDir(data).filePath(name(tools::DictionaryDatabaseName))));
    EXPECT_TRUE(leftovers(data).isEmpty()) << leftovers(data).join(u' ').toStdString();
    // The next run, with the zip fixed or gone, makes what is missing.
    const tools::MakeReport again = tools::makeDeliveredDatabases(data, QString());
    EXPECT_EQ(again.made.size(), 1);
}

TEST(DatabaseMaker, MadeDatabasesUseWriteAheadLogging) {
    test::TempDir dir;
    tools::makeDeliveredDatabases(dir.path(), QString());
    for (const char16_t* file :
         {tools::MainDatabaseName, tools::WorkDatabaseName, tools::DictionaryDatabaseName}) {
        db::Database db = db::Database::open(dir.file(name(file)));
        EXPECT_EQ(db.scalar(u"PRAGMA journal_mode"_s).toString(), u"wal");
    }
}

// A dictionary an older build made keeps the town names of the cleaning it was made with; the
// build makes it again, and only it: the user's main and work databases stay as they are.
TEST(DatabaseMaker, RemakesADictionaryOfAnotherCleaning) {
    const int stamps[] = {0, tools::KenAllCleaningVersion - 1, tools::KenAllCleaningVersion + 1};
    for (const int stamp : stamps) {
        SCOPED_TRACE(stamp);
        test::TempDir dir;
        const tools::MakeReport first = tools::makeDeliveredDatabases(dir.path(), QString());
        ASSERT_EQ(first.made.size(), 3);
        const QString yubinPath = dir.file(name(tools::DictionaryDatabaseName));
        EXPECT_EQ(db::Database::open(yubinPath).scalar(u"PRAGMA user_version"_s).toInt(),
                  tools::KenAllCleaningVersion);
        {
            db::Database old = db::Database::open(yubinPath);
            old.executeScript(u"PRAGMA user_version = "_s + QString::number(stamp));
            old.insertRow(u"郵便番号"_s, {{u"番号"_s, u"0030022"_s}, {u"町名漢字"_s, u"南郷通"_s}});
        }
        const QString mainPath = dir.file(name(tools::MainDatabaseName));
        const QString workPath = dir.file(name(tools::WorkDatabaseName));
        db::Database::open(mainPath).insertRow(u"仕入先マスタ"_s, {{u"仕入先名"_s, u"山田商店"_s}});
        const QByteArray mainBefore = digest(mainPath), workBefore = digest(workPath);
        const QByteArray yubinBefore = digest(yubinPath);

        // A source that cannot be read leaves the old dictionary in place.
        EXPECT_THROW(tools::makeDeliveredDatabases(dir.path(), dir.file(u"none/ken_all.zip"_s)),
                     db::Error);
        EXPECT_EQ(digest(yubinPath), yubinBefore);

        const tools::MakeReport again = tools::makeDeliveredDatabases(dir.path(), QString());
        EXPECT_EQ(again.made, QStringList{yubinPath});
        EXPECT_EQ(again.skipped, (QStringList{mainPath, workPath}));
        EXPECT_TRUE(again.notes.join(u'\n').contains(u"made again"))
            << again.notes.join(u'\n').toStdString();
        db::Database yubin = db::Database::open(yubinPath);
        EXPECT_EQ(yubin.scalar(u"PRAGMA user_version"_s).toInt(), tools::KenAllCleaningVersion);
        EXPECT_EQ(yubin.scalar(u"SELECT count(*) FROM 郵便番号"_s).toInt(), 0);
        EXPECT_EQ(digest(mainPath), mainBefore);
        EXPECT_EQ(digest(workPath), workBefore);
        EXPECT_TRUE(leftovers(dir.path()).isEmpty())
            << leftovers(dir.path()).join(u' ').toStdString();
    }
}

// A dictionary that is open elsewhere (a postal lookup showing) is made again by a later build,
// not under the reader: a new file under its name would share the open one's log.
TEST(DatabaseMaker, LeavesAnOutdatedDictionaryInUseForTheNextBuild) {
    test::TempDir dir;
    tools::makeDeliveredDatabases(dir.path(), QString());
    const QString yubinPath = dir.file(name(tools::DictionaryDatabaseName));
    {
        db::Database reader = db::Database::open(yubinPath);
        reader.executeScript(u"PRAGMA user_version = 0"_s);
        EXPECT_EQ(reader.scalar(u"SELECT count(*) FROM 郵便番号"_s).toInt(), 0);

        const tools::MakeReport report = tools::makeDeliveredDatabases(dir.path(), QString());
        EXPECT_TRUE(report.made.isEmpty());
        EXPECT_TRUE(report.notes.join(u'\n').contains(u"in use"))
            << report.notes.join(u'\n').toStdString();
        EXPECT_EQ(reader.scalar(u"PRAGMA user_version"_s).toInt(), 0);
    }
    const tools::MakeReport later = tools::makeDeliveredDatabases(dir.path(), QString());
    EXPECT_EQ(later.made, QStringList{yubinPath});
}

// The maker examines a yubin2000.db that is there without opening it for writing, whether it
// keeps it or replaces it, and makes nothing beside it. The file is write-protected (0444), as a
// user's copy may be; since that does not stop root, the test watches how the file is opened,
// and compares its bytes, its time and the folder's files.
TEST(DatabaseMaker, ExaminesAnExistingDictionaryWithoutOpeningItForWriting) {
    enum class Existing { Current, Outdated, NotADictionary, InUse };
    const struct {
        const char* name;
        Existing existing;
        bool replaced;
        const char16_t* note;
    } cases[] = {
        {"a current dictionary", Existing::Current, false, u"exists; left untouched."},
        {"an outdated dictionary", Existing::Outdated, true, u"made again"},
        {"a database of the user's", Existing::NotADictionary, false, u"no table 郵便番号"},
        {"an outdated dictionary open elsewhere", Existing::InUse, false, u"in use"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        ASSERT_EQ(tools::makeDeliveredDatabases(dir.path(), QString()).made.size(), 3);
        const QString yubinPath = dir.file(name(tools::DictionaryDatabaseName));
        if (c.existing == Existing::Outdated || c.existing == Existing::InUse)
            db::Database::open(yubinPath).executeScript(u"PRAGMA user_version = 1"_s);
        if (c.existing == Existing::NotADictionary) {
            ASSERT_TRUE(QFile::remove(yubinPath));
            db::Database::create(yubinPath).executeScript(u"CREATE TABLE mine (x TEXT)"_s);
        }
        db::Database elsewhere;
        if (c.existing == Existing::InUse)
            elsewhere = db::Database::openReadOnly(yubinPath);
        ASSERT_TRUE(QFile::setPermissions(
            yubinPath, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        const QByteArray bytes = digest(yubinPath);
        const QDateTime modified = QFileInfo(yubinPath).lastModified();
        const QStringList files = filesIn(dir.path());

        FileWatch watch(yubinPath);
        ASSERT_TRUE(watch.error().isEmpty()) << watch.error().toStdString();
        const tools::MakeReport report = tools::makeDeliveredDatabases(dir.path(), QString());
        const FileWatch::Seen seen = watch.seen();

        EXPECT_EQ(seen.closedAfterOpeningForWriting, 0);
        EXPECT_EQ(seen.written, 0);
        // A file in use is not read at all; any other is read to tell what it is.
        EXPECT_EQ(seen.opened > 0, c.existing != Existing::InUse) << seen.opened;
        const QString note = report.notes.filter(yubinPath).join(u'\n');
        EXPECT_TRUE(note.contains(QString::fromUtf16(c.note))) << note.toStdString();
        EXPECT_EQ(filesIn(dir.path()), files);
        if (c.replaced) {
            EXPECT_EQ(report.made, QStringList{yubinPath});
            EXPECT_EQ(
                db::Database::openReadOnly(yubinPath).scalar(u"PRAGMA user_version"_s).toInt(),
                tools::KenAllCleaningVersion);
        } else {
            EXPECT_TRUE(report.made.isEmpty());
            EXPECT_EQ(digest(yubinPath), bytes);
            EXPECT_EQ(QFileInfo(yubinPath).lastModified(), modified);
        }
    }
}
