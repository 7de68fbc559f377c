// The three components as the program uses them: libraries beside the executable, created by
// their class ids through the component loader and called through their interfaces.
#include "lookups/interfaces/cls_siiresaki_qeb.h"
#include "lookups/interfaces/cls_syohin_qeb.h"
#include "lookups/interfaces/cls_yubin_qeb.h"
#include "platform/db/database.h"
#include "tests/lookups/dialog_driver.h"
#include "tests/support/component_creation.h"
#include "tests/support/delivered_databases.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QtTest/QTest>
#include <cstdio>
#include <gtest/gtest.h>

using namespace zemko;
using namespace zemko::lookups;
using namespace Qt::Literals::StringLiterals;

namespace {

// The folder the component libraries are loaded from, fixed at build time by ZEMKO_BIN_DIR; every
// creation below except the one given an empty folder looks there.
const QString binDir = QString::fromUtf8(ZEMKO_BIN_DIR);

// Finds the button by object name among all of the dialog's descendants; when none is found the
// failure is recorded and only this helper returns, so the caller goes on with the dialog still
// open.
void click(QWidget* dialog, const QString& button) {
    auto* b = dialog->findChild<QAbstractButton*>(button);
    ASSERT_NE(b, nullptr) << button.toStdString();
    b->click();
}

// Gives the first QLineEdit inside the named box, or nullptr when the box or its editor is
// missing, so callers check the result before typing.
QLineEdit* lineEditOf(QWidget* dialog, const QString& box) {
    QWidget* w = dialog->findChild<QWidget*>(box);
    return w ? w->findChild<QLineEdit*>() : nullptr;
}

// Each test gets its own databases in a temporary folder, with one product, one supplier and one
// postal row that the dialogs below are driven to pick.
class Components : public ::testing::Test {
protected:
    void SetUp() override {
        paths = test::makeDatabases(dir);
        db::Database db = db::Database::open(paths.data);
        // The product the product lookup is expected to return at the end of its test: name 缶 and
        // unit price 120.
        db.insertRow(u"商品マスタ"_s, {{u"品名"_s, u"缶"_s},
                                       {u"単位"_s, u"個"_s},
                                       {u"単価"_s, Currency::fromInteger(120)},
                                       {u"ふりがな"_s, u"かん"_s}});
        db.insertRow(u"仕入先マスタ"_s,
                     {{u"仕入先名"_s, u"赤坂商店"_s}, {u"ふりがな"_s, u"あかさか"_s}});
        db::Database y = db::Database::open(paths.yubin);
        // Columns are filled by position: the code 1000001 that the postal dialog is given, then
        // readings, then the prefecture, city and town texts its address is built from.
        y.execute(u"INSERT INTO 郵便番号 VALUES ('1000001', 'ﾄｳｷｮｳﾄ', 'ﾁﾖﾀﾞｸ', 'ﾁﾖﾀﾞ', '東京都', "
                  u"'千代田区', '千代田')"_s);
    }
    test::TempDir dir;
    test::DatabasePaths paths;
};

} // namespace

TEST_F(Components, PostalLookupThroughItsInterface) {
    auto lookup = test::made(component::createIn<IClsYubinQeb>(
        binDir, QString::fromUtf16(PrjYubinQeb), ClsYubinQebClassId));
    ASSERT_TRUE(lookup);
    // A new instance answers with empty code, address and data path before anything is set or
    // shown.
    EXPECT_EQ(lookup->pc郵便番号(), QString());
    EXPECT_EQ(lookup->pc住所(), QString());
    EXPECT_TRUE(lookup->pcData().isEmpty());
    // SetRetVal before any show gives empty texts.
    EXPECT_TRUE(lookup->SetRetVal().isEmpty());
    EXPECT_EQ(lookup->pc郵便番号(), QString());

    // The paths are set before FormShow; with a dictionary that cannot be found it shows no dialog
    // and fails, as the end of this test shows.
    lookup->setPcData(paths.data);
    lookup->setPcYubin(paths.yubin);
    lookup->setPcColorSet(1);
    lookup->setPcDtDir(u"ignored"_s);
    // shownMs is taken in the first whenShown tick that sees the dialog, and ticks come every 10
    // ms, so the printed time can run up to that much past the moment the dialog appeared.
    QElapsedTimer timer;
    timer.start();
    double shownMs = 0;
    // Registered before FormShow, which returns only once the dialog is closed: the timer's ticks
    // run inside the dialog's modal loop, and the action ends that loop by clicking select.
    test::whenShown(u"FmYubinQeb"_s, [&](QWidget* d) {
        shownMs = double(timer.nsecsElapsed()) / 1e6;
        EXPECT_EQ(d->windowTitle(), u"郵便番号検索"_s);
        // The library's own widget classes are private to it: reach the boxes' Qt editors.
        QLineEdit* code = lineEditOf(d, u"TXT郵便番号"_s);
        ASSERT_NE(code, nullptr);
        QTest::keyClicks(code, u"1000001"_s);
        QTest::keyClick(code, Qt::Key_Return);
        QLineEdit* street = lineEditOf(d, u"TXT番地"_s);
        ASSERT_NE(street, nullptr);
        street->setText(u"1-1"_s);
        click(d, u"cmd選択"_s);
    });
    ASSERT_TRUE(lookup->FormShow().ok());
    std::printf("[time] postal dialog shown through the loader after %.1f ms\n", shownMs);
    (void)lookup->SetRetVal();
    EXPECT_EQ(lookup->pc郵便番号(), u"1000001"_s);
    // The address joins the row's prefecture, city and town with the typed street: 東京都 + 千代田区 +
    // 千代田 + 1-1.
    EXPECT_EQ(lookup->pc住所(), u"東京都千代田区千代田1-1"_s);
    EXPECT_EQ(lookup->pcColorSet(), Value(1));

    // A second instance of the same process: closing gives nothing.
    auto second = test::made(component::createIn<IClsYubinQeb>(
        binDir, QString::fromUtf16(PrjYubinQeb), ClsYubinQebClassId));
    ASSERT_TRUE(second);
    second->setPcData(paths.data);
    second->setPcYubin(paths.yubin);
    test::whenShown(u"FmYubinQeb"_s, [](QWidget* d) { click(d, u"cmd閉じる"_s); });
    ASSERT_TRUE(second->FormShow().ok());
    (void)second->SetRetVal();
    EXPECT_EQ(second->pc郵便番号(), QString());
    EXPECT_EQ(second->pc住所(), QString());

    // A dictionary that is missing: no dialog, a failure the caller can see.
    second->setPcYubin(dir.file(u"missing.db"_s));
    // No whenShown is waiting here, so a dialog shown now would hold the test in its modal loop;
    // the call instead returns a failure with a detail text.
    const CallResult failed = second->FormShow();
    ASSERT_FALSE(failed.ok());
    EXPECT_FALSE(failed.failure()->detail.isEmpty());
}

TEST_F(Components, ProductAndSupplierLookupsThroughTheirInterfaces) {
    auto product = test::made(component::createIn<IClsSyohinQeb>(
        binDir, QString::fromUtf16(PrjSyohinQeb), ClsSyohinQebClassId));
    ASSERT_TRUE(product);
    EXPECT_EQ(product->pc単価(), Currency());
    EXPECT_FALSE(product->pc非課税());
    product->setPcFrmStyle(0);
    product->setPc小数モード(false);
    product->setPcDataFileName(paths.data);
    QElapsedTimer timer;
    double shownMs = 0;
    timer.start();
    test::whenShown(u"FrmSyohinQeb"_s, [&](QWidget* d) {
        shownMs = double(timer.nsecsElapsed()) / 1e6;
        EXPECT_EQ(d->windowTitle(), u"商品検索"_s);
        // Search is clicked with nothing typed, then select; the row expected back is the product
        // SetUp inserted.
        click(d, u"cmd商品検索"_s);
        click(d, u"cmd選択"_s);
    });
    ASSERT_TRUE(product->show().ok());
    std::printf("[time] product dialog shown through the loader after %.1f ms\n", shownMs);
    (void)product->Ret品名();
    EXPECT_EQ(product->pc品名(), Value(u"缶"_s));
    EXPECT_EQ(product->pc単価(), Currency::fromInteger(120));
    EXPECT_EQ(product->pcCodes(), Value(QString()));

    auto supplier = test::made(component::createIn<IClsSiiresakiQeb>(
        binDir, QString::fromUtf16(PrjSiiresakiQeb), ClsSiiresakiQebClassId));
    ASSERT_TRUE(supplier);
    supplier->setPcDataFile(paths.data);
    // Restarted so the supplier dialog's time is measured from here, not from the product dialog's
    // start.
    timer.restart();
    test::whenShown(u"FrmSiiresakiQeb"_s, [&](QWidget* d) {
        shownMs = double(timer.nsecsElapsed()) / 1e6;
        EXPECT_EQ(d->windowTitle(), u"仕入先参照"_s);
        click(d, u"cmd検索"_s);
        click(d, u"cmd選択"_s);
    });
    ASSERT_TRUE(supplier->FormShow().ok());
    std::printf("[time] supplier dialog shown through the loader after %.1f ms\n", shownMs);
    (void)supplier->SetRetVal();
    EXPECT_EQ(supplier->pc仕入先名(), Value(u"赤坂商店"_s));
}

TEST(ComponentCreation, MissingLibraryAndUnknownClassGiveNoInstance) {
    test::TempDir empty;
    // An empty folder holds no library, and the loader's reason names that it is not found.
    QString error = test::whyNot(component::createIn<IClsYubinQeb>(
        empty.path(), QString::fromUtf16(PrjYubinQeb), ClsYubinQebClassId));
    EXPECT_TRUE(error.contains(u"見つかりません"_s)) << error.toStdString();

    struct Case {
        const char16_t* library;
        const char* classId;
    };
    // Class ids each library does not offer; every request goes through IClsYubinQeb, and each
    // reason must contain ありません.
    const Case unknown[] = {
        {PrjYubinQeb, "{00000000-0000-0000-0000-000000000000}"},
        // Each library offers only its own class.
        {PrjYubinQeb, ClsSyohinQebClassId},
        {PrjSyohinQeb, ClsSiiresakiQebClassId},
        {PrjSiiresakiQeb, ClsYubinQebClassId},
    };
    for (const Case& c : unknown) {
        error = test::whyNot(
            component::createIn<IClsYubinQeb>(binDir, QString::fromUtf16(c.library), c.classId));
        EXPECT_TRUE(error.contains(u"ありません"_s)) << error.toStdString();
    }
    // The class id of one interface asked for as another is refused too.
    error = test::whyNot(component::createIn<IClsSyohinQeb>(binDir, QString::fromUtf16(PrjYubinQeb),
                                                            ClsYubinQebClassId));
    EXPECT_FALSE(error.isEmpty());
}
