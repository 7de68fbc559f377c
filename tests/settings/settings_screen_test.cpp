/*
 * Tests for the settings screen that drive it only through its widgets and check what reaches the
 * database and the shared settings. open<FrmSettings>() builds the screen into `screen`, and
 * child, box and combo find controls by object name. presenter records each message box shown and
 * returns the answer queued with answer(). pickers queues file, colour and font picks and records
 * what each dialog opened on; an empty queue acts as a cancel. DataDB holds the stored row of
 * 自社情報, which scalar reads back, and CompanySettings is the shared copy that the register button
 * reloads. ScreenRegistry lets tests count the screens the opener buttons make.
 */
#include "platform/ui/fonts.h"
#include "platform/ui/twips.h"
#include "settings/screen/frm_settings.h"
#include "shell/company_settings.h"
#include "tests/settings/settings_screen_fixture.h"

#include <QFontDialog>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>

namespace zemko::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::settings::FrmSettings;
using zemko::ui::MessageAnswer;
using zemko::ui::ScreenRegistry;

// Adds typed lookups and counting screen factories to the base fixture; `made` and `opened` live
// for one test and are emptied in TearDown.
class SettingsScreen : public SettingsScreenTest {
protected:
    // The static_cast is only valid once open<FrmSettings>() has made the screen.
    FrmSettings* settings() { return static_cast<FrmSettings*>(screen.get()); }
    zemko::ui::ComboBox* combo(const char16_t* name) { return child<zemko::ui::ComboBox>(name); }
    zemko::ui::TextBox* box(const char16_t* name) { return child<zemko::ui::TextBox>(name); }
    // A TextBox gets the double click on its editor(), the widget that takes input; other controls
    // such as the colour swatches get it directly. processEvents lets work queued by the click run
    // before the test checks anything.
    void doubleClick(const char16_t* name) {
        QWidget* w = child<QWidget>(name);
        if (auto* b = qobject_cast<zemko::ui::TextBox*>(w))
            w = b->editor();
        QTest::mouseDClick(w, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Registers a screen under the name that only counts how often it was made.
    void registerCounting(const QString& name) {
        // The factory captures `this`, so it may only run during the test. Each run bumps
        // made[name], so a count of 1 after two clicks shows that the second click reused the open
        // screen.
        ScreenRegistry::registerScreen(name, [this, name] {
            ++made[name];
            auto* w = new QWidget;
            w->setObjectName(name);
            opened.push_back(w);
            return w;
        });
    }
    // Deletes every counting screen that was made before the base fixture tears down, and empties
    // the list so no pointer is deleted twice.
    void TearDown() override {
        qDeleteAll(opened);
        opened.clear();
        SettingsScreenTest::TearDown();
    }
    // How often each registered name's factory ran; a name never made reads as 0, because
    // QMap::operator[] inserts a zero.
    QMap<QString, int> made;
    // Factories return parentless widgets, so the fixture owns them here.
    QList<QWidget*> opened;
};

// Checks the form's frame (title, object name, size given in twips through twipsSize), its two
// tabs with the first one selected, each button's caption and tooltip, the text boxes, the hidden
// colour numbers, and every label caption.
TEST_F(SettingsScreen, EveryControlUnderItsNameAndCaption) {
    open<FrmSettings>();
    EXPECT_EQ(screen->windowTitle(), u"設定"_s);
    EXPECT_EQ(screen->objectName(), u"Frm設定"_s);
    EXPECT_EQ(screen->size(), zemko::ui::twipsSize(10215, 8235));
    auto* tabs = child<QTabWidget>(u"SSTab1");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), u"設　定"_s);
    EXPECT_EQ(tabs->tabText(1), u"画面・印刷設定"_s);
    EXPECT_EQ(tabs->currentIndex(), 0);

    // Three buttons carry no caption: the path browse button and the two hint buttons.
    const std::pair<const char16_t*, const char16_t*> buttons[] = {{u"cmd設定閉じる", u"閉じる"},
                                                                   {u"cmd設定登録", u"登録"},
                                                                   {u"cmd設定削除", u"削除"},
                                                                   {u"cmd設定クリア", u"クリア"},
                                                                   {u"cmd初期化", u"初期化"},
                                                                   {u"cmdデータ変換", u"変換"},
                                                                   {u"CSCmdBtn3", u"A4"},
                                                                   {u"CSCmdBtn1", u"A4 Type B"},
                                                                   {u"CSCmdBtn2", u"A4 Type C"},
                                                                   {u"CSCmdBtn4", u"B5"},
                                                                   {u"cmd商品リンクパス", u""},
                                                                   {u"cmdHint", u""},
                                                                   {u"cmdHint1", u""}};
    // The streamed name tells which button failed.
    for (const auto& [name, caption] : buttons)
        EXPECT_EQ(child<QPushButton>(name)->text(), qs(caption)) << qs(name).toStdString();
    EXPECT_EQ(child<QPushButton>(u"cmd商品リンクパス")->toolTip(), u"データパスを参照します"_s);
    EXPECT_EQ(child<QPushButton>(u"cmd設定クリア")->toolTip(),
              u"設定画面の情報を消去します。登録済みデータは消去されません。"_s);
    EXPECT_EQ(
        child<QPushButton>(u"cmd初期化")->toolTip(),
        u"登録済みのすべてのデータを消去し初期状態に戻します。使用には十分注意して下さい。"_s);
    EXPECT_EQ(child<QPushButton>(u"cmdデータ変換")->toolTip(),
              u"Ver 2.00 より前の旧形式のQeb発注書データを変換します。"_s);
    EXPECT_EQ(child<QWidget>(u"Pic自社名文字色")->toolTip(), u"ここをダブルクリックして色を指定"_s);

    // For these boxes only their existence is checked, by a direct findChild against nullptr.
    for (const char16_t* name :
         {u"txt自社名", u"txt自社情報", u"txt仕入先リンクパス", u"txt商品リンクパス",
          u"txt自社名サイズ", u"txt自社名フォント", u"txt自社情報サイズ", u"txt自社情報フォント"})
        EXPECT_NE(screen->findChild<zemko::ui::TextBox*>(qs(name)), nullptr)
            << qs(name).toStdString();
    EXPECT_TRUE(box(u"txt自社情報")->isMultiLine());
    // The colour numbers stay hidden; the Pic swatches show them instead.
    for (const char16_t* name : {u"num自社名文字色", u"num自社情報文字色"})
        EXPECT_TRUE(child<zemko::ui::NumberBox>(name)->isHidden());
    // Only the product link application can be chosen; the supplier one stays disabled.
    EXPECT_FALSE(combo(u"cmb仕入先リンクアプリ")->isEnabled());
    EXPECT_TRUE(combo(u"cmb商品リンクアプリ")->isEnabled());

    // Labels are gathered from the whole screen, so captions on either tab count, whatever their
    // order.
    QStringList labels;
    for (const QLabel* l : screen->findChildren<QLabel*>())
        labels << l->text();
    for (const QString& caption :
         {u"自社名"_s, u"自社情報"_s, u"年号"_s, u"税区分"_s, u"税端数"_s, u"小数点以下"_s,
          u"数量 x 単価の端数"_s, u"発注先情報表示順"_s, u"商品表示順"_s, u"発注先リンクアプリ名"_s,
          u"データのパス"_s, u"商品リンクアプリ名"_s, u"発注書画面設定"_s, u"サイズ"_s,
          u"フォント"_s, u"文字色"_s, u"印刷用紙"_s})
        EXPECT_TRUE(labels.contains(caption)) << caption.toStdString();
}

// The first open, on an empty table, shows ClearedSettings. reset() destroys that screen so that
// the second open reads the row inserted afterwards.
TEST_F(SettingsScreen, LoadingShowsTheDefaultsThenTheStoredRow) {
    open<FrmSettings>();
    EXPECT_EQ(settings()->form(), zemko::settings::ClearedSettings());
    EXPECT_EQ(combo(u"cmb税区分")->count(), 3);
    screen.reset();

    // A partial row: every column not named here is null.
    zemko::shell::DataDB.insertRow(u"自社情報"_s, {{u"自社名"_s, u"ゼムコ商事"_s},
                                                   {u"商品リンクアプリ"_s, u"旧アプリ"_s},
                                                   {u"商品リンクパス"_s, u"/data/old.db"_s},
                                                   {u"自社名画面文字色"_s, 255}});
    open<FrmSettings>();
    EXPECT_EQ(text(u"txt自社名"), u"ゼムコ商事"_s);
    EXPECT_EQ(text(u"cmb商品リンクアプリ"), u"旧アプリ"_s);
    EXPECT_EQ(text(u"txt商品リンクパス"), u"/data/old.db"_s);
    EXPECT_EQ(text(u"cmb行端数"), QString()); // Null shows empty
    // Colour 255 shows as pure red in the swatch. The number holds red in its low byte, so 255 = R
    // 255, G 0, B 0, and green comes out as 255 * 256 in the tab test below.
    EXPECT_EQ(child<zemko::ui::NumberBox>(u"num自社名文字色")->value().toInt(), 255);
    EXPECT_EQ(child<QWidget>(u"Pic自社名文字色")->palette().color(QPalette::Window),
              QColor(255, 0, 0));
}

// Renaming the table makes the read fail. Exactly one error box must follow, its text opening with
// a fixed sentence and a blank line, and the form must stay at its defaults.
TEST_F(SettingsScreen, ARowThatCannotBeReadShowsTheFailureNoticeAndTheDefaults) {
    zemko::shell::DataDB.execute(u"ALTER TABLE 自社情報 RENAME TO 自社情報_old"_s);
    open<FrmSettings>();
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().title, u"エラー"_s);
    EXPECT_TRUE(presenter.last().text.startsWith(u"設定を読み込めませんでした。\n\n"_s));
    EXPECT_EQ(settings()->form(), zemko::settings::ClearedSettings());
}

// Register asks first, stores the form after Yes, confirms, and reloads CompanySettings from the
// stored row.
TEST_F(SettingsScreen, RegisterStoresAndReloadsTheSharedSettings) {
    open<FrmSettings>();
    box(u"txt自社名")->setText(u"新しい会社"_s);
    combo(u"cmb年号")->setText(u"西暦"_s);
    // The answer is queued before the click that shows the question.
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd設定登録");
    ASSERT_EQ(presenter.boxes().size(), 2);
    // Two boxes, in order: the question, then the completion.
    EXPECT_EQ(presenter.boxes()[0].text, u"設定 を登録します。よろしいですか"_s);
    EXPECT_EQ(presenter.boxes()[1].text, u"設定 を登録しました。"_s);
    EXPECT_EQ(scalar(u"SELECT 自社名 FROM 自社情報"_s), Value(u"新しい会社"_s));
    EXPECT_EQ(zemko::shell::CompanySettings.自社名, Value(u"新しい会社"_s));
    EXPECT_EQ(zemko::shell::CompanySettings.年号, Value(u"西暦"_s));

    // No: nothing stored, no further box, the shared settings still follow the stored row.
    presenter.reset();
    box(u"txt自社名")->setText(u"登録しない"_s);
    // Overwriting the shared value proves that No still reloads it from the table: after the click
    // it reads 新しい会社 again, not 古い値.
    zemko::shell::CompanySettings.自社名 = u"古い値"_s;
    presenter.answer(MessageAnswer::No);
    click(u"cmd設定登録");
    // Only the question is shown after No.
    EXPECT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(scalar(u"SELECT 自社名 FROM 自社情報"_s), Value(u"新しい会社"_s));
    EXPECT_EQ(zemko::shell::CompanySettings.自社名, Value(u"新しい会社"_s));
}

// The reload after the register button: settings that cannot be read again keep what they held,
// and the notice says so.
TEST_F(SettingsScreen, AReloadThatCannotReadTheSettingsShowsTheNotice) {
    open<FrmSettings>();
    zemko::shell::CompanySettings.自社名 = u"今の値"_s;
    // The table is renamed after the screen has loaded, so only the reload that follows the
    // question fails.
    zemko::shell::DataDB.execute(u"ALTER TABLE 自社情報 RENAME TO 自社情報_old"_s);
    presenter.answer(MessageAnswer::No);
    click(u"cmd設定登録");
    ASSERT_EQ(presenter.boxes().size(), 2); // the question, then the notice
    EXPECT_EQ(presenter.last().title, u"エラー"_s);
    EXPECT_TRUE(presenter.last().text.startsWith(u"設定を読み込めませんでした。\n\n"_s))
        << presenter.last().text.toStdString();
    // A failed reload leaves CompanySettings holding what it had.
    EXPECT_EQ(zemko::shell::CompanySettings.自社名, Value(u"今の値"_s));
    zemko::shell::DataDB.execute(u"ALTER TABLE 自社情報_old RENAME TO 自社情報"_s);
}

// The trigger aborts every insert, so the store fails after Yes. The second box is then an error
// with the Exclamation icon instead of the completion.
TEST_F(SettingsScreen, AFailedStoreShowsTheFailureNoticeInsteadOfTheCompletion) {
    zemko::shell::DataDB.execute(u"CREATE TRIGGER refuse BEFORE INSERT ON 自社情報 BEGIN "
                                 u"SELECT RAISE(ABORT, '書けません'); END"_s);
    open<FrmSettings>();
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd設定登録");
    ASSERT_EQ(presenter.boxes().size(), 2);
    const auto notice = presenter.boxes()[1];
    EXPECT_EQ(notice.title, u"エラー"_s);
    EXPECT_EQ(notice.icon, zemko::ui::MessageIcon::Exclamation);
    EXPECT_TRUE(notice.text.startsWith(u"設定を登録できませんでした。\n\n"_s))
        << notice.text.toStdString();
}

// A size that is no number stops registering before any question: only the error box, no row, and
// the screen switches to the tab holding the size box (index 1) with focus in its editor.
TEST_F(SettingsScreen, ASizeThatIsNoNumberIsReportedAndNothingIsStored) {
    open<FrmSettings>();
    box(u"txt自社名サイズ")->setText(u"大きめ"_s);
    click(u"cmd設定登録");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, u"自社名には数字以外使用できません"_s);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM 自社情報"_s).toInt(), 0);
    EXPECT_EQ(child<QTabWidget>(u"SSTab1")->currentIndex(), 1);
    EXPECT_TRUE(box(u"txt自社名サイズ")->editor()->hasFocus());
}

// Delete and clear change only the form; close hides the screen without asking and stores nothing.
TEST_F(SettingsScreen, ClearCloseAndDeleteStoreNothing) {
    zemko::shell::DataDB.insertRow(u"自社情報"_s, {{u"自社名"_s, u"ゼムコ商事"_s}});
    open<FrmSettings>();
    click(u"cmd設定削除");
    click(u"cmd設定クリア");
    EXPECT_EQ(settings()->form(), zemko::settings::ClearedSettings());
    EXPECT_EQ(scalar(u"SELECT 自社名 FROM 自社情報"_s), Value(u"ゼムコ商事"_s));
    box(u"txt自社名")->setText(u"閉じて捨てる"_s);
    // With WA_DeleteOnClose off, `screen` still points at a live widget after the close, so
    // isVisible can be read.
    screen->setAttribute(Qt::WA_DeleteOnClose, false);
    click(u"cmd設定閉じる");
    EXPECT_FALSE(screen->isVisible());
    EXPECT_TRUE(presenter.boxes().isEmpty());
    EXPECT_EQ(scalar(u"SELECT 自社名 FROM 自社情報"_s), Value(u"ゼムコ商事"_s));
}

// Enter walks from 年号 through seven combos to the path box. The combos refuse typed letters and
// Backspace, Delete cannot empty a chain combo, arrows still choose, and the path box takes no
// typing.
TEST_F(SettingsScreen, CombosTakeNoTypingAndEnterWalksTheChain) {
    open<FrmSettings>();
    box(u"txt商品リンクパス")->setText(u"/keep/this.db"_s);
    focus(combo(u"cmb年号"));
    const QList<const char16_t*> chain = {
        u"cmb税区分",     u"cmb税端数",          u"cmb小数", u"cmb行端数", u"cmb仕入先情報表示順",
        u"cmb商品表示順", u"cmb商品リンクアプリ"};
    for (const char16_t* name : chain) {
        // Keys go to whatever has focus now, since each Return moves it on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), combo(name)) << qs(name).toStdString();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Past the last combo, focus lands in the path box's editor, not in the TextBox wrapper.
    EXPECT_EQ(QApplication::focusWidget(), box(u"txt商品リンクパス")->editor());
    // Passing through the application box changed nothing: the path stays.
    EXPECT_EQ(text(u"txt商品リンクパス"), u"/keep/this.db"_s);

    for (const char16_t* name :
         {u"cmb年号", u"cmb税区分", u"cmb印刷用紙", u"cmb商品リンクアプリ"}) {
        focus(combo(name));
        const QString before = text(name);
        // Typing letters and then Backspace must leave the shown choice as it was.
        QTest::keyClicks(combo(name), u"abc"_s);
        QTest::keyClick(combo(name), Qt::Key_Backspace);
        EXPECT_EQ(text(name), before) << qs(name).toStdString();
    }
    // Delete cannot empty the seven combo boxes of the chain.
    focus(combo(u"cmb税区分"));
    combo(u"cmb税区分")->lineEdit()->selectAll();
    QTest::keyClick(combo(u"cmb税区分"), Qt::Key_Delete);
    // The default 内税 survives the Delete on a full selection.
    EXPECT_EQ(text(u"cmb税区分"), u"内税"_s);
    // The arrow keys still choose.
    QTest::keyClick(combo(u"cmb税区分"), Qt::Key_Down);
    // Down steps from 内税 to the next entry, 非課税.
    EXPECT_EQ(text(u"cmb税区分"), u"非課税"_s);
    // Typing into the path box does nothing.
    focus(box(u"txt商品リンクパス"));
    QTest::keyClicks(box(u"txt商品リンクパス")->editor(), u"xyz"_s);
    EXPECT_EQ(text(u"txt商品リンクパス"), u"/keep/this.db"_s);
}

// Leaving the product application combo proposes that application's path only when the choice was
// changed in the box. Merely passing through, or passing through after browsing, keeps the path.
TEST_F(SettingsScreen, TheLinkRuleAppliesOnlyToAChoiceChangedInTheBox) {
    zemko::shell::DataDB.insertRow(u"自社情報"_s, {{u"商品リンクアプリ"_s, u"Kimet 請求書 Pro"_s},
                                                   {u"商品リンクパス"_s, u"/loaded.db"_s}});
    open<FrmSettings>();
    auto* app = combo(u"cmb商品リンクアプリ");
    // Passing through keeps the loaded path.
    focus(app);
    focus(box(u"txt自社名"));
    EXPECT_EQ(text(u"txt商品リンクパス"), u"/loaded.db"_s);

    // A choice made in the box proposes its path when the box is left.
    focus(app);
    // Down moves from the loaded application to the next entry, whose known path is filled in once
    // the box is left.
    QTest::keyClick(app, Qt::Key_Down);
    EXPECT_EQ(text(u"cmb商品リンクアプリ"), u"Dovan 納品書 Pro"_s);
    focus(box(u"txt自社名"));
    EXPECT_EQ(text(u"txt商品リンクパス"), u"c:\\Program Files\\DovanPro\\data\\DovanData2K.mdb"_s);

    // A browsed file survives passing through the box.
    pickers.files.push_back(u"/chosen/by/user.db"_s);
    click(u"cmd商品リンクパス");
    focus(app);
    focus(box(u"txt自社名"));
    EXPECT_EQ(text(u"txt商品リンクパス"), u"/chosen/by/user.db"_s);

    // Delete removes the application; leaving then empties the path.
    focus(app);
    // Delete can empty this combo, which is outside the Enter chain, and leaving an empty choice
    // empties the path.
    app->lineEdit()->selectAll();
    QTest::keyClick(app, Qt::Key_Delete);
    EXPECT_EQ(text(u"cmb商品リンクアプリ"), QString());
    focus(box(u"txt自社名"));
    EXPECT_EQ(text(u"txt商品リンクパス"), QString());
}

// Each browse opens on the box's current path: empty, empty, then /a/first.db, as fileOpenedOn
// records. Browsing never sets the application.
TEST_F(SettingsScreen, BrowseOpensOnThePathAndCancelChangesNothing) {
    open<FrmSettings>();
    click(u"cmd商品リンクパス"); // cancelled on an empty box
    EXPECT_EQ(text(u"txt商品リンクパス"), QString());
    pickers.files.push_back(u"/a/first.db"_s);
    click(u"cmd商品リンクパス");
    EXPECT_EQ(text(u"txt商品リンクパス"), u"/a/first.db"_s);
    click(u"cmd商品リンクパス"); // cancelled on a filled box
    EXPECT_EQ(text(u"txt商品リンクパス"), u"/a/first.db"_s);
    EXPECT_EQ(pickers.fileOpenedOn, (QStringList{QString(), QString(), u"/a/first.db"_s}));
    EXPECT_EQ(text(u"cmb商品リンクアプリ"), QString());
}

// Each colour dialog opens on its row's current colour: black for both rows at first, red for the
// name row once it has been picked. A cancel changes neither the number nor the form.
TEST_F(SettingsScreen, ColourPickersOpenOnTheRowsColourAndCancelChangesNothing) {
    open<FrmSettings>();
    child<QTabWidget>(u"SSTab1")->setCurrentIndex(1);
    pickers.colors.push_back(QColor(255, 0, 0));
    doubleClick(u"Pic自社名文字色");
    EXPECT_EQ(child<zemko::ui::NumberBox>(u"num自社名文字色")->value().toInt(), 255);
    EXPECT_EQ(child<QWidget>(u"Pic自社名文字色")->palette().color(QPalette::Window),
              QColor(255, 0, 0));
    doubleClick(u"Pic自社情報文字色"); // cancelled: stays black
    EXPECT_EQ(child<zemko::ui::NumberBox>(u"num自社情報文字色")->value().toInt(), 0);
    doubleClick(u"Pic自社名文字色"); // cancelled: stays red
    EXPECT_EQ(child<zemko::ui::NumberBox>(u"num自社名文字色")->value().toInt(), 255);
    EXPECT_EQ(pickers.colorOpenedOn,
              (QList<QColor>{QColor(0, 0, 0), QColor(0, 0, 0), QColor(255, 0, 0)}));
    EXPECT_EQ(settings()->form().自社名画面文字色, Value(255));
}

// The font dialog opens from either the size or the font box on the row's font and size. Its
// expected openings show empty boxes falling back to ＭＳ Ｐ明朝 with 11 for the info row and 16 for
// the name row, and a later opening on the font picked before.
TEST_F(SettingsScreen, FontPickersOpenOnTheRowsFontAndCancelChangesNothing) {
    using zemko::settings::FontChoice;
    open<FrmSettings>();
    child<QTabWidget>(u"SSTab1")->setCurrentIndex(1);
    box(u"txt自社情報サイズ")->setText(QString());
    box(u"txt自社情報フォント")->setText(QString());
    doubleClick(u"txt自社情報フォント"); // cancelled
    EXPECT_EQ(text(u"txt自社情報サイズ"), QString());
    EXPECT_EQ(text(u"txt自社情報フォント"), QString());
    // Only the name row's size is emptied, so its dialog is expected to open on ＭＳ Ｐ明朝 at 16.
    box(u"txt自社名サイズ")->setText(QString());
    pickers.fonts.push_back(FontChoice{u"IPAPGothic"_s, 10.5});
    doubleClick(u"txt自社名サイズ");
    EXPECT_EQ(text(u"txt自社名フォント"), u"IPAPGothic"_s);
    EXPECT_EQ(text(u"txt自社名サイズ"), u"10.5"_s);
    doubleClick(u"txt自社名フォント"); // cancelled: keeps the chosen font
    EXPECT_EQ(pickers.fontOpenedOn,
              (QList<FontChoice>{
                  {u"ＭＳ Ｐ明朝"_s, 11}, {u"ＭＳ Ｐ明朝"_s, 16}, {u"IPAPGothic"_s, 10.5}}));
    EXPECT_EQ(text(u"txt自社名サイズ"), u"10.5"_s);

    // A size that is no number opens no dialog.
    box(u"txt自社情報サイズ")->setText(u"abc"_s);
    // The dialog count stays at 3 and the box keeps abc.
    doubleClick(u"txt自社情報サイズ");
    EXPECT_EQ(pickers.fontOpenedOn.size(), 3);
    EXPECT_EQ(text(u"txt自社情報サイズ"), u"abc"_s);
}

// Runs `act` on the modal dialog as soon as it shows.
template <typename Dialog, typename Act> void whenShown(Act act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // qobject_cast gives null for a modal widget of another type, which is then ignored.
        if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(d);
        }
    });
    timer->start();
}

// With real dialogs and font substitutions, the dialog shows the substituted family while Ok keeps
// the box text. For example, ＭＳ Ｐ明朝 at 20 shows as IPAPMincho 20, and ＭＳ ゴシック 10.5 shows as
// IPAGothic at 11 points while the box keeps 10.5.
TEST_F(SettingsScreen, TheFontDialogOpensOnTheStoredFontAndOkKeepsIt) {
    zemko::ui::installFontSubstitutions();
    zemko::settings::QtPickerDialogs qtDialogs;
    // For this scope the screen uses the real Qt dialogs instead of the queued pickers, so a
    // QFontDialog really shows.
    zemko::settings::ScopedPickerDialogs realDialogs(qtDialogs);
    open<FrmSettings>();
    child<QTabWidget>(u"SSTab1")->setCurrentIndex(1);
    struct Case {
        const char16_t* font;
        const char16_t* size;
        const char16_t* sizeBox;
        QString seenFamily;
        double seenPoints;
        QString keptFont;
        QString keptSize;
    };
    const Case cases[] = {
        {u"ＭＳ Ｐ明朝", u"20", u"txt自社名サイズ", u"IPAPMincho"_s, 20, u"ＭＳ Ｐ明朝"_s, u"20"_s},
        {u"ＭＳ ゴシック", u"10.5", u"txt自社名サイズ", u"IPAGothic"_s, 11, u"ＭＳ ゴシック"_s,
         u"10.5"_s},
        // Empty boxes: the default font, and the row's default size.
        {u"", u"", u"txt自社情報サイズ", u"IPAPMincho"_s, 11, u"ＭＳ Ｐ明朝"_s, u"11"_s},
        {u"", u"", u"txt自社名サイズ", u"IPAPMincho"_s, 16, u"ＭＳ Ｐ明朝"_s, u"16"_s},
    };
    for (const Case& c : cases) {
        // The row is chosen by the size box's name, and the font box is that row's sibling.
        const bool name = qs(c.sizeBox) == u"txt自社名サイズ"_s;
        const char16_t* fontBox = name ? u"txt自社名フォント" : u"txt自社情報フォント";
        SCOPED_TRACE(qs(fontBox).toStdString() + " " + qs(c.font).toStdString() + " " +
                     qs(c.size).toStdString());
        box(fontBox)->setText(qs(c.font));
        box(c.sizeBox)->setText(qs(c.size));
        // Filled by the timer callback while the dialog is shown inside doubleClick.
        QFont seen;
        whenShown<QFontDialog>([&](QFontDialog* d) {
            seen = d->currentFont();
            d->accept();
        });
        doubleClick(fontBox);
        EXPECT_EQ(seen.family(), c.seenFamily);
        EXPECT_EQ(seen.pointSizeF(), c.seenPoints);
        EXPECT_EQ(text(fontBox), c.keptFont);
        EXPECT_EQ(text(c.sizeBox), c.keptSize);
    }
    // Stored as it was given back: the order screen keeps drawing the company name in Mincho.
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd設定登録");
    EXPECT_EQ(scalar(u"SELECT 自社名画面フォント FROM 自社情報"_s), Value(u"ＭＳ Ｐ明朝"_s));
    EXPECT_EQ(scalar(u"SELECT 自社情報画面フォント FROM 自社情報"_s), Value(u"ＭＳ Ｐ明朝"_s));
}

// Tab reaches each colour swatch in turn, and Enter or Space on a swatch opens its colour dialog.
TEST_F(SettingsScreen, TheColourSwatchesAreReachedByTabAndOpenedByEnterOrSpace) {
    open<FrmSettings>();
    child<QTabWidget>(u"SSTab1")->setCurrentIndex(1);
    focus(box(u"txt自社名サイズ")->editor());
    const QList<QWidget*> order = {
        box(u"txt自社名フォント")->editor(),  child<QWidget>(u"Pic自社名文字色"),
        box(u"txt自社情報サイズ")->editor(),  box(u"txt自社情報フォント")->editor(),
        child<QWidget>(u"Pic自社情報文字色"), combo(u"cmb印刷用紙")};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        // Focus on a child of the expected widget also counts, e.g. the line edit inside cmb印刷用紙.
        EXPECT_TRUE(now == next || (now && now->parentWidget() == next))
            << (now ? now->objectName().toStdString() : std::string("none"));
    }
    focus(child<QWidget>(u"Pic自社名文字色"));
    pickers.colors.push_back(QColor(255, 0, 0));
    QTest::keyClick(child<QWidget>(u"Pic自社名文字色"), Qt::Key_Return);
    EXPECT_EQ(child<zemko::ui::NumberBox>(u"num自社名文字色")->value().toInt(), 255);
    focus(child<QWidget>(u"Pic自社情報文字色"));
    pickers.colors.push_back(QColor(0, 255, 0));
    QTest::keyClick(child<QWidget>(u"Pic自社情報文字色"), Qt::Key_Space);
    // Pure green packs as 255 * 256 = 65280, green being the second byte.
    EXPECT_EQ(child<zemko::ui::NumberBox>(u"num自社情報文字色")->value().toInt(), 255 * 256);
    EXPECT_EQ(child<QWidget>(u"Pic自社情報文字色")->palette().color(QPalette::Window),
              QColor(0, 255, 0));
    EXPECT_EQ(pickers.colorOpenedOn.size(), 2);
}

// Full-width digits count as numbers: １２ is stored as 12 and １０．５ as 10.5, and the font dialog
// opens on 12.
TEST_F(SettingsScreen, SizeBoxesTakeFullWidthDigits) {
    open<FrmSettings>();
    box(u"txt自社名サイズ")->setText(u"１２"_s);
    box(u"txt自社情報サイズ")->setText(u"１０．５"_s);
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd設定登録");
    ASSERT_EQ(presenter.boxes().size(), 2);
    EXPECT_EQ(presenter.last().text, u"設定 を登録しました。"_s);
    EXPECT_EQ(scalar(u"SELECT 自社名画面サイズ FROM 自社情報"_s).toDouble(), 12);
    EXPECT_EQ(scalar(u"SELECT 自社情報画面サイズ FROM 自社情報"_s).toDouble(), 10.5);
    // The font dialog opens on them as well.
    child<QTabWidget>(u"SSTab1")->setCurrentIndex(1);
    doubleClick(u"txt自社名サイズ");
    ASSERT_EQ(pickers.fontOpenedOn.size(), 1);
    EXPECT_EQ(pickers.fontOpenedOn[0].size, 12);
}

TEST_F(SettingsScreen, TextBoxesTakeTheSizeOfTheirField) {
    // Each column listed in TextBoxSizes must be declared TEXT(n) in the table, n being the box's
    // size.
    for (const zemko::settings::TextBoxSize& limit : zemko::settings::TextBoxSizes()) {
        EXPECT_EQ(zemko::shell::DataDB
                      .scalar(u"SELECT type FROM pragma_table_info('自社情報') WHERE name = ?"_s,
                              {limit.column})
                      .toString(),
                  u"TEXT("_s + QString::number(limit.size) + u')')
            << limit.column.toStdString();
    }
    open<FrmSettings>();
    for (const char16_t* name : {u"txt自社名", u"txt自社名フォント"}) {
        if (qs(name) == u"txt自社名フォント"_s)
            child<QTabWidget>(u"SSTab1")->setCurrentIndex(1);
        box(name)->setText(QString());
        focus(box(name)->editor());
        // 300 characters typed, 255 kept: each box holds at most its field's size.
        QTest::keyClicks(box(name)->editor(), QString(300, u'a'));
        EXPECT_EQ(text(name), QString(255, u'a')) << qs(name).toStdString();
    }
    // A maxBytes of 0 means the memo box has no limit.
    EXPECT_EQ(box(u"txt自社情報")->maxBytes(), 0) << "a memo field has no size";
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd設定登録");
    // The 255-character name is stored whole.
    EXPECT_EQ(scalar(u"SELECT length(自社名) FROM 自社情報"_s).toInt(), 255);
}

// The hint buttons note the form, control and title in the shell's Hint fields, and the Hint
// factory runs once for both clicks. Each opener button, clicked twice, makes its screen once and
// shows it, while the settings screen stays visible.
TEST_F(SettingsScreen, HintButtonsAndTheOpenersOfOtherScreens) {
    for (const QString& name : {u"Hint"_s, u"SetPrnHA4"_s, u"SetPrnHA4B"_s, u"SetPrnHA4C"_s,
                                u"SetPrnHB5"_s, u"Frmデータ変換"_s})
        registerCounting(name);
    open<FrmSettings>();
    click(u"cmdHint1");
    EXPECT_EQ(zemko::shell::HintFormName, u"Frm設定"_s);
    EXPECT_EQ(zemko::shell::HintCtlName, u"cmdHint1"_s);
    EXPECT_EQ(zemko::shell::HintFormTitle, u"設定"_s);
    click(u"cmdHint");
    EXPECT_EQ(zemko::shell::HintCtlName, u"cmdHint"_s);
    EXPECT_EQ(made[u"Hint"_s], 1);

    const std::pair<const char16_t*, QString> openers[] = {{u"CSCmdBtn3", u"SetPrnHA4"_s},
                                                           {u"CSCmdBtn1", u"SetPrnHA4B"_s},
                                                           {u"CSCmdBtn2", u"SetPrnHA4C"_s},
                                                           {u"CSCmdBtn4", u"SetPrnHB5"_s},
                                                           {u"cmdデータ変換", u"Frmデータ変換"_s}};
    for (const auto& [button, name] : openers) {
        click(button);
        click(button);
        EXPECT_EQ(made[name], 1) << name.toStdString();
        // find returns the screen registered under the name once it has been made.
        ASSERT_NE(ScreenRegistry::find(name), nullptr);
        EXPECT_TRUE(ScreenRegistry::find(name)->isVisible());
    }
    EXPECT_TRUE(screen->isVisible());
}

// Openers whose screens are not registered are disabled and clicking them does nothing. A registry
// cleared after the screen opened leaves the button enabled, yet a click still makes nothing.
TEST_F(SettingsScreen, OpenersOfScreensThatAreNotRegisteredDoNothing) {
    open<FrmSettings>();
    for (const char16_t* button :
         {u"CSCmdBtn3", u"CSCmdBtn1", u"CSCmdBtn2", u"CSCmdBtn4", u"cmdデータ変換"}) {
        EXPECT_FALSE(child<QPushButton>(button)->isEnabled());
        click(button);
    }
    // A screen that goes away after the settings screen was made.
    registerCounting(u"SetPrnHA4"_s);
    screen.reset();
    open<FrmSettings>();
    // Clearing after open shows that the enabled state was fixed when the screen opened.
    ScreenRegistry::clear();
    ASSERT_TRUE(child<QPushButton>(u"CSCmdBtn3")->isEnabled());
    click(u"CSCmdBtn3");
    EXPECT_EQ(made[u"SetPrnHA4"_s], 0);
    EXPECT_TRUE(screen->isVisible());
}

// Initialising asks with No preselected. No or a stray Enter keeps all data, Yes empties the
// tables and keeps the form, and a delete that fails shows an error.
TEST_F(SettingsScreen, ResetAllDataAsksFirst) {
    auto& data = zemko::shell::DataDB;
    data.insertRow(u"仕入先マスタ"_s, {{u"仕入先名"_s, u"山田商店"_s}});
    data.insertRow(u"自社情報"_s, {{u"自社名"_s, u"ゼムコ"_s}});
    open<FrmSettings>();
    // A snapshot of the whole database, compared after each refusal.
    const auto before = snapshot(data);
    presenter.answer(MessageAnswer::No);
    click(u"cmd初期化");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, u"すべてのデータを初期化します。、よろしいですか"_s);
    EXPECT_EQ(snapshot(data), before);

    // A stray Enter takes the preselected answer: No, so nothing is emptied.
    presenter.reset();
    // No answer is queued, so the presenter gives the box's default button.
    click(u"cmd初期化");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().title, u"確認"_s);
    EXPECT_EQ(presenter.last().icon, zemko::ui::MessageIcon::Question);
    EXPECT_EQ(presenter.last().buttons, zemko::ui::MessageButtons::YesNo);
    EXPECT_EQ(presenter.last().defaultButton, MessageAnswer::No);
    EXPECT_EQ(snapshot(data), before);

    presenter.reset();
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd初期化");
    ASSERT_EQ(presenter.boxes().size(), 2);
    EXPECT_EQ(presenter.last().text, u"すべてのデータを初期化しました"_s);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM 仕入先マスタ"_s).toInt(), 0);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM 自社情報"_s).toInt(), 0);
    // The screen keeps its values; registering them adds a new row.
    EXPECT_EQ(text(u"txt自社名"), u"ゼムコ"_s);

    presenter.reset();
    // The trigger makes deleting from 商品マスタ fail, so initialising must report the failure.
    data.execute(u"CREATE TRIGGER keep BEFORE DELETE ON 商品マスタ BEGIN "
                 u"SELECT RAISE(ABORT, '消せません'); END"_s);
    data.insertRow(u"仕入先マスタ"_s, {{u"仕入先名"_s, u"残る"_s}});
    data.insertRow(u"商品マスタ"_s, {{u"品名"_s, u"残る品"_s}});
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd初期化");
    ASSERT_EQ(presenter.boxes().size(), 2);
    EXPECT_EQ(presenter.last().title, u"エラー"_s);
    EXPECT_TRUE(presenter.last().text.startsWith(u"データを初期化できませんでした。"_s));
    // The supplier row inserted just before is still there after the failed initialisation.
    EXPECT_EQ(scalar(u"SELECT count(*) FROM 仕入先マスタ"_s).toInt(), 1);
}

} // namespace
} // namespace zemko::test
