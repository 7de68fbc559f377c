/*
 * Drives the product and supplier lookup dialogs end to end against freshly made databases. Each
 * test sets up a lookup class and registers a callback with test::whenShown that acts on the
 * dialog once it is shown. It then calls show or FormShow and checks the fields the class hands
 * back. The fixture seeds two products and two suppliers and clears both module states. It routes
 * message boxes to a scripted presenter, so a test can assert exactly which notices were raised.
 * Other tests cover databases that cannot be opened, paste limits on search boxes, cut-off
 * notices, hiragana readings and column widths.
 */
#include "lookups/siiresaki/cls_siiresaki_qeb.h"
#include "lookups/siiresaki/frm_siiresaki_qeb.h"
#include "lookups/siiresaki/siiresaki_module.h"
#include "lookups/syohin/cls_syohin_qeb.h"
#include "lookups/syohin/frm_syohin_qeb.h"
#include "lookups/syohin/product_search.h"
#include "lookups/syohin/syohin_module.h"
#include "platform/ui/grid/array_grid.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/number_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "tests/lookups/dialog_driver.h"
#include "tests/support/delivered_databases.h"
#include "tests/support/shared_data.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zemko;
using namespace zemko::lookups;
using namespace Qt::Literals::StringLiterals;

namespace {

class Dialogs : public ::testing::Test {
protected:
    // Every test gets its own databases in its own temporary directory, so the rows inserted here
    // and by any test never reach another test.
    void SetUp() override {
        paths = test::makeDatabases(dir);
        db::Database db = db::Database::open(paths.data);
        db.insertRow(u"商品マスタ"_s, {{u"品名"_s, u"缶"_s},
                                       {u"単位"_s, u"個"_s},
                                       {u"単価"_s, Currency::fromUnits(1205000)},
                                       {u"非課税"_s, true},
                                       {u"ふりがな"_s, u"かん"_s},
                                       {u"商品区分"_s, u"容器"_s}});
        // This second product sets only name and reading, so its other fields keep the table's
        // defaults.
        db.insertRow(u"商品マスタ"_s, {{u"品名"_s, u"紐"_s}, {u"ふりがな"_s, u"ひも"_s}});
        // Code 02 of 商品区分 gets the short name 容器, the same text stored as the first product's
        // 商品区分.
        db.execute(
            u"UPDATE コードマスタ SET sname = '容器' WHERE kcode = '商品区分' AND code = '02'"_s);
        db.insertRow(u"仕入先マスタ"_s, {{u"仕入先名"_s, u"赤坂商店"_s},
                                         {u"仕入先情報"_s, u"東京都港区"_s},
                                         {u"ふりがな"_s, u"あかさか"_s}});
        db.insertRow(u"仕入先マスタ"_s,
                     {{u"仕入先名"_s, u"カネダ工業"_s}, {u"ふりがな"_s, u"カネダ"_s}});
        // Both module states are cleared, so no connection or earlier choice held in them carries
        // over from another test.
        syohinModule() = {};
        siiresakiModule() = {};
    }

    test::TempDir dir;
    test::DatabasePaths paths;
    ui::ScriptedPresenter presenter;
    // Declared after presenter, so it is built after it and destroyed before it. Message boxes go
    // to presenter for the whole test.
    ui::ScopedPresenter scoped{presenter};
};

} // namespace

// The codes filter "x" opens the dialog with the blank row alone. か lists one product, and F5
// lists both. F10 on row 1 then chooses 缶, and every field is checked against what SetUp stored.
TEST_F(Dialogs, ProductLookupListsTicksAndChooses) {
    ClsSyohinQeb cls;
    cls.setPcFrmStyle(0);
    cls.setPc小数モード(true);
    cls.setPcDataFileName(paths.data);
    cls.setPcCodes(u"x"_s);
    double openMs = 0;
    QElapsedTimer timer;
    timer.start();
    test::whenShown(u"FrmSyohinQeb"_s, [&](QWidget* w) {
        // The time is measured from just before show until the callback runs. It is only printed,
        // never asserted.
        openMs = double(timer.nsecsElapsed()) / 1e6;
        auto* d = static_cast<FrmSyohinQeb*>(w);
        EXPECT_EQ(d->TDBGrid->rowCount(), 1);
        EXPECT_TRUE(d->num商品数->value().isNothing());
        EXPECT_EQ(d->cmb品種->count(), 1);
        EXPECT_TRUE(d->cmb品種->currentText().isEmpty());
        EXPECT_EQ(d->TDBGrid->columns()[3].pattern, u"standard"_s);
        d->cmd50[5]->click(); // か
        EXPECT_EQ(d->TDBGrid->rowCount(), 2);
        EXPECT_EQ(d->num商品数->value().toInt(), 1);
        // Ticking does not change what is chosen.
        d->rowAction();
        EXPECT_EQ(d->TDBGrid->value(0, 0), Value(true));
        d->rowAction();
        EXPECT_EQ(d->TDBGrid->value(0, 0), Value(false));
        // The blank row after the last product shows no tick boxes and takes no tick.
        auto* view = d->TDBGrid->findChild<QAbstractItemView*>();
        ASSERT_NE(view, nullptr);
        for (const ProductColumn c : {ProductColumn::チェック, ProductColumn::非課税}) {
            EXPECT_TRUE(view->model()->index(0, int(c)).data(Qt::CheckStateRole).isValid());
            EXPECT_FALSE(view->model()->index(1, int(c)).data(Qt::CheckStateRole).isValid());
        }
        // On the blank row, rowAction leaves the tick value Nothing rather than true.
        d->TDBGrid->setCurrentRow(1);
        d->rowAction();
        EXPECT_TRUE(d->TDBGrid->value(1, 0).isNothing());
        d->TDBGrid->setCurrentRow(0);
        QTest::keyClick(d->cmb品種, Qt::Key_F5);
        // Two products plus the blank row make 3 rows, while the count box shows 2.
        EXPECT_EQ(d->TDBGrid->rowCount(), 3);
        EXPECT_EQ(d->num商品数->value().toInt(), 2);
        // By name: 紐 before 缶.
        EXPECT_EQ(d->TDBGrid->text(1, 1), u"缶"_s);
        d->TDBGrid->setCurrentRow(1);
        QTest::keyClick(d->TDBGrid, Qt::Key_F10);
    });
    // show returns only after the callback has closed the dialog with F10.
    ASSERT_TRUE(cls.show().ok());
    std::printf("[time] product dialog shown after %.1f ms\n", openMs);
    // The "x" set above reads back as an empty string value after the lookup.
    EXPECT_EQ(cls.pcCodes(), Value(QString()));
    (void)cls.Ret品名();
    EXPECT_EQ(cls.pc品名(), Value(u"缶"_s));
    EXPECT_EQ(cls.pc単位(), Value(u"個"_s));
    // 1205000 units is the price inserted in SetUp, handed back unchanged.
    EXPECT_EQ(cls.pc単価(), Currency::fromUnits(1205000));
    EXPECT_TRUE(cls.pc非課税());
    EXPECT_EQ(cls.pc商品区分(), Value(u"容器"_s));
    EXPECT_EQ(cls.pcふりがな(), Value(u"かん"_s));
    EXPECT_FALSE(syohinModule().ProductDB.isOpen()) << "closed with the dialog";

    // The blank row, closing and Esc give no product, also after this choice.
    const std::function<void(FrmSyohinQeb*)> endings[] = {
        [](FrmSyohinQeb* d) { d->cmd選択->click(); },
        [](FrmSyohinQeb* d) { d->cmd閉じる->click(); },
        [](FrmSyohinQeb* d) { QTest::keyClick(d->cmb品種, Qt::Key_Escape); },
    };
    // Each ending runs on a fresh ClsSyohinQeb, after the choice above has already been made once.
    for (const auto& end : endings) {
        ClsSyohinQeb again;
        again.setPcDataFileName(paths.data);
        test::whenShown(u"FrmSyohinQeb"_s, [&](QWidget* w) { end(static_cast<FrmSyohinQeb*>(w)); });
        ASSERT_TRUE(again.show().ok());
        (void)again.Ret品名();
        EXPECT_TRUE(again.pc品名().isEmpty());
        EXPECT_EQ(again.pc単価(), Currency());
    }
    // None of the runs in this test raised a message box.
    EXPECT_TRUE(presenter.boxes().isEmpty());
}

TEST_F(Dialogs, ProductLookupWithoutADatabaseShowsNoDialog) {
    ClsSyohinQeb cls;
    cls.setPcDataFileName(dir.file(u"missing.db"_s));
    EXPECT_FALSE(cls.show().ok());
    // A failed show must not leave an empty database file behind at the missing path.
    EXPECT_FALSE(QFileInfo::exists(dir.file(u"missing.db"_s)));
    (void)cls.Ret品名();
    EXPECT_TRUE(cls.pc品名().isEmpty());
}

// The address fragment 港区 lists both suppliers, because 東京都港区 is stored for only one of them and
// the 2 rows are that supplier plus the blank row. After クリア, か brings カネダ工業 to row 0, and
// selectAction chooses it.
TEST_F(Dialogs, SupplierLookupSearchesAndChooses) {
    ClsSiiresakiQeb cls;
    cls.setPcDataFile(paths.data);
    test::whenShown(u"FrmSiiresakiQeb"_s, [](QWidget* w) {
        auto* d = static_cast<FrmSiiresakiQeb*>(w);
        EXPECT_EQ(d->Grid参照->rowCount(), 0);
        d->txt住所1->setText(u"港区"_s);
        d->cmd検索->click();
        EXPECT_EQ(d->Grid参照->rowCount(), 2);
        d->cmdクリア->click();
        EXPECT_TRUE(d->txt住所1->text().isEmpty());
        EXPECT_EQ(d->Grid参照->rowCount(), 2) << "クリア keeps the list";
        d->cmd50[5]->click(); // か
        EXPECT_EQ(d->Grid参照->text(0, 0), u"カネダ工業"_s);
        d->Grid参照->setCurrentRow(0);
        d->selectAction();
    });
    ASSERT_TRUE(cls.FormShow().ok());
    (void)cls.SetRetVal();
    EXPECT_EQ(cls.pc仕入先名(), Value(u"カネダ工業"_s));
    // Choosing closes the module's connection together with the dialog.
    EXPECT_FALSE(siiresakiModule().MainDB.isOpen());

    ClsSiiresakiQeb closed;
    closed.setPcDataFile(paths.data);
    test::whenShown(u"FrmSiiresakiQeb"_s, [](QWidget* w) {
        // Esc in the reading box closes the dialog. SetRetVal then gives an empty name.
        QTest::keyClick(w->findChild<QWidget*>(u"txtかな"_s), Qt::Key_Escape);
    });
    ASSERT_TRUE(closed.FormShow().ok());
    (void)closed.SetRetVal();
    EXPECT_TRUE(closed.pc仕入先名().toString().isEmpty());

    ClsSiiresakiQeb failing;
    failing.setPcDataFile(dir.file(u"nothing.db"_s));
    // A path with no database fails FormShow without raising a box; reporting the failure is left
    // to the caller.
    EXPECT_FALSE(failing.FormShow().ok());
    EXPECT_TRUE(presenter.boxes().isEmpty());
}

// The name, reading and phone boxes take no more than their fields, so that the longest paste
// still searches: 60,000 "%" would otherwise make a pattern the database refuses.
TEST_F(Dialogs, SupplierSearchBoxesTakeNoMoreThanTheirFields) {
    ClsSiiresakiQeb cls;
    cls.setPcDataFile(paths.data);
    test::whenShown(u"FrmSiiresakiQeb"_s, [this](QWidget* w) {
        auto* d = static_cast<FrmSiiresakiQeb*>(w);
        // クリア runs first on each pass, so only one box holds the pasted text during its search. A
        // 60,000-character paste is cut to 255, and no supplier matches, so only the blank row
        // remains.
        for (ui::TextBox* box : {d->txt電話番号, d->txtかな, d->txt仕入先名}) {
            SCOPED_TRACE(box->objectName().toStdString());
            d->cmdクリア->click();
            box->lineEdit()->setFocus();
            QApplication::clipboard()->setText(QString(60000, u'%'));
            QTest::keyClick(box->lineEdit(), Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(box->text(), QString(255, u'%'));
            d->cmd検索->click();
            EXPECT_TRUE(presenter.boxes().isEmpty());
            EXPECT_EQ(d->Grid参照->rowCount(), 1) << "the blank row alone";
        }
        // Closing the dialog is what lets FormShow return.
        d->reject();
    });
    ASSERT_TRUE(cls.FormShow().ok());
}

// A database that cannot be opened stops the show before any dialog, with the reader's or the
// database's reason naming the file; nothing waits on a pipe.
TEST_F(Dialogs, ShowsThatCannotOpenTheirDatabaseFailWithTheReason) {
    // Four paths end in .mdb but hold no database: a zero-byte file, 4096 bytes of 'x', a
    // directory and a FIFO.
    QFile empty(dir.file(u"empty.mdb"_s));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile text(dir.file(u"notes.mdb"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(4096, 'x'));
    text.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.mdb"_s));
    const QString fifo = dir.file(u"pipe.mdb"_s);
    // Opening a FIFO for reading blocks until a writer appears, so a show that tried to read it
    // would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QStringList files = {empty.fileName(), text.fileName(), dir.file(u"folder.mdb"_s), fifo};
    const QString damaged = test::sharedDataPath(u"jet/damaged/truncated-4096.mdb"_s);
    // The truncated sample is added only when the shared test data is present.
    if (QFileInfo::exists(damaged))
        files << damaged;
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        ClsSyohinQeb product;
        product.setPcDataFileName(path);
        const CallResult p = product.show();
        ASSERT_FALSE(p.ok());
        // The failure detail must begin with the offending path, for both lookups.
        EXPECT_TRUE(p.failure()->detail.startsWith(path)) << p.failure()->detail.toStdString();
        ClsSiiresakiQeb supplier;
        supplier.setPcDataFile(path);
        const CallResult s = supplier.FormShow();
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.failure()->detail.startsWith(path)) << s.failure()->detail.toStdString();
    }
    EXPECT_TRUE(presenter.boxes().isEmpty()) << "the caller shows the failure";
}

// A list cut at its limit says so; a shorter one says nothing.
TEST_F(Dialogs, ListsCutAtTheirLimitSaySo) {
    {
        // One transaction holds all the inserts and commits once. 2001 products read ぴ. The 1001
        // new suppliers read ん, which with the two from SetUp makes 1003.
        db::Database db = db::Database::open(paths.data);
        db::Transaction tx(db);
        for (int i = 0; i < 2001; ++i)
            db.insertRow(u"商品マスタ"_s,
                         {{u"品名"_s, QString::asprintf("P%04d", i)}, {u"ふりがな"_s, u"ぴ"_s}});
        for (int i = 0; i < 1001; ++i)
            db.insertRow(u"仕入先マスタ"_s, {{u"仕入先名"_s, QString::asprintf("S%04d", i)},
                                             {u"ふりがな"_s, u"ん"_s}});
        tx.commit();
    }
    const ui::MessageBox tooMany{u"注意"_s, u"該当するデータが多すぎます。条件を絞ってください。"_s,
                                 ui::MessageIcon::Exclamation, ui::MessageButtons::Ok,
                                 ui::MessageAnswer::Ok};
    ClsSyohinQeb product;
    product.setPcDataFileName(paths.data);
    test::whenShown(u"FrmSyohinQeb"_s, [&](QWidget* w) {
        auto* d = static_cast<FrmSyohinQeb*>(w);
        d->cmd商品検索->click();
        // 2001 products are cut to 2000, and the blank row makes 2001 rows.
        EXPECT_EQ(d->TDBGrid->rowCount(), 2001) << "the first 2000 and the blank row";
        EXPECT_EQ(d->num商品数->value().toInt(), 2000);
        ASSERT_EQ(presenter.boxes().size(), 1);
        // Exactly one notice is raised, and it matches tooMany in every field.
        EXPECT_EQ(presenter.last(), tooMany);
        // Relisting below the limit adds no second notice.
        d->cmd50[5]->click(); // か: one product
        EXPECT_EQ(d->TDBGrid->rowCount(), 2);
        EXPECT_EQ(presenter.boxes().size(), 1);
        d->reject();
    });
    ASSERT_TRUE(product.show().ok());

    // Clears the recorded boxes, so the supplier counts below start from zero.
    presenter.reset();
    ClsSiiresakiQeb supplier;
    supplier.setPcDataFile(paths.data);
    test::whenShown(u"FrmSiiresakiQeb"_s, [&](QWidget* w) {
        auto* d = static_cast<FrmSiiresakiQeb*>(w);
        d->cmd検索->click();
        // 1003 suppliers are cut to 1000, and the blank row makes 1001 rows.
        EXPECT_EQ(d->Grid参照->rowCount(), 1001);
        ASSERT_EQ(presenter.boxes().size(), 1);
        EXPECT_EQ(presenter.last(), tooMany);
        // あ lists only 赤坂商店: one supplier plus the blank row.
        d->cmd50[0]->click(); // あ: one supplier
        EXPECT_EQ(d->Grid参照->rowCount(), 2);
        EXPECT_EQ(presenter.boxes().size(), 1);
        d->reject();
    });
    ASSERT_TRUE(supplier.FormShow().ok());
}

TEST_F(Dialogs, SupplierReadingTypedAsHiraganaFindsEveryForm) {
    ClsSiiresakiQeb cls;
    cls.setPcDataFile(paths.data);
    test::whenShown(u"FrmSiiresakiQeb"_s, [](QWidget* w) {
        auto* d = static_cast<FrmSiiresakiQeb*>(w);
        // カネダ is stored in katakana, yet the hiragana かね finds it. The 2 rows are that supplier
        // plus the blank row.
        d->txtかな->setText(u"かね"_s);
        d->cmd検索->click();
        ASSERT_EQ(d->Grid参照->rowCount(), 2);
        EXPECT_EQ(d->Grid参照->text(0, 0), u"カネダ工業"_s);
        d->reject();
    });
    ASSERT_TRUE(cls.FormShow().ok());
}

// Built without a lookup class or database. The button widths are converted from twips, and the 単位
// column must be more than 12 pixels wider than either unit text.
TEST_F(Dialogs, ProductLookupShowsUnitsWholeAndItsCloseButtonAtFullWidth) {
    FrmSyohinQeb dialog;
    EXPECT_EQ(dialog.cmd閉じる->width(), ui::twipsToPixels(840));
    EXPECT_EQ(dialog.cmd選択->width(), ui::twipsToPixels(795));
    const QFontMetrics metrics(dialog.TDBGrid->font());
    const int unit = dialog.TDBGrid->columns()[int(ProductColumn::単位)].width;
    for (const QString& text : {u"ダース"_s, u"セット"_s})
        EXPECT_GT(unit, metrics.horizontalAdvance(text) + 12) << text.toStdString();
}
