#include "lookups/yubin/cls_yubin_qeb.h"
#include "lookups/yubin/fm_yubin_qeb.h"
#include "lookups/yubin/yubin_module.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/grid/array_grid.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/text_box.h"
#include "platform/ui/wait_panel.h"
#include "tests/lookups/dialog_driver.h"
#include "tests/support/delivered_databases.h"
#include "tests/support/shared_data.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

using namespace zemko;
using namespace zemko::lookups;
using namespace Qt::Literals::StringLiterals;

namespace {

template <class T> T* child(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

} // namespace

// The delivered databases with the full dictionary, made once; each test works on fresh copies.
class YubinDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        master = std::make_unique<test::TempDir>();
        masterPaths = test::makeDatabases(*master, test::Dictionary::FromKenAll);
    }
    static void TearDownTestSuite() { master.reset(); }

    void SetUp() override {
        paths.data = dir.file(u"ZemkoData2K.db"_s);
        paths.yubin = dir.file(u"yubin2000.db"_s);
        ASSERT_TRUE(QFile::copy(masterPaths.data, paths.data));
        ASSERT_TRUE(QFile::copy(masterPaths.yubin, paths.yubin));
        yubinModule() = {};
    }

    void setArea(bool on, const Value& area) {
        db::Database main = db::Database::open(paths.data);
        main.execute(u"DELETE FROM 自社情報"_s);
        main.insertRow(u"自社情報"_s, {{u"YubinLocalEriaSw"_s, on}, {u"YubinLocalEria"_s, area}});
    }

    // One lookup through the class, with `action` run on the shown dialog.
    std::pair<QString, QString> lookup(const std::function<void(FmYubinQeb*)>& action,
                                       bool* shown = nullptr) {
        ClsYubinQeb cls;
        cls.setPcData(paths.data);
        cls.setPcYubin(paths.yubin);
        cls.setPcColorSet(1);
        bool wasShown = false;
        test::whenShown(u"FmYubinQeb"_s, [&](QWidget* w) {
            wasShown = true;
            action(static_cast<FmYubinQeb*>(w));
        });
        EXPECT_TRUE(cls.FormShow().ok());
        if (shown)
            *shown = wasShown;
        (void)cls.SetRetVal();
        return {cls.pc郵便番号(), cls.pc住所()};
    }

    static inline std::unique_ptr<test::TempDir> master;
    static inline test::DatabasePaths masterPaths;
    test::TempDir dir;
    test::DatabasePaths paths;
    ui::ScriptedPresenter presenter;
    ui::ScopedPresenter scoped{presenter};
};

TEST_F(YubinDialog, OpensWithThePresetAreaListed) {
    setArea(true, u"東京都千代田区"_s);
    FmYubinQeb dialog;
    yubinModule().InData = paths.data;
    yubinModule().InYubin = paths.yubin;
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(dialog.load().ok());
    std::printf("[time] postal dialog load with preset: %.1f ms\n",
                double(timer.nsecsElapsed()) / 1e6);
    EXPECT_EQ(dialog.cmb都道府県->text(), u"東京都"_s);
    EXPECT_EQ(dialog.cmb都道府県->count(), 47);
    EXPECT_EQ(dialog.cmb市町村->text(), u"千代田区"_s);
    EXPECT_GT(dialog.cmb市町村->count(), 50) << "the cities of 東京都";
    EXPECT_GT(dialog.cmb町名->findText(u"皇居外苑"_s), -1);
    EXPECT_GT(dialog.Grid->rowCount(), 100);
    EXPECT_EQ(dialog.Grid->text(0, 5), u"千代田区"_s);
    EXPECT_EQ(dialog.TXT郵便番号->text(), dialog.Grid->text(0, 0));
    EXPECT_TRUE(dialog.Grid->text(dialog.Grid->rowCount() - 1, 0).isEmpty());
    EXPECT_TRUE(presenter.boxes().isEmpty());
    dialog.unload();
    EXPECT_FALSE(yubinModule().MainDB.isOpen());
    EXPECT_FALSE(yubinModule().YubinDB.isOpen());
}

TEST_F(YubinDialog, WithoutAPresetEverythingStartsEmpty) {
    const std::pair<bool, Value> cases[] = {
        {false, u"東京都千代田区"_s}, {true, Value::null()}, {true, u"千代田区"_s}};
    for (const auto& [on, area] : cases) {
        setArea(on, area);
        FmYubinQeb dialog;
        yubinModule().InData = paths.data;
        yubinModule().InYubin = paths.yubin;
        ASSERT_TRUE(dialog.load().ok());
        EXPECT_TRUE(dialog.cmb都道府県->text().isEmpty());
        EXPECT_TRUE(dialog.cmb市町村->text().isEmpty());
        EXPECT_EQ(dialog.Grid->rowCount(), 1) << "the blank row";
        EXPECT_TRUE(dialog.TXT郵便番号->text().isEmpty());
        db::Database y = db::Database::openReadOnly(paths.yubin);
        EXPECT_EQ(y.scalar(u"SELECT count(*) FROM 市町村名"_s).toInt(), 0);
    }
}

TEST_F(YubinDialog, CodeSearchThenSelectReturnsCodeAndAddress) {
    const auto [code, address] = lookup([](FmYubinQeb* d) {
        d->TXT郵便番号->setFocus();
        QTest::keyClicks(d->TXT郵便番号->lineEdit(), u"1000002"_s);
        QTest::keyClick(d->TXT郵便番号->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(d->Grid->rowCount(), 2);
        EXPECT_EQ(d->cmb町名->text(), u"皇居外苑"_s);
        d->TXT番地->setText(u"1-1"_s);
        QTest::keyClick(d->TXT番地->lineEdit(), Qt::Key_F10);
    });
    EXPECT_EQ(code, u"1000002"_s);
    EXPECT_EQ(address, u"東京都千代田区皇居外苑1-1"_s);

    // A town without a name gives prefecture and city only; letters never enter the code box.
    const auto [code2, address2] = lookup([](FmYubinQeb* d) {
        QTest::keyClicks(d->TXT郵便番号->lineEdit(), u"ab1000000"_s);
        QTest::keyClick(d->TXT郵便番号->lineEdit(), Qt::Key_Return);
        d->cmd選択->click();
    });
    EXPECT_EQ(code2, u"1000000"_s);
    EXPECT_EQ(address2, u"東京都千代田区"_s);

    // "大島町の次に番地がくる場合" of 西海市: the address goes on with its number after 大島町.
    const auto [code3, address3] = lookup([](FmYubinQeb* d) {
        QTest::keyClicks(d->TXT郵便番号->lineEdit(), u"8572427"_s);
        QTest::keyClick(d->TXT郵便番号->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(d->cmb町名->text(), u"大島町"_s);
        d->TXT番地->setText(u"1234"_s);
        d->cmd選択->click();
    });
    EXPECT_EQ(code3, u"8572427"_s);
    EXPECT_EQ(address3, u"長崎県西海市大島町1234"_s);
}

// A code pasted or typed as people write one is taken as its digits: with the hyphen written as
// any dash or long vowel mark, with the line break a copied cell ends with. Anything else (more
// than seven digits, letters, nothing but marks) is refused as a whole: the box keeps what it
// held, and the notice under it says what it takes.
TEST_F(YubinDialog, WrittenCodesAreTakenAsTheirDigits) {
    setArea(false, Value::null());
    FmYubinQeb dialog;
    yubinModule().InData = paths.data;
    yubinModule().InYubin = paths.yubin;
    ASSERT_TRUE(dialog.load().ok());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QLineEdit* box = dialog.TXT郵便番号->lineEdit();
    const std::pair<QString, QString> cases[] = {
        {u"100-0001"_s, u"1000001"_s},
        {u"１０００００１"_s, u"1000001"_s},
        {u"１００－０００１"_s, u"1000001"_s},
        {u"〒100-0001"_s, u"1000001"_s},
        {u" 1000001 "_s, u"1000001"_s},
        {u"〒 100　0001"_s, u"1000001"_s},
        {u"1000001\n"_s, u"1000001"_s},
        {u"1000001\r\n"_s, u"1000001"_s},
        {u"\t100-0001\t\n"_s, u"1000001"_s},
        {u"〒 100‐0001"_s, u"1000001"_s}, // U+2010
        {u"100‑0001"_s, u"1000001"_s},    // U+2011
        {u"100‒0001"_s, u"1000001"_s},    // U+2012
        {u"100–0001"_s, u"1000001"_s},    // U+2013
        {u"100—0001"_s, u"1000001"_s},    // U+2014
        {u"100―0001"_s, u"1000001"_s},    // U+2015
        {u"100−0001"_s, u"1000001"_s},    // U+2212
        {u"100ー0001"_s, u"1000001"_s},   // U+30FC
        {u"100ｰ0001"_s, u"1000001"_s},    // U+FF70
        {u"100﹣0001"_s, u"1000001"_s},   // U+FE63
        {u"100"_s, u"100"_s},
        {u"12345678"_s, u"123"_s},
        {u"100-00011"_s, u"123"_s},
        {u"100-000a"_s, u"123"_s},
        {u"ABC"_s, u"123"_s},
        {u"〒"_s, u"123"_s},
        {u"-"_s, u"123"_s},
        {u"1000001\nx"_s, u"123"_s},
        {u"100~0001"_s, u"123"_s}, // a tilde is no hyphen
    };
    auto noticeShown = [&dialog] {
        auto* notice = dialog.findChild<QLabel*>(u"InputNotice"_s);
        const bool shown = notice && notice->isVisible();
        if (notice)
            notice->hide();
        return shown;
    };
    for (const auto& [input, kept] : cases) {
        SCOPED_TRACE("pasted " + input.toStdString());
        dialog.TXT郵便番号->setText(u"123"_s);
        box->setFocus();
        box->selectAll();
        QApplication::clipboard()->setText(input);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(dialog.TXT郵便番号->text(), kept);
        EXPECT_EQ(noticeShown(), kept == u"123"_s);
    }
    // Typed key by key, marks are passed over (also one typed first) and the eighth digit and a
    // letter are refused with the notice.
    const struct {
        QString input;
        QString kept;
        bool noticed;
    } typed[] = {
        {u"〒100-0001"_s, u"1000001"_s, false},
        {u"１００－０００１"_s, u"1000001"_s, false},
        {u"100ー0001"_s, u"1000001"_s, false},
        {u"12345678"_s, u"1234567"_s, true},
        {u"1a2"_s, u"12"_s, true},
    };
    for (const auto& [input, kept, noticed] : typed) {
        SCOPED_TRACE("typed " + input.toStdString());
        dialog.TXT郵便番号->setText(QString());
        box->setFocus();
        for (const QChar c : input) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
        EXPECT_EQ(dialog.TXT郵便番号->text(), kept);
        EXPECT_EQ(noticeShown(), noticed);
    }
    // A pasted code searches as a typed one.
    dialog.TXT郵便番号->setText(QString());
    QApplication::clipboard()->setText(u"〒100-0002"_s);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(dialog.Grid->rowCount(), 2);
    EXPECT_EQ(dialog.cmb町名->text(), u"皇居外苑"_s);
}

TEST_F(YubinDialog, ClosingGivesNothingAlsoAfterAnEarlierChoice) {
    yubinModule().SelCode = u"9999999"_s;
    yubinModule().SelAddress = u"前の住所"_s;
    const std::function<void(FmYubinQeb*)> closers[] = {
        [](FmYubinQeb* d) { d->cmd閉じる->click(); },
        [](FmYubinQeb* d) { QTest::keyClick(d->TXT郵便番号->lineEdit(), Qt::Key_Escape); },
        [](FmYubinQeb* d) { d->close(); },
    };
    for (const auto& close : closers) {
        // A choice is made in the dialog first, then thrown away by closing.
        const auto [code, address] = lookup([&](FmYubinQeb* d) {
            QTest::keyClicks(d->TXT郵便番号->lineEdit(), u"1000001"_s);
            QTest::keyClick(d->TXT郵便番号->lineEdit(), Qt::Key_Return);
            close(d);
        });
        EXPECT_EQ(code, QString());
        EXPECT_EQ(address, QString());
    }
}

TEST_F(YubinDialog, FailedShowHandsBackNothingAndClosesWhatItOpened) {
    yubinModule().SelCode = u"1000001"_s;
    yubinModule().SelAddress = u"東京都千代田区千代田"_s;
    ClsYubinQeb cls;
    cls.setPcData(paths.data);
    cls.setPcYubin(dir.file(u"none.db"_s));
    const CallResult r = cls.FormShow();
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.failure()->detail.contains(u"none.db"_s));
    EXPECT_FALSE(QFileInfo::exists(dir.file(u"none.db"_s))) << "no file is created";
    (void)cls.SetRetVal();
    EXPECT_EQ(cls.pc郵便番号(), QString());
    EXPECT_EQ(cls.pc住所(), QString());
    EXPECT_FALSE(yubinModule().MainDB.isOpen()) << "the main database it had opened is closed";

    // A main database without 都道府県 fails the load as well.
    {
        db::Database main = db::Database::open(paths.data);
        main.execute(u"DROP TABLE 都道府県"_s);
    }
    ClsYubinQeb other;
    other.setPcData(paths.data);
    other.setPcYubin(paths.yubin);
    EXPECT_FALSE(other.FormShow().ok());
    EXPECT_FALSE(yubinModule().YubinDB.isOpen());
    EXPECT_TRUE(presenter.boxes().isEmpty());
}

TEST_F(YubinDialog, RefusedListingShowsTheBlankRowAndTheNotice) {
    setArea(true, u"東京都千代田区"_s);
    FmYubinQeb dialog;
    yubinModule().InData = paths.data;
    yubinModule().InYubin = paths.yubin;
    ASSERT_TRUE(dialog.load().ok());
    ASSERT_GT(dialog.Grid->rowCount(), 1);
    // The dialog only reads the dictionary; another connection changes it under the dialog.
    db::Database writer = db::Database::open(paths.yubin);
    writer.execute(u"ALTER TABLE 郵便番号 RENAME TO 郵便番号_old"_s);
    dialog.TXT郵便番号->setText(u"1000001"_s);
    dialog.Seek郵便番号();
    EXPECT_EQ(dialog.Grid->rowCount(), 1) << "never the previous list";
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().title, u"エラー"_s);
    EXPECT_TRUE(presenter.last().text.startsWith(u"検索できませんでした。\n\n"_s));
    EXPECT_FALSE(dialog.Msg検索->isVisible());

    // Too many rows: the blank row, and the notice that says so.
    writer.execute(u"ALTER TABLE 郵便番号_old RENAME TO 郵便番号"_s);
    const ui::MessageBox tooMany{u"注意"_s, u"該当するデータが多すぎます。条件を絞ってください。"_s,
                                 ui::MessageIcon::Exclamation, ui::MessageButtons::Ok,
                                 ui::MessageAnswer::Ok};
    dialog.TXT町名かな->setText(u"ｳ"_s);
    dialog.searchAction();
    EXPECT_EQ(dialog.Grid->rowCount(), 1);
    ASSERT_EQ(presenter.boxes().size(), 2);
    EXPECT_EQ(presenter.last(), tooMany);
    EXPECT_TRUE(dialog.TXT郵便番号->text().isEmpty());
    // A code that lists nothing stays in the box, to be corrected.
    dialog.TXT郵便番号->setText(u"9999999"_s);
    dialog.Seek郵便番号();
    EXPECT_EQ(dialog.Grid->rowCount(), 1);
    EXPECT_EQ(presenter.boxes().size(), 2);
    EXPECT_EQ(dialog.TXT郵便番号->text(), u"9999999"_s);
    EXPECT_FALSE(dialog.Msg検索->isVisible());
}

// The code handed back is always the code of the row whose address is handed back: the code box
// follows the grid's current row after every listing and every move.
TEST_F(YubinDialog, ChoiceTakesCodeAndAddressFromOneRow) {
    const auto seekFirst = [](FmYubinQeb* d) {
        QTest::keyClicks(d->TXT郵便番号->lineEdit(), u"1000001"_s);
        QTest::keyClick(d->TXT郵便番号->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(d->TXT郵便番号->text(), u"1000001"_s);
    };
    struct Sequence {
        const char* name;
        std::function<void(FmYubinQeb*)> steps;
        QString addressStart;
    };
    const Sequence sequences[] = {
        {"a prefecture typed after a code",
         [&](FmYubinQeb* d) {
             seekFirst(d);
             d->cmb都道府県->setFocus();
             QApplication::processEvents();
             QTest::keyClick(d->cmb都道府県, '3'); // ｱ
             EXPECT_EQ(d->cmb都道府県->text(), u"愛知県"_s);
         },
         u"愛知県"_s},
        {"a reading search after a code",
         [&](FmYubinQeb* d) {
             seekFirst(d);
             d->TXT市町村かな->setText(u"ｼﾌﾞﾔ"_s);
             QTest::keyClick(d->TXT市町村かな->lineEdit(), Qt::Key_F5);
         },
         u"東京都渋谷区"_s},
        {"a code prefix",
         [&](FmYubinQeb* d) {
             seekFirst(d);
             d->TXT郵便番号->setText(u"150"_s);
             QTest::keyClick(d->TXT郵便番号->lineEdit(), Qt::Key_Return);
         },
         u"東京都渋谷区"_s},
    };
    db::Database y = db::Database::openReadOnly(paths.yubin);
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        QString shownCode;
        const auto [code, address] = lookup([&](FmYubinQeb* d) {
            sequence.steps(d);
            EXPECT_GT(d->Grid->rowCount(), 1);
            EXPECT_EQ(d->TXT郵便番号->text(), d->Grid->text(0, 0));
            shownCode = d->TXT郵便番号->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        });
        EXPECT_EQ(code, shownCode);
        EXPECT_NE(code, u"1000001"_s);
        EXPECT_TRUE(address.startsWith(sequence.addressStart)) << address.toStdString();
        EXPECT_EQ(y.scalar(u"SELECT count(*) FROM 郵便番号 WHERE 番号 = ? AND "
                           u"県漢字 || 市町村漢字 || ifnull(町名漢字, '') = ?"_s,
                           {code, address})
                      .toInt(),
                  1)
            << code.toStdString() << " " << address.toStdString();
    }

    // A move of the current row takes its code along; the blank row empties the box.
    const auto [moved, movedAddress] = lookup([](FmYubinQeb* d) {
        QTest::keyClicks(d->TXT郵便番号->lineEdit(), u"150"_s);
        QTest::keyClick(d->TXT郵便番号->lineEdit(), Qt::Key_Return);
        EXPECT_GT(d->Grid->rowCount(), 4);
        d->Grid->setCurrentRow(3);
        EXPECT_EQ(d->TXT郵便番号->text(), d->Grid->text(3, 0));
        d->TXT番地->setText(u"1-2"_s);
        d->cmd選択->click();
    });
    EXPECT_EQ(y.scalar(u"SELECT count(*) FROM 郵便番号 WHERE 番号 = ? AND "
                       u"県漢字 || 市町村漢字 || ifnull(町名漢字, '') || '1-2' = ?"_s,
                       {moved, movedAddress})
                  .toInt(),
              1);

    // Without a listed row (after クリア, or a search that found nothing) nothing is handed back,
    // whatever the code box holds.
    const std::function<void(FmYubinQeb*)> blanks[] = {
        [&](FmYubinQeb* d) {
            seekFirst(d);
            QTest::keyClick(d->TXT郵便番号->lineEdit(), Qt::Key_F9);
            d->TXT郵便番号->setText(u"1000001"_s);
        },
        [&](FmYubinQeb* d) {
            seekFirst(d);
            d->TXT町名かな->setText(u"ﾝﾝﾝﾝ"_s);
            d->searchAction();
            EXPECT_EQ(d->Grid->rowCount(), 1);
            EXPECT_TRUE(d->TXT郵便番号->text().isEmpty());
            d->TXT郵便番号->setText(u"1000001"_s);
        },
        [&](FmYubinQeb* d) {
            seekFirst(d);
            d->Grid->setCurrentRow(d->Grid->rowCount() - 1); // the blank row
            EXPECT_TRUE(d->TXT郵便番号->text().isEmpty());
        },
    };
    for (const auto& blank : blanks) {
        const auto [code, address] = lookup([&](FmYubinQeb* d) {
            blank(d);
            d->TXT番地->setText(u"1-1"_s);
            d->selectAction();
        });
        EXPECT_EQ(code, QString());
        EXPECT_EQ(address, QString());
    }
}

// Readings with voiced marks or small kana are reached by the keys of the kana keyboard, and a
// reading typed with the input method on is searched as the dictionary writes it.
TEST_F(YubinDialog, EveryReadingCanBeReachedByTyping) {
    FmYubinQeb dialog;
    yubinModule().InData = paths.data;
    yubinModule().InYubin = paths.yubin;
    ASSERT_TRUE(dialog.load().ok());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.cmb都道府県->setFocus();
    QApplication::processEvents();
    QTest::keyClick(dialog.cmb都道府県, 'g'); // ｷ
    EXPECT_EQ(dialog.cmb都道府県->text(), u"京都府"_s);
    QTest::keyClick(dialog.cmb都道府県, '2'); // ﾌ
    EXPECT_EQ(dialog.cmb都道府県->text(), u"岐阜県"_s);
    EXPECT_EQ(dialog.Grid->text(0, 4), u"岐阜県"_s);
    QTest::keyClick(dialog.cmb都道府県, Qt::Key_Escape); // the pending kana go
    QTest::keyClick(dialog.cmb都道府県, 'h');            // ｸ
    QTest::keyClick(dialog.cmb都道府県, 'y');            // ﾝ
    EXPECT_EQ(dialog.cmb都道府県->text(), u"群馬県"_s);
    EXPECT_EQ(dialog.Grid->text(0, 4), u"群馬県"_s);

    for (const QString& typed : {u"しぶや"_s, u"シブヤ"_s}) {
        SCOPED_TRACE(typed.toStdString());
        dialog.TXT市町村かな->setText(typed);
        dialog.TXT町名かな->setText(QString());
        dialog.searchAction();
        ASSERT_GT(dialog.Grid->rowCount(), 1);
        EXPECT_EQ(dialog.Grid->text(0, 5), u"渋谷区"_s);
        EXPECT_EQ(dialog.TXT市町村かな->text(), typed) << "the box keeps what was typed";
    }
    EXPECT_TRUE(presenter.boxes().isEmpty());
    dialog.reject();
}

// A town name longer than its box shows its beginning.
TEST_F(YubinDialog, LongTownNamesShowTheirBeginning) {
    FmYubinQeb dialog;
    yubinModule().InData = paths.data;
    yubinModule().InYubin = paths.yubin;
    ASSERT_TRUE(dialog.load().ok());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.TXT郵便番号->setText(u"3306032"_s);
    dialog.Seek郵便番号();
    const QString town = dialog.cmb町名->text();
    ASSERT_TRUE(town.startsWith(u"新都心明治安田生命"_s)) << town.toStdString();
    const QFontMetrics metrics(dialog.cmb町名->font());
    ASSERT_GT(metrics.horizontalAdvance(town), dialog.cmb町名->width()) << "longer than its box";
    EXPECT_EQ(dialog.cmb町名->lineEdit()->cursorPosition(), 0);
    dialog.reject();
}

// A type-ahead the dictionary refuses finds nothing, as before, and says why.
TEST_F(YubinDialog, ATypeAheadTheDatabaseRefusesShowsTheNotice) {
    FmYubinQeb dialog;
    yubinModule().InData = paths.data;
    yubinModule().InYubin = paths.yubin;
    ASSERT_TRUE(dialog.load().ok());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The work table is the dialog's own temporary one; the dictionary's table of the same name,
    // which it stands in front of, is renamed by another connection.
    yubinModule().YubinDB.execute(u"ALTER TABLE temp.市町村名 RENAME TO 市町村名_old"_s);
    db::Database writer = db::Database::open(paths.yubin);
    writer.execute(u"ALTER TABLE 市町村名 RENAME TO 市町村名_old"_s);
    dialog.cmb市町村->setText(u"千代田区"_s);
    dialog.cmb市町村->setFocus();
    QApplication::processEvents();
    presenter.reset();
    QTest::keyClick(dialog.cmb市町村, '3'); // ｱ
    EXPECT_TRUE(dialog.cmb市町村->text().isEmpty());
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().title, u"エラー"_s);
    EXPECT_TRUE(presenter.last().text.startsWith(u"検索できませんでした。\n\n"_s))
        << presenter.last().text.toStdString();
    EXPECT_TRUE(presenter.last().text.contains(u"市町村名"_s));
    yubinModule().YubinDB.execute(u"ALTER TABLE temp.市町村名_old RENAME TO 市町村名"_s);
    writer.execute(u"ALTER TABLE main.市町村名_old RENAME TO 市町村名"_s);
}

TEST_F(YubinDialog, TypeAheadAndEsc) {
    FmYubinQeb dialog;
    yubinModule().InData = paths.data;
    yubinModule().InYubin = paths.yubin;
    ASSERT_TRUE(dialog.load().ok());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.cmb都道府県->setFocus();
    QApplication::processEvents();
    QTest::keyClick(dialog.cmb都道府県, '3'); // ｱ
    EXPECT_EQ(dialog.cmb都道府県->text(), u"愛知県"_s);
    QTest::keyClick(dialog.cmb都道府県, 'g'); // ｱｷ
    EXPECT_EQ(dialog.cmb都道府県->text(), u"秋田県"_s);
    EXPECT_EQ(dialog.Grid->text(0, 4), u"秋田県"_s);
    EXPECT_GT(dialog.cmb市町村->count(), 5);
    // The first Esc discards the pending kana, the second closes.
    QTest::keyClick(dialog.cmb都道府県, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(dialog.cmb都道府県, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // A key without kana and nothing pending empties the box.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.cmb都道府県->setText(u"東京都"_s);
    dialog.cmb都道府県->setFocus();
    QApplication::processEvents();
    QTest::keyClick(dialog.cmb都道府県, ' ');
    EXPECT_TRUE(dialog.cmb都道府県->text().isEmpty());
    // Enter in an empty code box moves on to the prefecture; Enter in the town reading back.
    // (The prefecture listed above left its first code in the box.)
    dialog.TXT郵便番号->setText(QString());
    dialog.TXT郵便番号->setFocus();
    QApplication::processEvents();
    QTest::keyClick(dialog.TXT郵便番号->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog.cmb都道府県);
    dialog.TXT町名かな->setFocus();
    QApplication::processEvents();
    QTest::keyClick(dialog.TXT町名かな->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), dialog.TXT郵便番号->lineEdit());
    // The search button with both reading boxes filled does nothing.
    dialog.TXT市町村かな->setText(u"ｼﾌﾞﾔ"_s);
    dialog.TXT町名かな->setText(u"ｼﾌﾞﾔ"_s);
    const int before = dialog.Grid->rowCount();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_EQ(dialog.Grid->rowCount(), before);
    dialog.TXT町名かな->setText(QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_GT(dialog.Grid->rowCount(), 1);
    EXPECT_TRUE(dialog.Grid->hasFocus() || dialog.Grid->isAncestorOf(QApplication::focusWidget()));
    // F9 resets.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_EQ(dialog.Grid->rowCount(), 0);
    EXPECT_TRUE(dialog.TXT市町村かな->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), dialog.cmb都道府県);
    dialog.reject();
}

TEST(LookupDialogGuard, CannotBeClosedWhileASearchRuns) {
    LookupDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    {
        ui::WaitPanel panel(&dialog);
        LookupDialog::Searching busy(dialog, &panel);
        EXPECT_TRUE(panel.isVisible());
        dialog.reject();
        dialog.close();
        EXPECT_TRUE(dialog.isVisible());
    }
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
}
