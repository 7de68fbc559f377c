/*
 * Exercises the component loader against the test libraries beside the test executable: creating
 * classes by class id through an interface, keeping each instance's state apart, keeping a loaded
 * library for the life of the process, and refusing bad names, folders, class ids, libraries and
 * ABI versions with a reason. Unreleased instances are counted by calling an exported function of
 * the test library itself, so the count covers the instances the loader made.
 */
#include "platform/component/component.h"
#include "tests/platform/component/test_interfaces.h"
#include "tests/support/component_creation.h"
#include "tests/support/temp_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <gtest/gtest.h>
#include <string>

using namespace Qt::Literals::StringLiterals;

using namespace zemko;
using namespace zemko::test;
using component::create;
using component::createIn;

namespace {

// Bare library name; the file on disk is lib<name>.so, as testLibraryPath builds it, and the
// failure cases show a path or file name in its place is refused.
const QString testLibrary = u"zemko_test_component"_s;

QString testLibraryPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(u"lib" + testLibrary + u".so");
}

// Instances of the test library's classes that have not been released.
int liveObjects() {
    // Resolving the same file reaches the image the loader already has in memory, so the count
    // includes its instances; destroying this QLibrary does not unload it. The result is -1 when
    // the symbol cannot be resolved.
    QLibrary library(testLibraryPath());
    const auto count = reinterpret_cast<int (*)()>(library.resolve("zemko_test_live_objects"));
    return count ? count() : -1;
}

} // namespace

TEST(Component, CreatesClassesFromTheLibraryBesideTheExecutable) {
    auto counter = made(create<ICounter>(testLibrary, counterClassId));
    ASSERT_TRUE(counter);
    auto other = made(create<ICounter>(testLibrary, counterClassId));
    auto greeter = made(create<IGreeter>(testLibrary, greeterClassId));
    ASSERT_TRUE(other && greeter);

    // Each creation is a fresh instance with its own state.
    EXPECT_EQ(counter->add(2), 2);
    // The counter keeps a running total, 2 then 2 + 3 = 5, while other starts again from 0.
    EXPECT_EQ(counter->add(3), 5);
    EXPECT_EQ(other->add(1), 1);
    EXPECT_EQ(greeter->greet(u"山田"_s), u"こんにちは、山田"_s);
    EXPECT_EQ(liveObjects(), 3);

    counter.reset();
    other.reset();
    greeter.reset();
    EXPECT_EQ(liveObjects(), 0);
}

TEST(Component, LibraryStaysLoadedForTheLifeOfTheProcess) {
    auto first = made(create<ICounter>(testLibrary, counterClassId));
    ASSERT_TRUE(first);
    // madeSinceLoad reads the library's own static count, which earlier tests in this process may
    // already have raised, so only the difference is checked.
    const int madeBefore = first->madeSinceLoad();
    first.reset();

    // Someone else unloading the same file must not take it away from us.
    QLibrary other(testLibraryPath());
    ASSERT_TRUE(other.load());
    other.unload();

    auto second = made(create<ICounter>(testLibrary, counterClassId));
    ASSERT_TRUE(second);
    // Had the unload dropped the image, its count would restart and report 1 instead of madeBefore
    // + 1.
    EXPECT_EQ(second->madeSinceLoad(), madeBefore + 1) << "the library was loaded afresh";
}

TEST(Component, FailuresGiveNoInstanceAndSayWhy) {
    const QString here = QCoreApplication::applicationDirPath();
    struct Case {
        const char* what;
        QString folder;
        QString library;
        std::string classId;
        QString errorPart;
    };
    const Case cases[] = {
        {"missing library", here, u"zemko_no_such_component"_s, counterClassId,
         u"見つかりません"_s},
        {"unknown class id", here, testLibrary, "{00000000-0000-0000-0000-000000000000}",
         u"ありません"_s},
        {"class of another interface", here, testLibrary, greeterClassId,
         u"zemko.test.Counter/1"_s},
        {"constructor fails", here, testLibrary, brokenClassId, u"作成できません"_s},
        {"library without entry points", here, u"zemko_test_not_component"_s, counterClassId,
         u"入口"_s},
        {"library of another ABI version", here, u"zemko_test_other_abi_component"_s,
         counterClassId, u"版"_s},
        {"empty class id", here, testLibrary, "", u"クラス ID"_s},
        // The name cannot steer the search to another file or folder.
        {"relative path in name", here, u"../tests-bin/" + testLibrary, counterClassId,
         u"ライブラリ名"_s},
        {"absolute path as name", here, here + u'/' + testLibrary, counterClassId,
         u"ライブラリ名"_s},
        {"file name as name", here, u"lib" + testLibrary + u".so", counterClassId,
         u"ライブラリ名"_s},
        {"empty name", here, QString(), counterClassId, u"ライブラリ名"_s},
        {"relative folder", u"tests-bin"_s, testLibrary, counterClassId, u"フォルダー"_s},
    };
    // Twice: a library that was refused once stays refused with the same reason.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Each case must fail with a message containing its part and must also give no
            // instance on a separate call.
            const QString error = whyNot(createIn<ICounter>(c.folder, c.library, c.classId));
            EXPECT_TRUE(error.contains(c.errorPart)) << error.toStdString();
            EXPECT_FALSE(createIn<ICounter>(c.folder, c.library, c.classId));
        }
    }
    // If refusing the class of another interface left its instance alive, the count would stay
    // above zero here.
    EXPECT_EQ(liveObjects(), 0) << "an instance of the wrong interface was not released";
}

TEST(Component, FileThatIsNoLibraryIsRefused) {
    TempDir dir;
    // Named by the lib<name>.so pattern so the loader finds it in this folder and fails only at
    // loading.
    QFile fake(dir.file(u"libzemko_fake.so"_s));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a shared library");
    fake.close();

    const QString error = whyNot(createIn<ICounter>(dir.path(), u"zemko_fake"_s, counterClassId));
    EXPECT_TRUE(error.contains(u"読み込めません"_s)) << error.toStdString();
}
