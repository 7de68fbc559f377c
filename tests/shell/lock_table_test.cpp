// The system's lock table names the holder of the data folder's lock file for the notices: by the
// device that the table lists the file under, never by an inode number alone, and in a table that
// other programs change while it is read.
#include "shell/lock_holder.h"
#include "tests/support/file_locks.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace zemko::shell;
using namespace Qt::Literals::StringLiterals;

namespace {

// What /proc/locks lists while root's copy (4242) holds a file of device fe:00, another program
// (5151) holds a file of the same inode number on device 00:2d, a process waits for a lock,
// another looks at one with a shared lock, and a process of another namespace holds one.
const QByteArray Table = "1: FLOCK  ADVISORY  WRITE 5151 00:2d:1234 0 EOF\n"
                         "1: -> FLOCK  ADVISORY  WRITE 6161 00:2d:1234 0 EOF\n"
                         "2: POSIX  ADVISORY  WRITE 7171 fe:00:1234 0 EOF\n"
                         "3: FLOCK  ADVISORY  READ 8181 fe:00:777 0 EOF\n"
                         "4: FLOCK  ADVISORY  WRITE 4242 fe:00:1234 0 EOF\n"
                         "5: FLOCK  ADVISORY  WRITE 9191 103:0a:55 0 EOF\n"
                         "6: FLOCK  ADVISORY  WRITE 0 fe:00:99 0 EOF\n";

} // namespace

TEST(LockTable, NamesTheHolderOfTheFileByItsDeviceNeverByItsInodeAlone) {
    const struct {
        const char* name;
        QList<dev_t> devices;
        ino_t inode;
        std::optional<qint64> holder;
    } cases[] = {
        {"the file of fe:00", {makedev(0xfe, 0)}, 1234, 4242},
        {"the same inode number on another device", {makedev(0, 0x2d)}, 1234, 5151},
        // tmpfs and btrfs subvolumes count their inodes afresh: nothing of another device counts.
        {"an inode number that only another device lists", {makedev(0, 0x2e)}, 1234, std::nullopt},
        // btrfs: a subvolume's device in the file's status, the whole file system's in the table.
        {"a subvolume's file, listed under its mount's device",
         {makedev(0, 0x31), makedev(0, 0x2d)},
         1234,
         5151},
        {"a shared lock, which no holder takes", {makedev(0xfe, 0)}, 777, std::nullopt},
        {"a device with a major number of three digits", {makedev(259, 10)}, 55, 9191},
        {"an inode that is not listed", {makedev(0xfe, 0)}, 12345, std::nullopt},
        // Held by a process of another namespace (a container), which the table numbers 0.
        {"a holder the table does not number", {makedev(0xfe, 0)}, 99, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(flockHolderIn(Table, {c.devices, c.inode}), c.holder);
    }
    EXPECT_EQ(flockHolderIn(QByteArray(), {{makedev(0xfe, 0)}, 1234}), std::nullopt);
}

TEST(LockTable, ReadsAMountsDeviceFromTheMountTable) {
    const QByteArray mounts =
        "22 1 0:21 / / rw,relatime shared:1 - overlay overlay rw\n"
        "61 22 0:45 /home /home rw,relatime shared:30 - btrfs /dev/vdb rw,subvol=/home\n"
        "62 22 259:3 / /data rw,relatime shared:31 - ext4 /dev/nvme0n1p3 rw\n";
    EXPECT_EQ(mountDeviceIn(mounts, 61), makedev(0, 45));
    EXPECT_EQ(mountDeviceIn(mounts, 62), makedev(259, 3));
    EXPECT_EQ(mountDeviceIn(mounts, 6), std::nullopt);
    EXPECT_EQ(mountDeviceIn("61 22 garbage / /home rw - btrfs x rw\n", 61), std::nullopt);

    // A file of this machine: its status's device, and its mount's where that differs.
    zemko::test::TempDir dir;
    const QByteArray path = QFile::encodeName(dir.file(u"file"_s));
    {
        QFile made(dir.file(u"file"_s));
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    struct stat st {};
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    const std::optional<LockTableId> id = lockTableIdOf(path);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->inode, st.st_ino);
    ASSERT_FALSE(id->devices.isEmpty());
    EXPECT_EQ(id->devices.first(), st.st_dev);
}

// The table is read a page at a time, each page as the table is then: a lock released before the
// holder's line moves that line onto a page already read. The holder is found all the same.
TEST(LockTable, FindsTheHolderWhileAnotherProgramTakesAndReleasesLocks) {
    zemko::test::TempDir dir;
    const QString held = dir.file(u"Zemko.lock"_s);
    const int fd = ::open(QFile::encodeName(held).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    // Locks of other files first, so that the holder's line stands behind them in the table.
    zemko::test::LockChurn churn(dir.path(), 150);
    ASSERT_TRUE(churn.running());
    ::usleep(50000);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const std::optional<LockTableId> id = lockTableIdOf(fd);
    ASSERT_TRUE(id);
    int missed = 0;
    constexpr int Looks = 2000;
    for (int look = 0; look < Looks; ++look) {
        const std::optional<LockHolder> holder = flockHolderOf(*id);
        if (!holder || holder->pid != ::getpid())
            ++missed;
    }
    ::close(fd);
    EXPECT_EQ(missed, 0) << "of " << Looks << " looks";
}

// Two tmpfs mounts count their inodes each from the start: a lock on one's file says nothing of
// the other's file of the same number.
TEST(LockTable, ALockOfTheSameInodeNumberOnAnotherMountIsNoHolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can mount the two file systems";
    zemko::test::TempDir dir;
    const QString one = dir.file(u"one"_s);
    const QString two = dir.file(u"two"_s);
    ASSERT_TRUE(QDir().mkdir(one));
    ASSERT_TRUE(QDir().mkdir(two));
    const auto mount = [](const QString& at) {
        return QProcess::execute(u"mount"_s,
                                 {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=1m"_s, u"tmpfs"_s, at}) == 0;
    };
    if (!mount(one))
        GTEST_SKIP() << "this machine lets no test mount a tmpfs (mount -t tmpfs fails)";
    if (!mount(two)) {
        QProcess::execute(u"umount"_s, {one});
        GTEST_SKIP() << "this machine lets no test mount a second tmpfs";
    }
    struct Unmount {
        QStringList at;
        ~Unmount() {
            for (const QString& folder : at)
                QProcess::execute(u"umount"_s, {folder});
        }
    } unmount{{one, two}};
    const auto make = [](const QString& path) {
        return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    };
    const int mine = make(one + u"/Zemko.lock"_s);
    const int other = make(two + u"/unrelated"_s);
    ASSERT_GE(mine, 0);
    ASSERT_GE(other, 0);
    const std::optional<LockTableId> mineId = lockTableIdOf(mine);
    const std::optional<LockTableId> otherId = lockTableIdOf(other);
    ASSERT_TRUE(mineId && otherId);
    if (mineId->inode != otherId->inode) {
        ::close(mine);
        ::close(other);
        GTEST_SKIP() << "this kernel numbers the inodes of all tmpfs mounts as one";
    }
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(flockHolderOf(*mineId), std::nullopt);
    EXPECT_EQ(flockHolderOf(*otherId).value_or(LockHolder{}).pid, ::getpid());
    ::close(mine);
    ::close(other);
}
