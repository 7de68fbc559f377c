// One program per data folder: the program itself, started as a child process, holds the data
// folder; a second start on the same folder is refused, and a lock left by a killed copy is
// taken over.
#include "platform/db/database.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/screen_registry.h"
#include "shell/data_folder_lock.h"
#include "shell/frm_title.h"
#include "shell/lock_holder.h"
#include "shell/program.h"
#include "shell/shared_module.h"
#include "shell/user_name.h"
#include "tests/shell/ordinary_user_start.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/print_qstring.h"
#include "tests/support/temp_dir.h"
#include "tools/delivered_databases.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zemko::shell;
using namespace zemko::ui;
using namespace Qt::Literals::StringLiterals;

namespace {

class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenRegistry::clear();
        CompanySettings = {};
        dataDir = program.file(u"data"_s);
        QDir().mkpath(dataDir);
        zemko::tools::makeDeliveredDatabases(dataDir, QString());
        // The program as the build made it, in a program folder of its own.
        executable = program.file(u"zemko"_s);
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEMKO_BIN_DIR) + u"/zemko"_s, executable))
            << "build the program first (target zemko)";
    }
    void TearDown() override {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished();
        }
        ScreenRegistry::clear();
        DataDB.close();
        WorkDB.close();
        DataDB = {};
        WorkDB = {};
    }

    QString lockPath() const {
        return QDir(dataDir).filePath(QString::fromUtf16(DataFolderLock::FileName));
    }

    // The process id written in the lock file; 0 when there is none.
    qint64 lockHolder() const {
        const std::optional<LockNote> note = readLockNote(lockPath());
        return note ? note->pid : 0;
    }

    // Starts the program on the folder and waits until it holds the lock and has finished its
    // start-up (its files no longer change).
    // With strictUmask, under umask 077, where the files it makes are its user's alone.
    void startFirstCopy(bool strictUmask = false) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        first.setProcessEnvironment(env);
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (strictUmask)
            first.start(u"/bin/sh"_s, {u"-c"_s, u"umask 077; exec \"$0\""_s, executable});
        else
            first.start(executable, {});
        ASSERT_TRUE(first.waitForStarted(10000)) << first.errorString().toStdString();
        QElapsedTimer clock;
        clock.start();
        while (lockHolder() != first.processId() && clock.elapsed() < 20000)
            QThread::msleep(20);
        ASSERT_EQ(lockHolder(), first.processId()) << "the first copy never took the lock";
        QByteArray previous;
        for (int stable = 0; stable < 5 && clock.elapsed() < 30000;) {
            QThread::msleep(100);
            const QByteArray now = dataSnapshot();
            stable = now == previous ? stable + 1 : 0;
            previous = now;
        }
        ASSERT_EQ(first.state(), QProcess::Running);
    }

    // A digest of every file in the data folder but the lock itself.
    QByteArray dataSnapshot() const {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        const QStringList names = QDir(dataDir).entryList(QDir::Files, QDir::Name);
        for (const QString& name : names) {
            if (name == QString::fromUtf16(DataFolderLock::FileName))
                continue;
            QFile f(QDir(dataDir).filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            hash.addData(name.toUtf8());
            hash.addData(f.readAll());
        }
        return hash.result();
    }

    static QWidget* mainMenu() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QString::fromUtf16(FrmTitle::Name))
                return w;
        }
        return nullptr;
    }

    zemko::test::TempDir program;
    QString dataDir;
    QString executable;
    QProcess first;
    ScriptedPresenter presenter;
    ScopedPresenter scope{presenter};
};

TEST_F(DataFolderLockTest, ASecondStartWhileTheFirstRunsIsRefused) {
    startFirstCopy();
    const QByteArray before = dataSnapshot();
    DataPath.clear();
    // Should the second start go ahead after all, its menu is closed rather than left waiting.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* menu = mainMenu())
            menu->findChild<QToolButton*>(u"cmd閉じる"_s)->click();
    });
    guard.start(3000);

    const int status = RunMainMenu(program.path());

    EXPECT_NE(status, 0);
    ASSERT_EQ(presenter.boxes().size(), 1);
    const MessageBox& box = presenter.last();
    EXPECT_EQ(box.title, u"エラー"_s);
    EXPECT_EQ(box.icon, MessageIcon::Exclamation);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(box.text, u"Zemkoは既に起動しています。"_s); // no further text
    // Nothing opened, no menu.
    EXPECT_FALSE(DataDB.isOpen());
    EXPECT_FALSE(WorkDB.isOpen());
    EXPECT_TRUE(DataPath.isEmpty()); // the start-up never ran
    EXPECT_EQ(mainMenu(), nullptr);
    // The running copy is untouched: still running, still holding the folder, its data as it was.
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(lockHolder(), first.processId());
    EXPECT_EQ(dataSnapshot(), before);

    // Tools and tests that open the databases directly are not kept out.
    auto db = zemko::db::Database::open(QDir(dataDir).filePath(u"ZemkoData2K.db"_s));
    EXPECT_TRUE(db.isOpen());
    db.close();
}

TEST_F(DataFolderLockTest, ALockLeftByAKilledCopyIsTakenOverAndReleasedAtTheEnd) {
    startFirstCopy();
    first.kill(); // no shutdown: the lock file stays behind
    ASSERT_TRUE(first.waitForFinished(10000));
    ASSERT_TRUE(QFile::exists(lockPath()));

    qint64 holderWhileRunning = 0;
    bool menuShown = false;
    // Looks at the running program once its event loop runs, then closes it.
    QTimer look;
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, [&] {
        holderWhileRunning = lockHolder();
        QWidget* menu = mainMenu();
        menuShown = menu && menu->isVisible();
        if (menu)
            menu->findChild<QToolButton*>(u"cmd閉じる"_s)->click();
        else
            QCoreApplication::exit(2);
    });
    look.start(0);
    const int status = RunMainMenu(program.path());

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(presenter.boxes().isEmpty());
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(holderWhileRunning, QCoreApplication::applicationPid());
    EXPECT_FALSE(QFile::exists(lockPath())); // released at shutdown
}

TEST_F(DataFolderLockTest, ALockOnTheFolderIsExclusiveAndReleasedWithItsHolder) {
    {
        DataFolderLock one(dataDir);
        ASSERT_EQ(one.take(), DataFolderLock::Hold::Taken);
        EXPECT_TRUE(QFile::exists(lockPath()));
        // Another holder in the same process is refused too.
        DataFolderLock two(dataDir);
        EXPECT_EQ(two.take(), DataFolderLock::Hold::HeldByAnother);
        // Looking at the lock from the same process leaves it held, as another process sees it
        // (flock(1) exits with 1 when the file is locked).
        EXPECT_EQ(
            QProcess::execute(u"flock"_s, {u"--nonblock"_s, u"--shared"_s, lockPath(), u"true"_s}),
            1);
    }
    EXPECT_FALSE(QFile::exists(lockPath()));
    DataFolderLock again(dataDir);
    EXPECT_EQ(again.take(), DataFolderLock::Hold::Taken);

    // Without a data folder there is nothing to lock; the start-up's database notice says why.
    DataFolderLock none(program.file(u"missing"_s));
    EXPECT_EQ(none.take(), DataFolderLock::Hold::NoFolder);
}

TEST_F(DataFolderLockTest, ALockOfAnotherComputerNamesItsFileAndHost) {
    // A folder shared between computers, locked by a copy on another one that crashed: its
    // process cannot be looked at from here, so the lock stands until the user removes it.
    {
        QFile lock(lockPath());
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write("4242\nzemko\nkeiri-pc\n");
    }
    {
        DataFolderLock mine(dataDir);
        EXPECT_EQ(mine.take(), DataFolderLock::Hold::HeldByAnother);
        EXPECT_EQ(mine.otherHost(), u"keiri-pc"_s);
    }
    DataPath.clear();
    const int status = RunMainMenu(program.path());
    EXPECT_NE(status, 0);
    ASSERT_EQ(presenter.boxes().size(), 1);
    const MessageBox& box = presenter.last();
    EXPECT_EQ(box.title, u"エラー"_s);
    EXPECT_TRUE(box.text.startsWith(u"Zemkoは既に起動しています。\n\n"_s))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(u"ロックファイル: "_s + QDir::toNativeSeparators(lockPath())))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(u"ロックしているコンピュータ: keiri-pc"_s));
    EXPECT_TRUE(QFile::exists(lockPath())) << "the lock is the user's to remove";
    EXPECT_FALSE(DataDB.isOpen());

    // Removed as the notice says, the next start goes ahead.
    ASSERT_TRUE(QFile::remove(lockPath()));
    DataFolderLock after(dataDir);
    EXPECT_EQ(after.take(), DataFolderLock::Hold::Taken);
    EXPECT_TRUE(after.otherHost().isEmpty());
}

// Taking the lock reads an existing lock file to learn its holder: a pipe would keep the start
// waiting for ever without a window, a link to a device would read without end. Such a file is
// refused before anything opens it, and the program ends with the notice.
TEST_F(DataFolderLockTest, ALockFileThatIsNoPlainFileEndsTheStartWithItsReason) {
    // Another user's file that a link in a folder every user may write leads to: never written,
    // never made readable.
    const QString target = program.file(u"backup.db"_s);
    const QByteArray targetContent = "a copy of the database, not a lock";
    {
        QFile made(target);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.write(targetContent);
    }
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    const QString link =
        u"ロックファイルではなく、ほかのファイルへのリンク（シンボリックリンク）"_s;
    const struct {
        const char* name;
        std::function<void()> make;
        QString reason;
    } cases[] = {
        {"pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(lockPath()).constData(), 0600), 0); },
         u"通常のファイルではありません"_s},
        {"link to /dev/zero", [&] { ASSERT_TRUE(QFile::link(u"/dev/zero"_s, lockPath())); }, link},
        {"folder", [&] { ASSERT_TRUE(QDir().mkdir(lockPath())); }, u"フォルダー"_s},
        {"link to a file", [&] { ASSERT_TRUE(QFile::link(target, lockPath())); }, link},
        {"link to nothing", [&] { ASSERT_TRUE(QFile::link(program.file(u"none"_s), lockPath())); },
         link},
        {"another name of a file",
         [&] {
             ASSERT_EQ(::link(QFile::encodeName(target).constData(),
                              QFile::encodeName(lockPath()).constData()),
                       0);
         },
         u"ほかの名前も持つファイル（ハードリンク）"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        presenter.reset();
        DataPath.clear();
        QElapsedTimer clock;
        clock.start();

        const int status = RunMainMenu(program.path());

        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_NE(status, 0);
        ASSERT_EQ(presenter.boxes().size(), 1);
        const MessageBox& box = presenter.last();
        EXPECT_EQ(box.title, u"エラー"_s);
        EXPECT_TRUE(box.text.startsWith(u"データフォルダーをロックできませんでした。\n\n"_s +
                                        lockPath() + u": "_s))
            << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(c.reason)) << box.text.toStdString();
        // What to do: delete that very file, then start again.
        EXPECT_TRUE(
            box.text.endsWith(u"\n\nこの「Zemko.lock」を削除してから起動し直してください。"_s))
            << box.text.toStdString();
        QFile left(target);
        ASSERT_TRUE(left.open(QIODevice::ReadOnly));
        EXPECT_EQ(left.readAll(), targetContent);
        EXPECT_EQ(QFile::permissions(target) & (QFile::ReadGroup | QFile::ReadOther),
                  QFile::Permissions());
        EXPECT_TRUE(DataPath.isEmpty()); // the start-up never ran
        EXPECT_FALSE(DataDB.isOpen());
        EXPECT_EQ(mainMenu(), nullptr);
        QDir().rmdir(lockPath());
        QFile::remove(lockPath());
    }
}

// A backup made with hard links while a copy runs (cp -al data data.bak) gives its lock file a
// second name. The file is held all the same: each start on the folder, and a start on the backup,
// says that a copy runs, and nothing says to delete it. Once that copy is killed nobody holds it:
// then the notice says to delete it, and the start after that goes ahead.
TEST_F(DataFolderLockTest, ALockFileWithASecondNameIsHeldWhileItsCopyRuns) {
    startFirstCopy();
    const QString backup = program.file(u"data.bak"_s);
    ASSERT_EQ(QProcess::execute(u"cp"_s, {u"-al"_s, dataDir, backup}), 0);
    struct stat named {};
    ASSERT_EQ(::stat(QFile::encodeName(lockPath()).constData(), &named), 0);
    ASSERT_EQ(named.st_nlink, 2u);
    // One start; a menu that comes up is closed again at once.
    bool menuShown = false;
    const auto startOnce = [&] {
        presenter.reset();
        DataPath.clear();
        menuShown = false;
        QTimer look;
        look.setSingleShot(true);
        QObject::connect(&look, &QTimer::timeout, [&] {
            QWidget* menu = mainMenu();
            menuShown = menu && menu->isVisible();
            if (auto* close = menu ? menu->findChild<QToolButton*>(u"cmd閉じる"_s) : nullptr)
                close->click();
            else
                QCoreApplication::exit(2);
        });
        look.start(0);
        return RunMainMenu(program.path());
    };
    for (int start = 0; start < 5; ++start) {
        SCOPED_TRACE(start);
        EXPECT_NE(startOnce(), 0);
        EXPECT_FALSE(menuShown);
        ASSERT_EQ(presenter.boxes().size(), 1);
        EXPECT_EQ(presenter.last().text, u"Zemkoは既に起動しています。"_s);
        EXPECT_FALSE(DataDB.isOpen());
    }
    DataFolderLock onTheBackup(backup);
    EXPECT_EQ(onTheBackup.take(), DataFolderLock::Hold::HeldByAnother);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(lockHolder(), first.processId());

    first.kill(); // the file keeps both names, and nobody holds it
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_NE(startOnce(), 0);
    EXPECT_FALSE(menuShown);
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_TRUE(presenter.last().text.contains(u"ほかの名前も持つファイル（ハードリンク）"_s))
        << presenter.last().text.toStdString();
    EXPECT_TRUE(presenter.last().text.endsWith(
        u"この「Zemko.lock」を削除してから起動し直してください。"_s));

    // As the notice says. The folder is then the program's, but its databases are the backup's
    // too: a copy started there would write them, so neither folder starts while they are shared.
    ASSERT_TRUE(QFile::remove(lockPath()));
    EXPECT_NE(startOnce(), 0);
    EXPECT_FALSE(menuShown);
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_TRUE(
        presenter.last().text.contains(u"このデータベースのファイルは、ほかの名前も持っています"_s))
        << presenter.last().text.toStdString();
    // As that notice says: no copy runs on the other names, which are removed.
    ASSERT_TRUE(QDir(backup).removeRecursively());
    EXPECT_EQ(startOnce(), 0);
    EXPECT_TRUE(menuShown);
    EXPECT_TRUE(presenter.boxes().isEmpty()) << presenter.last().text.toStdString();
}

// A data folder that cannot be written (a read-only disk or folder) is named as such, with what to
// do, not as a permission to create that is missing.
TEST_F(DataFolderLockTest, AReadOnlyDataFolderSaysSoAndWhatToDo) {
    // Root writes into a folder whatever its permissions say; a read-only mount stops it too.
    struct ReadOnlyFolder {
        QString folder;
        bool mounted = false;
        bool made = false;
        explicit ReadOnlyFolder(const QString& path) : folder(path) {
            if (::geteuid() != 0) {
                made = QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
                return;
            }
            mounted = QProcess::execute(u"mount"_s, {u"--bind"_s, folder, folder}) == 0;
            made = mounted &&
                   QProcess::execute(u"mount"_s, {u"-o"_s, u"remount,ro,bind"_s, folder}) == 0;
        }
        ~ReadOnlyFolder() {
            if (mounted)
                QProcess::execute(u"umount"_s, {folder});
            else
                QFile::setPermissions(folder,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    };
    // A lock left behind by a crash cannot be taken over in a folder that cannot be written:
    // the folder is what the user must mend, not a copy said to be running.
    QProcess gone;
    gone.start(u"true"_s, {});
    ASSERT_TRUE(gone.waitForFinished(10000));
    for (const bool staleLock : {false, true}) {
        SCOPED_TRACE(staleLock ? "a stale lock left behind" : "no lock file");
        if (staleLock) {
            QFile lock(lockPath());
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
            lock.write(QByteArray::number(gone.processId()) + "\nzemko\n" +
                       QSysInfo::machineHostName().toUtf8() + "\n");
        }
        ReadOnlyFolder readOnly(dataDir);
        if (!readOnly.made)
            GTEST_SKIP() << "this machine cannot make the data folder read-only (no bind mount)";
        ASSERT_NE(::access(QFile::encodeName(dataDir).constData(), W_OK), 0);

        presenter.reset();
        DataPath.clear();
        const int status = RunMainMenu(program.path());

        EXPECT_NE(status, 0);
        ASSERT_EQ(presenter.boxes().size(), 1);
        // A read-only disk is nothing this user can change; a folder made read-only is.
        const QString says =
            readOnly.mounted
                ? u"読み取り専用のディスクにあります）。\n\n管理者に、このディスクを書き込める"_s
                  u"ようにしてもらってから起動し直してください。または、Zemkoのフォルダーを、"_s
                  u"このユーザーが書き込める場所へコピーして、コピーしたほうを起動してください。"_s
                  u"ただし、コピーしたデータは元のデータとは別のものになり、一方で入力した内容は"_s
                  u"もう一方には入りません。"_s
                : u"読み取り専用です）。\n\nデータフォルダーの読み取り専用を解除してから起動し直"_s
                  u"してください。"_s;
        EXPECT_EQ(presenter.last().text, u"データフォルダーをロックできませんでした。\n\n"_s +
                                             QDir::toNativeSeparators(dataDir) +
                                             u": データフォルダーに書き込めません（"_s + says);
        EXPECT_FALSE(DataDB.isOpen());
    }
}

// A power cut or a disk fault can leave a lock that names no holder, an older copy under a strict
// umask one that only its user may read. Nobody holds such a file locked, so it is taken over as it
// is, and made readable by every user: the lock is the system's, not what the file says.
TEST_F(DataFolderLockTest, ALockFileThatNobodyHoldsIsTakenOverWhateverItSays) {
    const struct {
        const char* name;
        QByteArray content;
        QFile::Permissions permissions;
    } cases[] = {
        {"empty", QByteArray(), QFile::ReadOwner | QFile::WriteOwner},
        {"zeros", QByteArray(64, '\0'), QFile::ReadOwner | QFile::WriteOwner},
        {"no process id", "zemko\nkeiri-pc\n", QFile::ReadOwner | QFile::WriteOwner},
        {"this computer's ended copy", "4242\nzemko\n" + QSysInfo::machineHostName().toUtf8(),
         QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile lock(lockPath());
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
            lock.write(c.content);
        }
        ASSERT_TRUE(QFile::setPermissions(lockPath(), c.permissions));
        presenter.reset();
        DataPath.clear();
        qint64 holderWhileRunning = 0;
        QFile::Permissions whileRunning;
        QTimer look;
        look.setSingleShot(true);
        QObject::connect(&look, &QTimer::timeout, [&] {
            holderWhileRunning = lockHolder();
            whileRunning = QFile::permissions(lockPath());
            QWidget* menu = mainMenu();
            if (auto* close = menu ? menu->findChild<QToolButton*>(u"cmd閉じる"_s) : nullptr)
                close->click();
            else
                QCoreApplication::exit(2);
        });
        look.start(0);

        const int status = RunMainMenu(program.path());

        EXPECT_EQ(status, 0);
        EXPECT_TRUE(presenter.boxes().isEmpty()) << presenter.last().text.toStdString();
        EXPECT_EQ(holderWhileRunning, QCoreApplication::applicationPid());
        EXPECT_TRUE(whileRunning & QFile::ReadOther);
        EXPECT_FALSE(QFile::exists(lockPath())); // released at the end
    }
}

TEST_F(DataFolderLockTest, ALockOfThisComputerNamesNoHost) {
    DataFolderLock one(dataDir);
    ASSERT_EQ(one.take(), DataFolderLock::Hold::Taken);
    DataFolderLock two(dataDir);
    ASSERT_EQ(two.take(), DataFolderLock::Hold::HeldByAnother);
    EXPECT_TRUE(two.otherHost().isEmpty());
    EXPECT_TRUE(two.otherHostText().isEmpty());
}

// Another user starts the program on a folder where root's copy runs, or ran: a copy that runs
// is what the user hears of first, whether the user may write the folder or not, and whose copy it
// is, also where the user may not read its lock file. Wherever nobody holds the lock, the user's
// copy takes it over (whatever the lock names, and even in a sticky folder, where it holds root's
// file as it is); where the folder cannot be written that folder is named. A lock file that the
// user can neither lock nor read is never removed by the program.
TEST_F(DataFolderLockTest, AFolderInUseByAnotherUsersCopySaysItRunsAndWhose) {
    if (!zemko::test::passesPermissionBits())
        GTEST_SKIP() << "only root can run a copy as one user and start another as a second";
    if (const QString why = zemko::test::whyNoOrdinaryUserChild(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const auto writable = readable | QFile::WriteGroup | QFile::WriteOther;
    const QString lockLine = u"ロックファイル: "_s + QDir::toNativeSeparators(lockPath());
    const QString running = u"Zemkoは既に起動しています。\n\n"_s + lockLine +
                            u"\nロックしているユーザー: root\n\n"_s
                            u"そのユーザーがZemkoを終了してから起動し直してください。"_s;
    const QString otherComputer =
        u"Zemkoは既に起動しています。\n\n"_s + lockLine +
        u"\nロックしているコンピュータ: keiri-pc\nロックしているユーザー: root\n\n"_s
        u"そのコンピュータでZemkoが動いていなければ、このロックファイルを削除してから"_s
        u"起動し直してください。"_s;
    const QString user = zemko::shell::userName(zemko::test::OrdinaryUserId);
    // The folder is root's, not read-only: the notice says whose it is.
    // The folder is root's, not read-only: the notice says whose it is, and what this user can do
    // (ask its owner, or work on a copy of its own), not to move a folder this user cannot move.
    const QString rootsFolder = u"所有者 root のフォルダーで、このユーザー（"_s + user +
                                u"）には書き込む権限がありません"_s;
    const auto askOrCopy = [](const QString& after) -> QString {
        return u"このフォルダーの所有者か管理者に、このユーザーが書き込めるようにしてもらって"_s +
               after +
               u"から起動し直してください。または、Zemkoのフォルダーを、このユーザーが書き込める"_s
               u"場所へコピーして、コピーしたほうを起動してください。ただし、コピーしたデータは"_s
               u"元のデータとは別のものになり、一方で入力した内容はもう一方には入りません。"_s;
    };
    const QString notWritable = u"データフォルダーをロックできませんでした。\n\n"_s +
                                QDir::toNativeSeparators(dataDir) +
                                u": データフォルダーに書き込めません（"_s + rootsFolder +
                                u"）。\n\n"_s + askOrCopy(QString());
    // Root's copy runs on a folder this user may not write: that it runs, and that its end alone
    // does not let this user start.
    const QString runningNotWritable =
        u"Zemkoは既に起動しています。\n\n"_s + lockLine + u"\nロックしているユーザー: root"_s +
        u"\n\nまた、データフォルダー（"_s + QDir::toNativeSeparators(dataDir) +
        u"）に書き込めないため（"_s + rootsFolder +
        u"）、そのZemkoが終了しても、このユーザーでは起動できません。\n\n"_s +
        askOrCopy(u"、そのユーザーがZemkoを終了して"_s);
    const QString unreadable =
        u"データフォルダーをロックできませんでした。\n\n"_s + QDir::toNativeSeparators(lockPath()) +
        u": このロックファイルを使っているZemkoはありませんが、所有者 root のファイルで、このユーザー"_s
        u"（"_s +
        user +
        u"）には読む権限がないため、ロックできません。\n\nこのロックファイルの所有者か管理者に削除"_s
        u"してもらってから起動し直してください。"_s;
    const QString starts; // no notice: the menu comes up
    enum class Holder {
        RunningCopy,
        RunningCopyClockSetForward,
        RunningCopyStrictUmask, // started under umask 077
        OtherComputer,
        KilledCopy,
        KilledCopyStrictUmask,
        LaterProcess,
        OtherProgram,
        UncollectedCopy,
        UnreadableHeld, // root's 0600 lock file (an older copy's), held by root's process
        UnreadableFree, // the same, held by nobody
    };
    enum class Folder {
        RootsReadable, // root's, the user may only read it
        RootsWritable, // root's, every user may write it
        RootsSticky,   // root's, every user may write it, but remove only files of their own
        UsersOwn,      // the user's, with the databases in it
    };
    const struct {
        const char* name;
        Folder folder;
        Holder holder;
        QString says;
        bool lockStays = false; // where the program starts: its lock file stays after its end
    } cases[] = {
        {"a running copy, a folder the user cannot write", Folder::RootsReadable,
         Holder::RunningCopy, runningNotWritable},
        {"a running copy, a folder the user may write", Folder::RootsWritable, Holder::RunningCopy,
         running},
        {"a running copy, the user's own folder", Folder::UsersOwn, Holder::RunningCopy, running},
        // The copy seems to have started after its lock was written, but it holds the lock.
        {"a running copy, its lock dated before its start", Folder::UsersOwn,
         Holder::RunningCopyClockSetForward, running},
        {"another computer's copy, a folder the user cannot write", Folder::RootsReadable,
         Holder::OtherComputer, otherComputer},
        {"a killed copy's lock, a folder the user cannot write", Folder::RootsReadable,
         Holder::KilledCopy, notWritable},
        {"a killed copy's lock, the user's own folder", Folder::UsersOwn, Holder::KilledCopy,
         starts},
        // The user's copy holds root's file as it is: it may neither replace nor remove it.
        {"a killed copy's lock, a sticky folder", Folder::RootsSticky, Holder::KilledCopy, starts,
         true},
        {"a running copy under umask 077, a folder the user may write", Folder::RootsWritable,
         Holder::RunningCopyStrictUmask, running},
        {"a killed copy's lock made under umask 077, a folder the user may write",
         Folder::RootsWritable, Holder::KilledCopyStrictUmask, starts},
        {"a lock the user may not read, held, a folder the user may write", Folder::RootsWritable,
         Holder::UnreadableHeld, running},
        {"a lock the user may not read, held, a folder the user cannot write",
         Folder::RootsReadable, Holder::UnreadableHeld, runningNotWritable},
        {"a lock the user may not read, held by nobody, the user's own folder", Folder::UsersOwn,
         Holder::UnreadableFree, unreadable, true},
        {"a lock whose number a later process has, the user's own folder", Folder::UsersOwn,
         Holder::LaterProcess, starts},
        // The number is root's process of another program that started before the lock was
        // written (a lock copied with its folder, a service after a restart).
        {"a lock whose number another program has, the user's own folder", Folder::UsersOwn,
         Holder::OtherProgram, starts},
        // Killed, but its parent has not yet collected it: the process stays listed, ended.
        {"a killed copy not yet collected, the user's own folder", Folder::UsersOwn,
         Holder::UncollectedCopy, starts},
        {"a lock whose number a later process has, a folder the user cannot write",
         Folder::RootsReadable, Holder::LaterProcess, notWritable},
    };
    // Everything in the data folder but the lock made the user's, or root's again; with
    // `folder`, the folder too.
    const auto own = [&](uint owner, bool folder = true) {
        bool all = !folder || ::chown(QFile::encodeName(dataDir).constData(), owner, owner) == 0;
        for (const QString& name : QDir(dataDir).entryList(QDir::Files | QDir::Hidden)) {
            if (name != QString::fromUtf16(DataFolderLock::FileName))
                all = ::chown(QFile::encodeName(QDir(dataDir).filePath(name)).constData(), owner,
                              owner) == 0 &&
                      all;
        }
        return all;
    };
    ASSERT_TRUE(QFile::setPermissions(program.path(), readable));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(own(0));
        ASSERT_TRUE(QFile::setPermissions(dataDir, readable));
        // Not the holder: a process of root's that runs on, started after the lock was written.
        QProcess later;
        switch (c.holder) {
        case Holder::RunningCopy:
        case Holder::RunningCopyStrictUmask:
            startFirstCopy(c.holder == Holder::RunningCopyStrictUmask);
            break;
        case Holder::RunningCopyClockSetForward: {
            // As when the computer's clock was put right (forward) after the copy took the lock.
            startFirstCopy();
            QFile lock(lockPath());
            ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
            ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                         QFileDevice::FileModificationTime));
            break;
        }
        case Holder::OtherComputer: {
            QFile lock(lockPath());
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
            lock.write("4242\nzemko\nkeiri-pc\n");
            break;
        }
        case Holder::KilledCopy:
        case Holder::KilledCopyStrictUmask:
            startFirstCopy(c.holder == Holder::KilledCopyStrictUmask);
            first.kill(); // no shutdown: the lock file stays behind
            ASSERT_TRUE(first.waitForFinished(10000));
            break;
        case Holder::UnreadableHeld:
        case Holder::UnreadableFree: {
            QFile lock(lockPath());
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
            lock.write("4242\nzemko\n" + QSysInfo::machineHostName().toUtf8() + "\n");
            lock.close();
            ASSERT_TRUE(QFile::setPermissions(lockPath(), QFile::ReadOwner | QFile::WriteOwner));
            if (c.holder == Holder::UnreadableFree)
                break;
            // flock(1) holds it, as root, until it is ended.
            later.start(u"flock"_s, {u"--exclusive"_s, lockPath(), u"sleep"_s, u"120"_s});
            ASSERT_TRUE(later.waitForStarted(10000)) << later.errorString().toStdString();
            QElapsedTimer clock;
            clock.start();
            while (QProcess::execute(u"flock"_s, {u"--nonblock"_s, lockPath(), u"true"_s}) == 0 &&
                   clock.elapsed() < 10000)
                QThread::msleep(20);
            break;
        }
        case Holder::UncollectedCopy: {
            // The copy runs as the child of a process that never collects its children.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
            later.setProcessEnvironment(env);
            later.start(u"sh"_s, {u"-c"_s, u"\"$0\" & echo $!; exec sleep 120"_s, executable});
            ASSERT_TRUE(later.waitForReadyRead(10000)) << later.errorString().toStdString();
            const qint64 copy = later.readLine().trimmed().toLongLong();
            ASSERT_GT(copy, 0);
            QElapsedTimer clock;
            clock.start();
            while (lockHolder() != copy && clock.elapsed() < 20000)
                QThread::msleep(20);
            ASSERT_EQ(lockHolder(), copy) << "the copy never took the lock";
            ASSERT_EQ(::kill(static_cast<pid_t>(copy), SIGKILL), 0);
            const QString status = u"/proc/"_s + QString::number(copy) + u"/stat"_s;
            QByteArray seen;
            while (clock.elapsed() < 30000) {
                QFile stat(status);
                seen = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
                if (seen.mid(seen.lastIndexOf(')') + 2, 1) == "Z")
                    break;
                QThread::msleep(20);
            }
            ASSERT_EQ(seen.mid(seen.lastIndexOf(')') + 2, 1), "Z") << seen.constData();
            break;
        }
        case Holder::LaterProcess:
        case Holder::OtherProgram: {
            // As after a restart of the computer, or with a lock copied with its folder: the
            // number in the lock is now another user's process, which the user can neither
            // signal nor look into; one that started after the lock was written, or one of
            // another program that started before it.
            later.start(u"sleep"_s, {u"120"_s});
            ASSERT_TRUE(later.waitForStarted(10000)) << later.errorString().toStdString();
            if (c.holder == Holder::OtherProgram)
                QThread::msleep(50);
            QFile lock(lockPath());
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
            lock.write(QByteArray::number(later.processId()) + "\nzemko\n" +
                       QSysInfo::machineHostName().toUtf8() + "\n");
            ASSERT_TRUE(lock.flush()); // written before its time is set back
            if (c.holder == Holder::LaterProcess) {
                ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                             QFileDevice::FileModificationTime));
            }
            break;
        }
        }
        ASSERT_TRUE(QFile::exists(lockPath()));
        // Root's lock file as the program makes it under any umask: the user may read it, not
        // write it.
        if (c.holder != Holder::UnreadableHeld && c.holder != Holder::UnreadableFree) {
            struct stat made {};
            ASSERT_EQ(::stat(QFile::encodeName(lockPath()).constData(), &made), 0);
            EXPECT_EQ(made.st_mode & 0777, 0644u) << "not readable by every user";
            ASSERT_TRUE(QFile::setPermissions(lockPath(), QFile::ReadOwner | QFile::WriteOwner |
                                                              QFile::ReadGroup | QFile::ReadOther));
        }
        switch (c.folder) {
        case Folder::RootsReadable:
            break;
        case Folder::RootsWritable:
            ASSERT_TRUE(QFile::setPermissions(dataDir, writable));
            ASSERT_TRUE(own(zemko::test::OrdinaryUserId, false)); // databases the user may write
            break;
        case Folder::RootsSticky:
            ASSERT_TRUE(QFile::setPermissions(dataDir, writable));
            ASSERT_EQ(::chmod(QFile::encodeName(dataDir).constData(), S_ISVTX | 0777), 0);
            ASSERT_TRUE(own(zemko::test::OrdinaryUserId, false));
            break;
        case Folder::UsersOwn:
            ASSERT_TRUE(own(zemko::test::OrdinaryUserId));
            break;
        }
        const QByteArray before = dataSnapshot();
        const qint64 holder = lockHolder();

        const zemko::test::StartSeen seen = zemko::test::startAsOrdinaryUser(program.path());

        ASSERT_TRUE(seen.ran) << seen.output.toStdString();
        if (c.says.isEmpty()) {
            // The lock was taken over, held while the program ran, and released at its end.
            EXPECT_EQ(seen.status, 0);
            EXPECT_TRUE(seen.menuShown);
            EXPECT_TRUE(seen.boxes.isEmpty()) << seen.boxes.join(u"\n---\n"_s).toStdString();
            EXPECT_EQ(QFile::exists(lockPath()), c.lockStays);
        } else {
            EXPECT_NE(seen.status, 0);
            EXPECT_FALSE(seen.menuShown);
            ASSERT_EQ(seen.boxes.size(), 1) << seen.boxes.join(u"\n---\n"_s).toStdString();
            EXPECT_EQ(seen.boxTitles.first(), u"エラー"_s);
            EXPECT_EQ(seen.boxes.first(), c.says) << seen.boxes.first().toStdString();
            // The holder and its data are untouched.
            EXPECT_EQ(lockHolder(), holder);
            EXPECT_EQ(dataSnapshot(), before);
        }
        if (c.lockStays && !c.says.isEmpty()) {
            EXPECT_TRUE(QFile::exists(lockPath())) << "the program removed a file it cannot lock";
        }
        if (c.holder == Holder::RunningCopy || c.holder == Holder::RunningCopyClockSetForward ||
            c.holder == Holder::RunningCopyStrictUmask) {
            EXPECT_EQ(first.state(), QProcess::Running);
            first.kill();
            first.waitForFinished();
        }
        if (c.holder == Holder::LaterProcess || c.holder == Holder::OtherProgram ||
            c.holder == Holder::UnreadableHeld) {
            EXPECT_EQ(later.state(), QProcess::Running) << "the other process is left alone";
            later.kill();
            later.waitForFinished();
        }
        if (c.holder == Holder::UncollectedCopy) {
            later.kill(); // its ended child is collected by the system then
            later.waitForFinished();
        }
        QFile::remove(lockPath());
    }
}

} // namespace
