/*
 * Drives the SetPrn screens through Qt as a user would: opening by name from the registry, the
 * controls and their places, loading, registering, clearing, the font and colour dialogs, and the
 * focus order. The SetPrnScreen fixture registers the screens, scripts the message boxes through
 * `presenter` and installs ScriptedDialogs. Each test therefore queues its answers before the
 * click that asks for them, then checks the boxes and dialog starts that were recorded. The
 * helpers below find controls by object name. The last two tests run the real QtLayoutDialogs
 * against QFontDialog and QColorDialog, which are modal, so a timer closes them.
 */
#include "screen_fixture.h"

#include "platform/ui/fonts.h"
#include "platform/ui/number_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "printsettings/screen/sample_picture.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <QToolButton>

using namespace zemko::printsettings;
using namespace zemko::printsettings::test;
using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::ui::MessageIcon;
using zemko::ui::NumberBox;
using zemko::ui::TextBox;

namespace {

// A TextBox wraps an inner editor; its text is read and set through the TextBox itself.
QString textOf(QWidget* form, const char16_t* name) {
    return child<TextBox>(form, name)->text();
}
void setText(QWidget* form, const char16_t* name, const QString& text) {
    child<TextBox>(form, name)->setText(text);
}
bool ticked(QWidget* form, const char16_t* name) {
    return child<QCheckBox>(form, name)->isChecked();
}
void click(QWidget* form, const char16_t* name) {
    child<QToolButton>(form, name)->click();
}
// On a TextBox the double-click goes to the inner editor, where the mouse event arrives. Other
// widgets, such as the swatch, take it directly.
void doubleClick(QWidget* form, const char16_t* name) {
    QWidget* w = child<QWidget>(form, name);
    if (auto* box = qobject_cast<TextBox*>(w))
        w = box->editor();
    QTest::mouseDClick(w, Qt::LeftButton);
}
// The swatch shows the chosen colour as the Window colour of its palette.
QColor swatch(QWidget* form) {
    return child<QWidget>(form, u"Pic罫線色")->palette().color(QPalette::Window);
}
// num白紙罫線色 is a hidden number box that holds the colour as it is stored, for example 255 for
// QColor(255, 0, 0).
Value colourNumber(QWidget* form) {
    return child<NumberBox>(form, u"num白紙罫線色")->value();
}

// Geometry is given in twips for each screen. Only the panel, button row and hint button change
// between screens; every other control place is shared.
TEST_F(SetPrnScreen, EachScreenOpensByNameWithItsControlsAndDefaults) {
    const struct {
        PrintLayoutScreen id;
        int panelLeft, panelWidth, panelHeight, buttonTop, buttonLeft, hintLeft, hintTop;
    } geometry[] = {
        {PrintLayoutScreen::HA4, 5100, 5535, 4245, 4620, 7440, 5100, 6780},
        {PrintLayoutScreen::HA4B, 5220, 5475, 4245, 4620, 7440, 5280, 6180},
        {PrintLayoutScreen::HA4C, 5220, 5475, 4245, 4620, 7440, 5280, 6180},
        {PrintLayoutScreen::HB5, 5220, 5475, 4125, 4500, 7500, 5340, 6120},
    };
    for (const auto& g : geometry) {
        const PrintLayoutInstance& instance = printLayoutInstance(g.id);
        SCOPED_TRACE(instance.formName.toStdString());
        SetPrnForm* form = open(g.id);
        ASSERT_NE(form, nullptr);
        // The form must be active so that focusWidget reports the title box's editor.
        activate(form);
        EXPECT_EQ(form->objectName(), instance.formName);
        EXPECT_EQ(form->windowTitle(), instance.caption);
        EXPECT_EQ(QApplication::focusWidget(), child<TextBox>(form, u"txtタイトル1")->editor())
            << "the focus starts in the title box";

        // The controls of the panel and their places.
        EXPECT_EQ(child<QWidget>(form, u"imContainer3D46")->geometry(),
                  zemko::ui::twipsRect(g.panelLeft, 180, g.panelWidth, g.panelHeight));
        EXPECT_EQ(child<QWidget>(form, u"txtタイトル1")->geometry(),
                  zemko::ui::twipsRect(1260, 180, 2355, 345));
        EXPECT_EQ(child<QWidget>(form, u"numLM")->geometry(),
                  zemko::ui::twipsRect(2295, 660, 1020, 345));
        EXPECT_EQ(child<QWidget>(form, u"Pic罫線色")->geometry(),
                  zemko::ui::twipsRect(2520, 1470, 1335, 315));
        EXPECT_EQ(child<QWidget>(form, u"txt発注先名サイズ")->geometry(),
                  zemko::ui::twipsRect(1500, 2160, 615, 315));
        EXPECT_EQ(child<QWidget>(form, u"txt自社情報フォント")->geometry(),
                  zemko::ui::twipsRect(2145, 3240, 2355, 315));
        for (const char16_t* name :
             {u"txt発注先名サイズ", u"txt発注先名フォント", u"txt自社名サイズ",
              u"txt自社名フォント", u"txt発注先情報サイズ", u"txt発注先情報フォント",
              u"txt自社情報サイズ", u"txt自社情報フォント"}) {
            // All eight size and font boxes share one editor background colour.
            EXPECT_EQ(child<TextBox>(form, name)->editor()->palette().color(QPalette::Base),
                      QColor(204, 240, 249))
                << qs(name).toStdString();
        }
        for (const char16_t* name : {u"chk発注先名太字", u"chk自社名太字", u"Chk自社情報印刷"})
            EXPECT_TRUE(child<QCheckBox>(form, name)->text().isEmpty());
        EXPECT_EQ(child<QWidget>(form, u"Pic罫線色")->toolTip(),
                  u"ここをダブルクリックして色を指定"_s);

        QStringList labels;
        for (QLabel* l : child<QWidget>(form, u"imContainer3D46")->findChildren<QLabel*>())
            labels << l->text();
        for (const char16_t* caption :
             {u"タイトル", u"Ｔ1", u"レフトマージン(LM)", u"トップマージン(TM)",
              u"白紙用紙の罫線の色", u"サイズ", u"フォント", u"発注先名", u"自社名", u"発注先情報",
              u"自社情報", u"太字", u"自社情報印刷"})
            EXPECT_TRUE(labels.contains(qs(caption))) << qs(caption).toStdString();

        // The hidden controls of the record.
        for (const char16_t* name : {u"numT1", u"lblT1", u"num白紙罫線色"})
            EXPECT_FALSE(child<QWidget>(form, name)->isVisible()) << qs(name).toStdString();
        EXPECT_TRUE(child<QWidget>(form, u"numLM")->isVisible());
        // The largest margins show whole.
        for (const char16_t* name : {u"numLM", u"numTM"}) {
            auto* box = child<NumberBox>(form, name);
            box->setValue(-99999);
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()),
                      box->contentsRect().width() - 4)
                << qs(name).toStdString();
        }
        // Puts the defaults back after the margin check changed LM and TM, before the default
        // values are checked below.
        form->Clear印刷設定();

        // The buttons.
        const struct {
            const char16_t* name;
            const char16_t* caption;
            const char16_t* tip;
            int left, top;
        } buttons[] = {
            {u"cmd読込", u"読込", u"伝票設定を読込みます。", g.buttonLeft, g.buttonTop},
            {u"cmd登録", u"登録", u"伝票設定を登録します。", g.buttonLeft + 780, g.buttonTop},
            {u"cmdクリア", u"クリア", u"伝票設定画面を消去します。登録済みデータは削除されません。",
             g.buttonLeft + 1560, g.buttonTop},
            {u"cmd閉じる", u"閉じる", u"伝票フォーム登録画面を終了します。", g.buttonLeft + 2340,
             g.buttonTop},
            {u"cmdHint", u"ヒント", u"", g.hintLeft, g.hintTop},
        };
        // The four command buttons stand 780 twips apart on one row. cmdHint has its own place and
        // no tip, and every button has an icon.
        for (const auto& b : buttons) {
            auto* button = child<QToolButton>(form, b.name);
            ASSERT_NE(button, nullptr) << qs(b.name).toStdString();
            EXPECT_EQ(button->text(), qs(b.caption));
            EXPECT_EQ(button->toolTip(), qs(b.tip));
            EXPECT_EQ(button->geometry(), zemko::ui::twipsRect(b.left, b.top, 795, 855));
            EXPECT_FALSE(button->icon().isNull());
        }

        // The sample picture and the marks over it.
        auto* picture = child<QLabel>(form, u"Picture1");
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->pixmap().isNull());
        QStringList frames;
        // The box-shaped direct children of the picture are the block frames, each carrying a
        // QLabel caption, and each must lie inside the picture.
        for (QFrame* f : picture->findChildren<QFrame*>(Qt::FindDirectChildrenOnly)) {
            if (f->frameShape() != QFrame::Box)
                continue;
            const QLabel* caption = f->findChild<QLabel*>();
            ASSERT_NE(caption, nullptr);
            frames << caption->text();
            EXPECT_TRUE(picture->rect().contains(f->geometry())) << caption->text().toStdString();
        }
        frames.sort();
        EXPECT_EQ(frames,
                  (QStringList{u"発注先名"_s, u"発注先情報"_s, u"自社名"_s, u"自社情報"_s}));
        // The marks keep off the texts printed beside the blocks: each frame is its block, the
        // title's mark stands left of the title and no lower.
        const LayoutSample sample = drawLayoutSample(g.id, picture->size());
        const QList<QRect> blocks = {sample.自社名, sample.自社情報, sample.発注先名,
                                     sample.発注先情報};
        for (QFrame* f : picture->findChildren<QFrame*>(Qt::FindDirectChildrenOnly)) {
            if (f->frameShape() == QFrame::Box) {
                EXPECT_TRUE(blocks.contains(f->geometry()));
            }
        }
        // The タイトル mark must end left of the title block and not below it.
        for (QLabel* mark : picture->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (mark->text() != u"タイトル"_s)
                continue;
            EXPECT_LE(mark->geometry().bottom(), sample.title.bottom());
            EXPECT_LE(mark->geometry().right(), sample.title.left());
        }

        // The values of the clear, since the code has no row.
        EXPECT_EQ(textOf(form, u"txtタイトル1"), u"発注書"_s);
        EXPECT_EQ(child<NumberBox>(form, u"numLM")->text(), u"0"_s);
        EXPECT_EQ(child<NumberBox>(form, u"numTM")->value().toInt(), 0);
        EXPECT_EQ(textOf(form, u"txt自社名サイズ"), u"16"_s);
        EXPECT_EQ(textOf(form, u"txt発注先名サイズ"), u"14"_s);
        EXPECT_EQ(textOf(form, u"txt発注先情報サイズ"), u"11"_s);
        EXPECT_EQ(textOf(form, u"txt自社情報サイズ"), u"11"_s);
        EXPECT_EQ(textOf(form, u"txt発注先名フォント"), u"ＭＳ Ｐ明朝"_s);
        EXPECT_FALSE(ticked(form, u"chk自社名太字"));
        EXPECT_TRUE(ticked(form, u"Chk自社情報印刷"));
        EXPECT_EQ(swatch(form), QColor(Qt::black));
        EXPECT_EQ(colourNumber(form).toInt(), 0);
    }
    // Opening all four screens shows no message box.
    EXPECT_TRUE(presenter.boxes().isEmpty());
}

TEST_F(SetPrnScreen, LoadingShowsTheStoredRowOfItsOwnCode) {
    // The two rows are inserted in reverse order, and each screen reads only its own code. A
    // stored 0 size reads as 14, a Null font stays empty, and the colour number keeps red in its
    // lowest byte: 255 shows red and 65280 shows green.
    data.execute(u"INSERT INTO 印刷情報 (型番, タイトル1, LM, 自社名サイズ, 白紙罫線色) VALUES "
                 u"('HA4B', 'B の書', 120, 0, 255), ('HA4', 'A の書', 5, 18, 65280)"_s);
    SetPrnForm* b = open(PrintLayoutScreen::HA4B);
    EXPECT_EQ(textOf(b, u"txtタイトル1"), u"B の書"_s);
    EXPECT_EQ(child<NumberBox>(b, u"numLM")->value().toInt(), 120);
    EXPECT_EQ(textOf(b, u"txt自社名サイズ"), u"14"_s) << "a stored 0 reads as the default";
    EXPECT_EQ(textOf(b, u"txt自社名フォント"), QString()) << "a Null font stays empty";
    EXPECT_EQ(swatch(b), QColor(255, 0, 0));
    EXPECT_EQ(colourNumber(b).toInt(), 255);
    SetPrnForm* a = open(PrintLayoutScreen::HA4);
    EXPECT_EQ(textOf(a, u"txtタイトル1"), u"A の書"_s);
    EXPECT_EQ(swatch(a), QColor(0, 255, 0));
}

TEST_F(SetPrnScreen, RegisterStoresConfirmsAndReloadsThePrintRecord) {
    // Register asks for confirmation (Yes is queued), stores the row, reports completion and then
    // reloads the shell's PrnInfo from the stored row.
    SetPrnForm* form = open(PrintLayoutScreen::HA4B);
    setText(form, u"txtタイトル1", u"注文書"_s);
    child<NumberBox>(form, u"numLM")->setValue(150);
    presenter.answer(zemko::ui::MessageAnswer::Yes);
    click(form, u"cmd登録");

    ASSERT_EQ(presenter.boxes().size(), 2);
    EXPECT_EQ(presenter.boxes()[0].title, u"登録の確認"_s);
    EXPECT_EQ(presenter.boxes()[0].text, u"A4白紙 Type B 伝票設定 を登録します。よろしいですか"_s);
    EXPECT_EQ(presenter.boxes()[1].title, u"登録完了"_s);
    EXPECT_EQ(presenter.boxes()[1].text, u"A4白紙 Type B 伝票設定 を登録しました。"_s);
    EXPECT_EQ(stored(u"HA4B"_s, u"タイトル1"_s), Value(u"注文書"_s));
    EXPECT_EQ(stored(u"HA4B"_s, u"LM"_s), Value(150));

    // The next print reads the stored row; the flag of the last print is the print's business.
    const zemko::shell::PrnInfoRec& rec = zemko::shell::PrnInfo[0];
    EXPECT_EQ(rec.型番, Value(u"HA4B"_s));
    EXPECT_EQ(rec.タイトル1, Value(u"注文書"_s));
    EXPECT_EQ(rec.LM, Value(150));
    EXPECT_EQ(rec.自社名サイズ, Value(16.0));
    EXPECT_FALSE(zemko::shell::PrnInfoIndex.has_value());
}

TEST_F(SetPrnScreen, RegisterAnsweredNoStoresNothingAndReloadsTheStoredRow) {
    data.execute(u"INSERT INTO 印刷情報 (型番, タイトル1) VALUES ('HA4', '注文書')"_s);
    // PrnInfo[0] is given a different title first, so the last assertion shows that a No still
    // reloads it from the stored row.
    zemko::shell::PrnInfo[0].タイトル1 = u"他の型番"_s;
    SetPrnForm* form = open();
    setText(form, u"txtタイトル1", u"見積書"_s);
    presenter.answer(zemko::ui::MessageAnswer::No);
    click(form, u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 1) << "no completion after a No";
    EXPECT_EQ(stored(u"HA4"_s, u"タイトル1"_s), Value(u"注文書"_s));
    EXPECT_EQ(textOf(form, u"txtタイトル1"), u"見積書"_s) << "the edit stays on the screen";
    EXPECT_EQ(zemko::shell::PrnInfo[0].タイトル1, Value(u"注文書"_s));
}

TEST_F(SetPrnScreen, AFailedStoreShowsTheFailureNoticeAndKeepsTheControls) {
    data.execute(u"INSERT INTO 印刷情報 (型番, タイトル1) VALUES ('HA4', '注文書')"_s);
    // The trigger makes the UPDATE fail after the Yes. The second box is an error notice: its text
    // is a fixed line, a blank line, then the database detail. The table and the controls keep
    // their values.
    data.execute(u"CREATE TRIGGER refuse BEFORE UPDATE ON 印刷情報 "
                 u"BEGIN SELECT RAISE(ABORT, 'row is locked'); END"_s);
    SetPrnForm* form = open();
    setText(form, u"txtタイトル1", u"見積書"_s);
    presenter.answer(zemko::ui::MessageAnswer::Yes);
    click(form, u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 2);
    const zemko::ui::MessageBox& notice = presenter.boxes()[1];
    EXPECT_EQ(notice.title, u"エラー"_s);
    EXPECT_EQ(notice.icon, MessageIcon::Exclamation);
    EXPECT_TRUE(notice.text.startsWith(u"印刷設定を登録できませんでした。\n\n"_s))
        << notice.text.toStdString();
    EXPECT_TRUE(notice.text.contains(u"row is locked"_s));
    EXPECT_EQ(stored(u"HA4"_s, u"タイトル1"_s), Value(u"注文書"_s));
    EXPECT_EQ(textOf(form, u"txtタイトル1"), u"見積書"_s);
}

TEST_F(SetPrnScreen, ASizeThatIsNoNumberIsNamedAndGetsTheFocus) {
    // A size that is not a number stops the register before any confirmation. The notice names the
    // row by its label, focus moves to the editor of that size box, and nothing is stored.
    SetPrnForm* form = open();
    activate(form);
    setText(form, u"txt発注先情報サイズ", u"大"_s);
    click(form, u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 1) << "no confirmation is asked";
    EXPECT_EQ(presenter.last().title, u"入力注意"_s);
    EXPECT_EQ(presenter.last().text, u"発注先情報には数字以外使用できません"_s);
    EXPECT_EQ(QApplication::focusWidget(), child<TextBox>(form, u"txt発注先情報サイズ")->editor());
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(textOf(form, u"txt発注先情報サイズ"), u"大"_s);
}

// The buttons take no focus on a click: a margin still being typed is judged before the store,
// so an entry out of range is refused with the box's notice, not stored as the earlier value
// while the box shows the typed one.
TEST_F(SetPrnScreen, AMarginStillBeingTypedIsJudgedBeforeTheStore) {
    // The stored LM of 50 is the value the box falls back to when the typed 123456 is refused.
    data.execute(u"INSERT INTO 印刷情報 (型番, LM) VALUES ('HA4', 50)"_s);
    SetPrnForm* form = open();
    activate(form);
    auto* margin = child<NumberBox>(form, u"numLM");
    margin->setFocus(Qt::TabFocusReason);
    // Lets the focus change take effect before the typing starts.
    QApplication::processEvents();
    margin->selectAll();
    QTest::keyClicks(margin, u"123456"_s);
    click(form, u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 1) << "no confirmation is asked";
    EXPECT_EQ(presenter.last().title, u"入力注意"_s);
    // After the refusal the box holds the stored 50 again, so the box and the table agree.
    EXPECT_EQ(margin->value().toInt(), 50);
    EXPECT_EQ(stored(u"HA4"_s, u"LM"_s), Value(50));

    // Typed within range, it is stored as typed.
    margin->selectAll();
    QTest::keyClicks(margin, u"75"_s);
    presenter.answer(zemko::ui::MessageAnswer::Yes);
    click(form, u"cmd登録");
    // The boxes so far are the range notice, then this register's confirmation and completion.
    ASSERT_EQ(presenter.boxes().size(), 3);
    EXPECT_EQ(presenter.last().text, u"A4白紙 伝票設定 を登録しました。"_s);
    EXPECT_EQ(stored(u"HA4"_s, u"LM"_s), Value(75));
}

TEST_F(SetPrnScreen, ATableThatCannotBeReadIsReportedOnLoading) {
    // The read fails while the screen opens: one error box whose text begins with the fixed line,
    // while the controls show the clear's values.
    data.execute(u"DROP TABLE 印刷情報"_s);
    SetPrnForm* form = open();
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().title, u"エラー"_s);
    EXPECT_TRUE(presenter.last().text.startsWith(u"印刷設定を読み込めませんでした。\n\n"_s));
    EXPECT_EQ(textOf(form, u"txtタイトル1"), u"発注書"_s) << "the screen shows its defaults";
}

TEST_F(SetPrnScreen, ClearAndReadReplaceTheControlsWithoutAsking) {
    // The dialog answers blue, QColor(0, 0, 255), which is stored as 0xff0000 with blue in the
    // third byte. The clear keeps that colour, the read replaces it with the row's 255, and
    // neither asks anything.
    data.execute(u"INSERT INTO 印刷情報 (型番, タイトル1, 白紙罫線色, 自社名フォント) "
                 u"VALUES ('HA4', '注文書', 255, NULL)"_s);
    SetPrnForm* form = open();
    dialogs.colourAnswers.push_back(QColor(0, 0, 255));
    doubleClick(form, u"Pic罫線色");
    EXPECT_EQ(colourNumber(form).toInt(), 0xff0000);

    click(form, u"cmdクリア");
    EXPECT_EQ(textOf(form, u"txtタイトル1"), u"発注書"_s);
    EXPECT_EQ(textOf(form, u"txt自社名フォント"), u"ＭＳ Ｐ明朝"_s);
    EXPECT_EQ(swatch(form), QColor(0, 0, 255)) << "the clear leaves the colour";
    EXPECT_EQ(colourNumber(form).toInt(), 0xff0000);

    click(form, u"cmd読込");
    EXPECT_EQ(textOf(form, u"txtタイトル1"), u"注文書"_s);
    EXPECT_EQ(textOf(form, u"txt自社名フォント"), QString());
    EXPECT_EQ(swatch(form), QColor(255, 0, 0)) << "the read replaces the chosen colour";
    EXPECT_EQ(colourNumber(form).toInt(), 255);
    EXPECT_TRUE(presenter.boxes().isEmpty());
}

// No answers are queued, so every dialog is cancelled and the boxes stay empty. With empty boxes
// the dialog starts on the default font, and the size falls back by row: 11 for 自社情報 and 16 for
// 自社名 and 発注先情報. Only the 自社名 row opens with the bold choice.
TEST_F(SetPrnScreen, FontDialogsOpenOnTheRowsValuesAndPresets) {
    SetPrnForm* form = open();
    for (const char16_t* name : {u"txt発注先名サイズ", u"txt自社名サイズ", u"txt発注先情報サイズ",
                                 u"txt自社情報サイズ", u"txt自社情報フォント"})
        setText(form, name, QString());
    setText(form, u"txt自社名フォント", QString());

    // Empty boxes: the default font and the dialog's preset size; a cancel changes nothing.
    doubleClick(form, u"txt自社情報サイズ");
    doubleClick(form, u"txt自社情報フォント");
    doubleClick(form, u"txt自社名フォント");
    doubleClick(form, u"txt発注先情報サイズ");
    ASSERT_EQ(dialogs.fontStarts.size(), 4u);
    EXPECT_EQ(dialogs.fontStarts[0], (FontChoice{u"ＭＳ Ｐ明朝"_s, 11, false}));
    EXPECT_EQ(dialogs.fontStarts[1], dialogs.fontStarts[0]) << "both boxes open the same dialog";
    EXPECT_EQ(dialogs.fontStarts[2], (FontChoice{u"ＭＳ Ｐ明朝"_s, 16, false}));
    EXPECT_EQ(dialogs.fontStarts[3], (FontChoice{u"ＭＳ Ｐ明朝"_s, 16, false}));
    EXPECT_EQ(dialogs.fontWithBold, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(textOf(form, u"txt自社情報サイズ"), QString());
    EXPECT_EQ(textOf(form, u"txt自社情報フォント"), QString());
    EXPECT_EQ(textOf(form, u"txt自社名フォント"), QString());

    // A size of 10.5 opens at 10.5; choosing 12 writes "12".
    setText(form, u"txt発注先名サイズ", u"10.5"_s);
    setText(form, u"txt発注先名フォント", u"IPAMincho"_s);
    dialogs.fontAnswers.push_back(FontChoice{u"IPAGothic"_s, 12, false});
    doubleClick(form, u"txt発注先名サイズ");
    EXPECT_EQ(dialogs.fontStarts.back(), (FontChoice{u"IPAMincho"_s, 10.5, false}));
    EXPECT_EQ(textOf(form, u"txt発注先名サイズ"), u"12"_s);
    EXPECT_EQ(textOf(form, u"txt発注先名フォント"), u"IPAGothic"_s);
}

// The rows that have a bold switch (自社名, 発注先名) take the bold of the chosen font, while a cancel
// leaves the switch as it is.
TEST_F(SetPrnScreen, FontDialogsAndTheBoldSwitches) {
    SetPrnForm* form = open();
    child<QCheckBox>(form, u"chk自社名太字")->setChecked(true);

    // Bold on opens bold; a regular choice unticks; a cancel leaves the box ticked.
    doubleClick(form, u"txt自社名フォント");
    EXPECT_TRUE(dialogs.fontStarts.back().bold);
    EXPECT_TRUE(ticked(form, u"chk自社名太字"));
    dialogs.fontAnswers.push_back(FontChoice{u"ＭＳ Ｐ明朝"_s, 16, false});
    doubleClick(form, u"txt自社名サイズ");
    EXPECT_FALSE(ticked(form, u"chk自社名太字"));
    dialogs.fontAnswers.push_back(FontChoice{u"ＭＳ Ｐ明朝"_s, 16, true});
    doubleClick(form, u"txt発注先名フォント");
    EXPECT_TRUE(ticked(form, u"chk発注先名太字"));

    // The rows without a switch leave both boxes alone, whatever style is chosen.
    for (const char16_t* name : {u"txt発注先情報フォント", u"txt自社情報サイズ"}) {
        dialogs.fontAnswers.push_back(FontChoice{u"IPAGothic"_s, 9, true});
        doubleClick(form, name);
        EXPECT_TRUE(ticked(form, u"chk発注先名太字"));
        EXPECT_FALSE(ticked(form, u"chk自社名太字"));
    }
    EXPECT_EQ(textOf(form, u"txt自社情報サイズ"), u"9"_s);
    EXPECT_EQ(textOf(form, u"txt発注先情報フォント"), u"IPAGothic"_s);
}

TEST_F(SetPrnScreen, ASizeThatIsNoNumberOpensNoFontDialog) {
    // A size that is not a number keeps the dialog closed for both boxes of its row, so the queued
    // answer is never used and nothing changes.
    SetPrnForm* form = open();
    setText(form, u"txt自社名サイズ", u"abc"_s);
    dialogs.fontAnswers.push_back(FontChoice{u"IPAGothic"_s, 9, true});
    doubleClick(form, u"txt自社名サイズ");
    doubleClick(form, u"txt自社名フォント");
    EXPECT_TRUE(dialogs.fontStarts.empty());
    EXPECT_EQ(textOf(form, u"txt自社名サイズ"), u"abc"_s);
    EXPECT_EQ(textOf(form, u"txt自社名フォント"), u"ＭＳ Ｐ明朝"_s);
    EXPECT_FALSE(ticked(form, u"chk自社名太字"));
}

TEST_F(SetPrnScreen, TheColourDialogOpensOnTheColourAndACancelChangesNothing) {
    // The dialog opens on the swatch's colour. A cancel (nothing queued) changes nothing.
    data.execute(u"INSERT INTO 印刷情報 (型番, 白紙罫線色) VALUES ('HA4', 255)"_s);
    SetPrnForm* form = open();
    doubleClick(form, u"Pic罫線色");
    ASSERT_EQ(dialogs.colourStarts.size(), 1u);
    EXPECT_EQ(dialogs.colourStarts[0], QColor(255, 0, 0));
    EXPECT_EQ(swatch(form), QColor(255, 0, 0));
    EXPECT_EQ(colourNumber(form).toInt(), 255);

    dialogs.colourAnswers.push_back(QColor(0, 128, 255));
    doubleClick(form, u"Pic罫線色");
    EXPECT_EQ(swatch(form), QColor(0, 128, 255));
    // QColor(0, 128, 255) becomes 128*256 + 255*65536: red in the low byte, green in the next,
    // blue above them.
    EXPECT_EQ(colourNumber(form).toInt(), 128 * 256 + 255 * 65536);
    doubleClick(form, u"Pic罫線色");
    EXPECT_EQ(dialogs.colourStarts.back(), QColor(0, 128, 255)) << "opens on the current colour";
    EXPECT_EQ(swatch(form), QColor(0, 128, 255));

    // Closed without 登録: the row keeps its colour and the next show reads it again.
    click(form, u"cmd閉じる");
    QApplication::processEvents();
    EXPECT_EQ(zemko::ui::ScreenRegistry::find(u"SetPrnHA4"_s), nullptr);
    EXPECT_EQ(stored(u"HA4"_s, u"白紙罫線色"_s), Value(255));
    form = open();
    EXPECT_EQ(swatch(form), QColor(255, 0, 0));
    EXPECT_TRUE(presenter.boxes().isEmpty()) << "closing asks nothing";
}

TEST_F(SetPrnScreen, TheColourSwatchIsReachedByTabAndOpenedByEnterOrSpace) {
    // Tab runs from the title through the margins and the swatch to the first size box. The swatch
    // opens the dialog on Return or Space only.
    SetPrnForm* form = open();
    activate(form);
    // Tab from the title: the margins, then the swatch, then the first size box.
    const QList<QWidget*> order = {
        child<NumberBox>(form, u"numLM"), child<NumberBox>(form, u"numTM"),
        child<QWidget>(form, u"Pic罫線色"), child<TextBox>(form, u"txt発注先名サイズ")->editor()};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("none"));
    }
    // Focus is set directly so that the key clicks reach the swatch.
    child<QWidget>(form, u"Pic罫線色")->setFocus(Qt::TabFocusReason);
    dialogs.colourAnswers.push_back(QColor(255, 0, 0));
    QTest::keyClick(child<QWidget>(form, u"Pic罫線色"), Qt::Key_Return);
    EXPECT_EQ(dialogs.colourStarts.size(), 1u);
    EXPECT_EQ(swatch(form), QColor(255, 0, 0));
    EXPECT_EQ(colourNumber(form).toInt(), 255);
    dialogs.colourAnswers.push_back(QColor(0, 0, 255));
    QTest::keyClick(child<QWidget>(form, u"Pic罫線色"), Qt::Key_Space);
    EXPECT_EQ(dialogs.colourStarts.size(), 2u);
    // Blue, chosen with Space, is stored as 255*65536.
    EXPECT_EQ(colourNumber(form).toInt(), 255 * 65536);
    // Other keys open nothing.
    QTest::keyClick(child<QWidget>(form, u"Pic罫線色"), Qt::Key_A);
    EXPECT_EQ(dialogs.colourStarts.size(), 2u);
}

// textBoxSizes pairs each control with its column and limit. The limit must equal the TEXT(n)
// declared in the table, and typing 300 single-byte characters stops at n.
TEST_F(SetPrnScreen, TextBoxesTakeTheSizeOfTheirColumn) {
    // The sizes are the declared ones of the table.
    for (const TextBoxSize& limit : textBoxSizes()) {
        const QString declared =
            data.scalar(u"SELECT type FROM pragma_table_info('印刷情報') WHERE name = ?"_s,
                        {limit.column})
                .toString();
        EXPECT_EQ(declared, u"TEXT("_s + QString::number(limit.size) + u')')
            << limit.column.toStdString();
    }
    SetPrnForm* form = open();
    activate(form);
    for (const TextBoxSize& limit : textBoxSizes()) {
        auto* box = form->findChild<TextBox*>(limit.control);
        ASSERT_NE(box, nullptr) << limit.control.toStdString();
        EXPECT_EQ(box->maxBytes(), limit.size);
        box->setText(QString());
        box->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(box->editor(), QString(300, u'x'));
        EXPECT_EQ(box->text(), QString(limit.size, u'x')) << limit.control.toStdString();
    }
    // A stored title longer than that is shown and kept as it is.
    const QString longTitle(300, u't');
    data.execute(u"INSERT INTO 印刷情報 (型番, タイトル1) VALUES ('HA4', ?)"_s, {longTitle});
    click(form, u"cmd読込");
    EXPECT_EQ(textOf(form, u"txtタイトル1"), longTitle);
}

TEST_F(SetPrnScreen, SizeBoxesTakeFullWidthDigits) {
    // Full-width digits are accepted both by the register and as the font dialog's start size:
    // "１０．５" is stored as 10.5.
    SetPrnForm* form = open();
    setText(form, u"txt自社名サイズ", u"１２"_s);
    setText(form, u"txt自社情報サイズ", u"１０．５"_s);
    presenter.answer(zemko::ui::MessageAnswer::Yes);
    click(form, u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 2);
    EXPECT_EQ(presenter.last().text, u"A4白紙 伝票設定 を登録しました。"_s);
    EXPECT_EQ(stored(u"HA4"_s, u"自社名サイズ"_s).toDouble(), 12);
    EXPECT_EQ(stored(u"HA4"_s, u"自社情報サイズ"_s).toDouble(), 10.5);
    // The font dialog opens on them too.
    doubleClick(form, u"txt自社名サイズ");
    ASSERT_EQ(dialogs.fontStarts.size(), 1u);
    EXPECT_EQ(dialogs.fontStarts[0].points, 12);
}

TEST_F(SetPrnScreen, ShowingAnOpenScreenKeepsItsEdits) {
    // Showing a screen that is already open returns the same form without reloading it. After a
    // close, a new show reads the defaults, because the code has no row.
    SetPrnForm* form = open();
    setText(form, u"txtタイトル1", u"見積書"_s);
    EXPECT_EQ(open(), form);
    EXPECT_EQ(textOf(form, u"txtタイトル1"), u"見積書"_s);
    click(form, u"cmd閉じる");
    QApplication::processEvents();
    form = open();
    EXPECT_EQ(textOf(form, u"txtタイトル1"), u"発注書"_s);
}

TEST_F(SetPrnScreen, TheHintButtonSetsTheHintContext) {
    // A bare Hint screen is registered so the button has something to show. The fixture's TearDown
    // deletes top-level widgets named Hint.
    zemko::ui::ScreenRegistry::registerScreen(u"Hint"_s, [] {
        auto* w = new QWidget;
        w->setObjectName(u"Hint"_s);
        return w;
    });
    SetPrnForm* form = open(PrintLayoutScreen::HA4B);
    // The button records the form name, the control name and the caption in shell globals before
    // it shows Hint.
    click(form, u"cmdHint");
    EXPECT_EQ(zemko::shell::HintFormName, u"SetPrnHA4B"_s);
    EXPECT_EQ(zemko::shell::HintCtlName, u"cmdHint"_s);
    EXPECT_EQ(zemko::shell::HintFormTitle, u"A4白紙 Type B"_s);
    EXPECT_NE(zemko::ui::ScreenRegistry::find(u"Hint"_s), nullptr);
}

} // namespace

namespace {

// Runs `act` on the modal dialog as soon as it shows.
template <typename Dialog, typename Act> void whenShown(Act act) {
    // Polls every 10 ms, because the dialog's exec blocks the caller. Once the dialog is found,
    // the timer stops and deletes itself, so act runs once.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(d);
        }
    });
    timer->start();
}

TEST(QtLayoutDialogs, TheFontDialogOpensOnTheStoredFontsStandIn) {
    // The substitutions map the stored family to an installed one. The dialog therefore shows
    // IPAPMincho at 11, yet an unchanged accept returns the stored name and 10.5.
    zemko::ui::installFontSubstitutions();
    QtLayoutDialogs dialogs;
    const FontChoice start{u"ＭＳ Ｐ明朝"_s, 10.5, true};

    QFont seen;
    whenShown<QFontDialog>([&](QFontDialog* d) {
        seen = d->currentFont();
        d->reject();
    });
    EXPECT_FALSE(dialogs.chooseFont(nullptr, start, true)) << "a cancel chooses nothing";
    EXPECT_EQ(seen.family(), u"IPAPMincho"_s);
    EXPECT_EQ(seen.pointSizeF(), 11) << "the dialog offers whole sizes";

    // Accepted with the family left alone, the stored name comes back.
    whenShown<QFontDialog>([](QFontDialog* d) { d->accept(); });
    const auto same = dialogs.chooseFont(nullptr, start, false);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->family, u"ＭＳ Ｐ明朝"_s);
    EXPECT_EQ(same->points, 10.5);

    // The IPA fonts have no bold style to pick: the dialog cannot turn bold off either.
    whenShown<QFontDialog>([](QFontDialog* d) { d->accept(); });
    const auto bold = dialogs.chooseFont(nullptr, {u"ＭＳ Ｐ明朝"_s, 16, true}, true);
    ASSERT_TRUE(bold);
    EXPECT_TRUE(bold->bold);

    // A family with a bold style says it: bold or regular as chosen.
    if (QFontDatabase::families().contains(u"DejaVu Sans"_s)) {
        for (bool chosen : {true, false}) {
            whenShown<QFontDialog>([chosen](QFontDialog* d) {
                d->setCurrentFont(QFont(u"DejaVu Sans"_s, 12));
                // Picked in the style list, as a user does: with Qt's Japanese texts loaded,
                // setCurrentFont cannot find a bold style by its translated name.
                QListView* styles = d->findChildren<QListView*>().value(1);
                ASSERT_NE(styles, nullptr);
                const QString wanted = chosen ? u"Bold"_s : u"Book"_s;
                for (int r = 0; r < styles->model()->rowCount(); ++r) {
                    const QModelIndex index = styles->model()->index(r, 0);
                    if (index.data().toString() == wanted)
                        styles->setCurrentIndex(index);
                }
                d->accept();
            });
            const auto c = dialogs.chooseFont(nullptr, {u"ＭＳ Ｐ明朝"_s, 16, !chosen}, true);
            ASSERT_TRUE(c);
            EXPECT_EQ(c->bold, chosen);
        }
    }

    // A different family that is chosen comes back as chosen, with its size.
    whenShown<QFontDialog>([](QFontDialog* d) {
        d->setCurrentFont(QFont(u"IPAGothic"_s, 12));
        d->accept();
    });
    const auto other = dialogs.chooseFont(nullptr, start, false);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->family, u"IPAGothic"_s);
    EXPECT_EQ(other->points, 12);
}

// A cancel returns nothing, and the dialog started on the given colour. An accept returns the
// colour that was set.
TEST(QtLayoutDialogs, TheColourDialogOpensOnTheColour) {
    QtLayoutDialogs dialogs;
    QColor seen;
    whenShown<QColorDialog>([&](QColorDialog* d) {
        seen = d->currentColor();
        d->reject();
    });
    EXPECT_FALSE(dialogs.chooseColour(nullptr, QColor(255, 0, 0)));
    EXPECT_EQ(seen, QColor(255, 0, 0));
    whenShown<QColorDialog>([](QColorDialog* d) {
        d->setCurrentColor(QColor(0, 0, 255));
        d->accept();
    });
    EXPECT_EQ(dialogs.chooseColour(nullptr, QColor(255, 0, 0)), QColor(0, 0, 255));
}

} // namespace
