/*
 * Tests the main menu FrmTitle against a temporary program folder whose data/ subfolder receives
 * the delivered databases. FormLoad is expected to set the shared path globals, open DataDB and
 * WorkDB, upgrade the schema from the update list in the work database, and load CompanySettings.
 * Anything it passed over is reported in one notice through the scripted presenter. Other tests
 * register counting factories for the screens so each button click can be traced through the
 * registry. They also check the layout in twips and drive the close button inside a real event
 * loop, and RunMainMenu is run once for each way a database can fail to open.
 */
#include "platform/ui/message_presenter.h"
#include "platform/ui/screen_registry.h"
#include "platform/ui/twips.h"
#include "shell/frm_title.h"
#include "shell/hint.h"
#include "shell/program.h"
#include "shell/shared_module.h"
#include "tests/support/temp_dir.h"
#include "tools/delivered_databases.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace zemko::shell;
using namespace zemko::ui;
using zemko::Value;

namespace {

QString s(const char16_t* t) {
    return QString::fromUtf16(t);
}

// A program folder with its data/ folder and the delivered databases.
class MainMenu : public ::testing::Test {
protected:
    // CompanySettings and the registry are process-wide and FrmTitle writes them, so they are
    // reset before each test; the data folder exists before any test calls makeDatabases.
    void SetUp() override {
        ScreenRegistry::clear();
        CompanySettings = {};
        dataDir = program.file(u"data"_s);
        QDir().mkpath(dataDir);
    }
    // Deletes every screen the counting factories built plus the hint screen, then closes both
    // shared databases and assigns empty handles, so each test starts with DataDB and WorkDB
    // closed as the isOpen checks expect.
    void TearDown() override {
        for (const QString& name : opened.keys())
            delete ScreenRegistry::find(name);
        delete ScreenRegistry::find(s(Hint::Name));
        ScreenRegistry::clear();
        DataDB.close();
        WorkDB.close();
        DataDB = {};
        WorkDB = {};
    }
    // Fills dataDir with the delivered database files, where FormLoad is expected to find them.
    void makeDatabases() { zemko::tools::makeDeliveredDatabases(dataDir, QString()); }
    QString dataFile(const char16_t* name) { return QDir(dataDir).filePath(s(name)); }
    // Registers a plain screen under a name and counts how often it is made.
    void registerScreen(const QString& name) {
        // name is captured by value so each registered screen bumps its own counter in opened; the
        // object name lets TearDown and the assertions find the widget.
        ScreenRegistry::registerScreen(name, [this, name] {
            ++opened[name];
            auto* w = new QWidget;
            w->setObjectName(name);
            return w;
        });
    }
    // Registers the six screen names the menu buttons map to, plus a real Hint factory so the hint
    // button opens an actual Hint.
    void registerAllScreens() {
        for (const char16_t* name :
             {u"Zemko", u"Frm商品情報", u"Frm仕入先情報", u"Frmコード", u"Frm設定", u"FrmInfo"})
            registerScreen(s(name));
        ScreenRegistry::registerScreen(s(Hint::Name), [] { return new Hint; });
    }
    QToolButton* button(FrmTitle& menu, const char16_t* name) {
        return menu.findChild<QToolButton*>(s(name));
    }

    zemko::test::TempDir program;
    QString dataDir;
    QMap<QString, int> opened;
    ScriptedPresenter presenter;
    ScopedPresenter scope{presenter};
};

TEST_F(MainMenu, StartUpOpensBothDatabasesUpgradesAndLoadsTheSettings) {
    makeDatabases();
    FrmTitle menu;
    ASSERT_TRUE(menu.FormLoad(program.path()));
    // DataPath is expected with a trailing '/', while the three file paths are compared with the
    // QDir::filePath results of dataFile.
    EXPECT_EQ(DataPath, dataDir + u'/');
    EXPECT_EQ(DataDBPath, dataFile(u"ZemkoData2K.db"));
    EXPECT_EQ(WorkDBPath, dataFile(u"ZemkoWork2K.db"));
    EXPECT_EQ(YubinDBPath, dataFile(u"yubin2000.db"));
    EXPECT_TRUE(DataDB.isOpen());
    EXPECT_TRUE(WorkDB.isOpen());
    // A Version of 2.30 shows the upgrade ran; an empty box list at the end shows it had nothing
    // to report.
    EXPECT_EQ(DataDB.scalar(u"SELECT Version FROM 自社情報"_s), Value(u"2.30"));
    EXPECT_EQ(CompanySettings.年号, Value(u"和暦"));
    EXPECT_EQ(menu.findChild<QLabel*>(u"LabelVersion"_s)->text(), u"Ver 2.30"_s);
    EXPECT_TRUE(presenter.boxes().isEmpty());
}

TEST_F(MainMenu, StartUpAddsTheIndexesAnOlderDatabaseLacks) {
    makeDatabases();
    {
        // The block ends the older handle's lifetime before FormLoad opens the same file.
        auto older = zemko::db::Database::open(dataFile(u"ZemkoData2K.db"));
        older.execute(s(u"DROP INDEX 発注書_仕入先名_日付"));
    }
    FrmTitle menu;
    ASSERT_TRUE(menu.FormLoad(program.path()));
    // Exactly one index of that name afterwards means start-up recreated it rather than failing or
    // duplicating it.
    EXPECT_EQ(DataDB.scalar(s(u"SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                              u"name = '発注書_仕入先名_日付'")),
              Value(1));
    EXPECT_TRUE(presenter.boxes().isEmpty());
}

// What the upgrade or the settings load passed over is listed in one notice; the start goes on.
TEST_F(MainMenu, StartUpListsWhatWasPassedOverInOneNoticeAndGoesOn) {
    makeDatabases();
    {
        auto data = zemko::db::Database::open(dataFile(u"ZemkoData2K.db"));
        // SQLite refuses a field whose name differs from an existing one only in case, and the
        // settings load cannot read a renamed column.
        data.execute(u"ALTER TABLE 自社情報 RENAME COLUMN 年号 TO 旧年号"_s);
        // A company row for the settings load to read, so the members other than the renamed one
        // can be checked as loaded.
        data.execute(u"INSERT INTO 自社情報 (自社名) VALUES ('ゼムコ商店')"_s);
        auto work = zemko::db::Database::open(dataFile(u"ZemkoWork2K.db"));
        // Not listed, so the upgrade leaves the renamed column alone.
        work.execute(u"DELETE FROM テーブル更新情報 WHERE フィールド名 = '年号'"_s);
        // The MEMO and memo update rows give the upgrade one field it has to pass over; the notice
        // is expected to name memo.
        work.execute(u"INSERT INTO テーブル更新情報 (テーブル名, フィールド名, 型, 長さ) "
                     u"VALUES ('発注書', 'MEMO', 'dbText', 10)"_s);
        work.execute(u"INSERT INTO テーブル更新情報 (テーブル名, フィールド名, 型, 長さ) "
                     u"VALUES ('発注書', 'memo', 'dbText', 10)"_s);
    }
    FrmTitle menu;
    ASSERT_TRUE(menu.FormLoad(program.path()));
    // Everything else ran as before.
    EXPECT_EQ(DataDB.scalar(u"SELECT Version FROM 自社情報"_s), Value(u"2.30"));
    EXPECT_EQ(CompanySettings.自社名, Value(u"ゼムコ商店"));
    EXPECT_TRUE(CompanySettings.年号.isEmpty()) << "the unreadable column keeps its member";
    EXPECT_EQ(CompanySettings.税区分, Value(u"内税"));
    EXPECT_EQ(menu.findChild<QLabel*>(u"LabelVersion"_s)->text(), u"Ver 2.30"_s);
    // Both failures are gathered into a single Exclamation box whose text opens with one line per
    // stage, upgrade then settings, then a blank line before the details.
    ASSERT_EQ(presenter.boxes().size(), 1);
    const MessageBox& box = presenter.last();
    EXPECT_EQ(box.title, u"エラー"_s);
    EXPECT_EQ(box.icon, MessageIcon::Exclamation);
    EXPECT_TRUE(box.text.startsWith(
        u"データベースを更新できませんでした。\n設定を読み込めませんでした。\n\n"_s))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(u"memo"_s)) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(u"年号"_s)) << box.text.toStdString();
}

TEST_F(MainMenu, LayoutFollowsTheDesign) {
    FrmTitle menu;
    EXPECT_EQ(menu.windowTitle(), u"PirelPro メインメニュー"_s);
    // Positions and sizes are given in twips and converted with twipsToPixels, twipsSize and
    // twipsRect, so the pixel comparison is exact.
    EXPECT_EQ(menu.size(), twipsSize(6945, 3300));
    struct Expected {
        const char16_t* name;
        const char16_t* caption;
        int left;
    };
    const Expected expected[] = {
        {u"cmd発注書", u"発注書", 300},        {u"cmd商品", u"商品", 1140},
        {u"cmd仕入先マスタ", u"発注先", 1920}, {u"cmd単位", u"コード", 2760},
        {u"cmd設定", u"設定", 3540},           {u"cmd情報", u"情報", 4380},
        {u"cmdHint", u" ヒント", 5040},        {u"cmd閉じる", u"閉じる", 5700},
    };
    // previous and previousRight carry the last button across iterations, to check in table order
    // both that buttons do not overlap and that Tab moves from each button to the next.
    QWidget* previous = nullptr;
    int previousRight = 0;
    for (const Expected& e : expected) {
        QToolButton* b = button(menu, e.name);
        ASSERT_NE(b, nullptr) << s(e.name).toStdString();
        EXPECT_EQ(b->text(), s(e.caption));
        EXPECT_EQ(b->x(), twipsToPixels(e.left));
        EXPECT_EQ(b->y(), twipsToPixels(900));
        EXPECT_EQ(b->height(), twipsToPixels(915));
        EXPECT_GE(b->x(), previousRight); // no button covers its neighbour
        EXPECT_EQ(b->font().family(), u"ＭＳ Ｐゴシック"_s);
        if (previous) {
            EXPECT_EQ(previous->nextInFocusChain(), b);
        }
        previous = b;
        // geometry().right() is the last pixel column inside the button, so adding 1 gives the
        // first column the next button may start at.
        previousRight = b->geometry().right() + 1;
    }
    const QLabel* version = menu.findChild<QLabel*>(u"LabelVersion"_s);
    EXPECT_EQ(version->geometry(), twipsRect(5280, 460, 1215, 255));
    for (const char16_t* picture :
         {u"Image4", u"Image1", u"Image2", u"Image3", u"Image5", u"Image7", u"Image6"})
        EXPECT_NE(menu.findChild<QLabel*>(s(picture)), nullptr);
}

TEST_F(MainMenu, ButtonsOfScreensWithoutFactoryAreDisabled) {
    // Only one screen has a factory here, so the other screen buttons are expected disabled, while
    // the hint and close buttons stay enabled.
    registerScreen(u"Zemko"_s);
    FrmTitle menu;
    EXPECT_TRUE(button(menu, u"cmd発注書")->isEnabled());
    for (const char16_t* name :
         {u"cmd商品", u"cmd仕入先マスタ", u"cmd単位", u"cmd設定", u"cmd情報"})
        EXPECT_FALSE(button(menu, name)->isEnabled()) << s(name).toStdString();
    EXPECT_TRUE(button(menu, u"cmdHint")->isEnabled());
    EXPECT_TRUE(button(menu, u"cmd閉じる")->isEnabled());
}

TEST_F(MainMenu, EachButtonOpensItsScreenOnceAndAfreshAfterItWasClosed) {
    registerAllScreens();
    FrmTitle menu;
    const std::pair<const char16_t*, const char16_t*> buttons[] = {
        {u"cmd発注書", u"Zemko"},
        {u"cmd商品", u"Frm商品情報"},
        {u"cmd仕入先マスタ", u"Frm仕入先情報"},
        {u"cmd単位", u"Frmコード"},
        {u"cmd設定", u"Frm設定"},
        {u"cmd情報", u"FrmInfo"},
    };
    // Each button is clicked twice: the second click must find the same widget and leave that
    // screen's factory count at 1.
    for (const auto& [name, screen] : buttons) {
        EXPECT_EQ(FrmTitle::screenOf(s(name)), s(screen));
        button(menu, name)->click();
        QWidget* first = ScreenRegistry::find(s(screen));
        ASSERT_NE(first, nullptr) << s(screen).toStdString();
        EXPECT_TRUE(first->isVisible());
        button(menu, name)->click();
        EXPECT_EQ(ScreenRegistry::find(s(screen)), first);
        EXPECT_EQ(opened[s(screen)], 1);
    }
    // Closing and flushing the deferred deletion frees the name, so the next click builds a second
    // instance and the count reaches 2.
    ScreenRegistry::find(u"Frm仕入先情報"_s)->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    button(menu, u"cmd仕入先マスタ")->click();
    EXPECT_EQ(opened[u"Frm仕入先情報"_s], 2);
}

TEST_F(MainMenu, HintButtonOpensTheMenusHint) {
    makeDatabases();
    registerAllScreens();
    FrmTitle menu;
    ASSERT_TRUE(menu.FormLoad(program.path()));
    // A hint row keyed by the menu's form name and the hint button's name; the hint button is
    // expected to use exactly this pair and show this text.
    WorkDB.insertRow(u"YoltHint"_s, {{u"FormName"_s, Value(u"FrmTitle")},
                                     {u"CtlName"_s, Value(u"cmdHint")},
                                     {u"Contents"_s, Value(u"メニューの使い方")}});
    button(menu, u"cmdHint")->click();
    EXPECT_EQ(HintFormName, u"FrmTitle"_s);
    EXPECT_EQ(HintCtlName, u"cmdHint"_s);
    EXPECT_EQ(HintFormTitle, u"PirelPro メインメニュー"_s);
    QWidget* hint = ScreenRegistry::find(s(Hint::Name));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->findChild<QPlainTextEdit*>(u"txtContents"_s)->toPlainText(),
              u"メニューの使い方"_s);
}

TEST_F(MainMenu, CloseButtonClosesDatabasesUnloadsEveryScreenAndExitsWithZero) {
    makeDatabases();
    registerAllScreens();
    int status = -1;
    {
        FrmTitle menu;
        ASSERT_TRUE(menu.FormLoad(program.path()));
        menu.show();
        for (const char16_t* name : {u"cmd発注書", u"cmd仕入先マスタ", u"cmd商品", u"cmdHint"})
            button(menu, name)->click();
        // A QPointer becomes null when its widget is deleted, which is how the test sees that
        // closing the menu unloaded these screens.
        QPointer<QWidget> order = ScreenRegistry::find(u"Zemko"_s);
        QPointer<QWidget> hint = ScreenRegistry::find(s(Hint::Name));
        ASSERT_TRUE(order && hint);
        // The click is queued with a zero timer so it runs inside QApplication::exec; exec returns
        // only once the close handler ends the event loop, and its result is the exit status
        // checked below.
        QTimer::singleShot(0, button(menu, u"cmd閉じる"), &QToolButton::click);
        status = QApplication::exec();
        // Deletions queued while closing are flushed before the pointers and the registry are
        // checked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(order);
        EXPECT_FALSE(hint);
        for (const char16_t* name : {u"Zemko", u"Frm仕入先情報", u"Frm商品情報", u"Hint"})
            EXPECT_EQ(ScreenRegistry::find(s(name)), nullptr) << s(name).toStdString();
        EXPECT_TRUE(menu.isVisible()); // the menu itself is never unloaded
    }
    // Checked after the block, once the menu has been destroyed; both databases are expected to be
    // closed and no notice shown.
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(DataDB.isOpen());
    EXPECT_FALSE(WorkDB.isOpen());
    EXPECT_TRUE(presenter.boxes().isEmpty());
}

// Start-up with a main or work database that cannot be opened: the failure notice with the
// file's path and the database's error, no menu, a non-zero status.
TEST_F(MainMenu, StartUpWithoutUsableDatabaseShowsTheFailureAndEndsWithoutMenu) {
    // Each case rebuilds a fresh data folder and then spoils one thing: the folder, a missing
    // file, or a file that holds no usable database.
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char16_t* file;
    };
    const Case cases[] = {
        {"no data folder", [this] { QDir(dataDir).removeRecursively(); }, u"ZemkoData2K.db"},
        {"main missing", [this] { QFile::remove(dataFile(u"ZemkoData2K.db")); }, u"ZemkoData2K.db"},
        {"work missing", [this] { QFile::remove(dataFile(u"ZemkoWork2K.db")); }, u"ZemkoWork2K.db"},
        {"main damaged",
         [this] {
             QFile f(dataFile(u"ZemkoData2K.db"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // The file is truncated and overwritten with plain text, so it exists but cannot open
             // as a database.
             f.write("Standard Jet DB, or so it says");
         },
         u"ZemkoData2K.db"},
        {"work damaged",
         [this] {
             // A real header over a torn file.
             QFile f(dataFile(u"ZemkoWork2K.db"));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // Bytes from offset 16 onward are overwritten, leaving the start of the file as it
             // was made.
             f.seek(16);
             f.write(QByteArray(200, '\xff'));
         },
         u"ZemkoWork2K.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dataDir).removeRecursively();
        QDir().mkpath(dataDir);
        makeDatabases();
        c.spoil();
        // reset drops the boxes from the previous case, so the count of one applies to this case
        // alone.
        presenter.reset();
        // RunMainMenu covers the whole start path; on failure it is expected to show one notice
        // naming the file, return non-zero, leave both databases closed and show no menu.
        const int status = RunMainMenu(program.path());
        EXPECT_NE(status, 0);
        ASSERT_EQ(presenter.boxes().size(), 1);
        const MessageBox& box = presenter.last();
        EXPECT_EQ(box.title, u"エラー"_s);
        EXPECT_EQ(box.icon, MessageIcon::Exclamation);
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
        EXPECT_TRUE(box.text.startsWith(u"データベースを開けませんでした。\n\n"_s))
            << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(dataFile(c.file))) << box.text.toStdString();
        EXPECT_FALSE(DataDB.isOpen());
        EXPECT_FALSE(WorkDB.isOpen());
        // The menu is matched by object name among the top-level widgets, since RunMainMenu
        // returns only a status.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible() && w->objectName() == u"FrmTitle"_s);
    }
}

} // namespace
