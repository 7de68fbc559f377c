// The slip number box and the slip's date box as the user drives them: typed keys, Tab, and real
// modal message boxes that take the activation and the focus and give them back, then a store.
#include "zemko_fixture.h"

#include "platform/ui/date_box.h"

#include "tests/support/number_box_entries.h"

#include <QTimer>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

using namespace zemko::test;
using zemko::Value;
using zemko::ui::MessageAnswer;
using zemko::ui::MessageBox;

namespace {

// Shows every box as the program does, a modal QMessageBox, and presses Enter on it as soon as
// it is up (its default button: Yes on a question, OK on a notice). Records what was shown.
class EnterPressingPresenter final : public zemko::ui::MessagePresenter {
public:
    MessageAnswer present(const MessageBox& box) override {
        boxes.append(box);
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, &timer, [&timer] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            timer.stop();
            QTest::keyClick(modal, Qt::Key_Enter);
        });
        timer.start();
        return m_real.present(box);
    }
    QList<MessageBox> boxes;

private:
    zemko::ui::QtMessagePresenter m_real;
};

class SlipNumberBox : public OrderScreen {
protected:
    void SetUp() override {
        OrderScreen::SetUp();
        storeSlip(2, u"二番商会"_s, QDate(2006, 7, 2), {{u"品二"_s, 2, 100, 200}});
        storeSlip(3, u"三番物産"_s, QDate(2006, 7, 3), {{u"品三"_s, 3, 100, 300}});
        zemko::shell::DataDB.execute(u"UPDATE 自社情報 SET 最大発注書番号 = 3"_s);
        open();
    }

    QWindow* window() const { return screen->windowHandle(); }

    // Keys go where the keyboard of a real window sends them: to the window's focus widget.
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
        QApplication::processEvents();
    }
    void press(Qt::Key key) {
        QTest::keyClick(window(), key);
        QApplication::processEvents();
    }
    // A click into the number box, everything in it selected, the text typed, then Tab.
    void enterNumber(const QString& text) {
        auto* edit = child<zemko::ui::TextBox>(u"txtNo")->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton);
        QApplication::processEvents();
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        type(text);
        press(Qt::Key_Tab);
    }
    // After a refusal the focus is back in the box, which is empty: the user types at once.
    void retypeNumber(const QString& text) {
        type(text);
        press(Qt::Key_Tab);
    }

    QString storedItem(int number) {
        return data(u"SELECT 品名 FROM 発注書 WHERE 伝票番号 = ? ORDER BY 行番号"_s, {number})
            .toString();
    }
    QString storedSupplier(int number) {
        return data(u"SELECT 仕入先名 FROM 発注書ヘッダ WHERE 伝票番号 = ?"_s, {number}).toString();
    }
    int slipsStored() { return data(u"SELECT COUNT(*) FROM 発注書ヘッダ"_s).toInt(); }

    EnterPressingPresenter user;
    zemko::ui::ScopedPresenter realBoxes{user};
};

const QString NotANumber = u"伝票番号には数字以外使用できません"_s;
const QString OutOfRange = u"伝票番号が指定範囲外です。確認してください"_s;

// After a refused number, the next valid number loads its slip, and a store keeps each slip's
// own lines under its own number.
TEST_F(SlipNumberBox, AValidNumberAfterARefusalLoadsItsSlip) {
    const struct {
        const char16_t* refused;
        const QString& message;
    } cases[] = {{u"abc", NotANumber}, {u"0", OutOfRange}};
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.refused).toStdString());
        enterNumber(u"2"_s);
        ASSERT_EQ(text(u"cmb仕入先名"), u"二番商会"_s);

        user.boxes.clear();
        enterNumber(s(c.refused));
        ASSERT_EQ(user.boxes.size(), 1);
        EXPECT_EQ(user.boxes[0].text, c.message);
        EXPECT_EQ(text(u"txtNo"), QString());

        retypeNumber(u"3"_s);
        EXPECT_EQ(user.boxes.size(), 1); // no further box
        EXPECT_EQ(text(u"txtNo"), u"3"_s);
        EXPECT_EQ(text(u"cmb仕入先名"), u"三番物産"_s);
        EXPECT_EQ(lines()->text(0, col(明細列::品名)), u"品三"_s);

        user.boxes.clear();
        click(u"cmd登録");
        ASSERT_EQ(user.boxes.size(), 2); // the question, then the completion
        EXPECT_EQ(storedSupplier(3), u"三番物産"_s);
        EXPECT_EQ(storedItem(3), u"品三"_s);
        EXPECT_EQ(storedSupplier(2), u"二番商会"_s);
        EXPECT_EQ(storedItem(2), u"品二"_s);
    }
}

// Every invalid text is refused, also right after another refusal; the store then finds no
// number and stores nothing.
TEST_F(SlipNumberBox, EveryInvalidNumberIsRefusedAlsoAfterARefusal) {
    enterNumber(u"2"_s);
    ASSERT_EQ(text(u"cmb仕入先名"), u"二番商会"_s);
    user.boxes.clear();
    enterNumber(u"abc"_s);
    retypeNumber(u"0"_s);
    ASSERT_EQ(user.boxes.size(), 2);
    EXPECT_EQ(user.boxes[0].text, NotANumber);
    EXPECT_EQ(user.boxes[1].text, OutOfRange);
    EXPECT_EQ(text(u"txtNo"), QString());
    EXPECT_EQ(text(u"cmb仕入先名"), u"二番商会"_s); // nothing was loaded

    user.boxes.clear();
    click(u"cmd登録");
    ASSERT_EQ(user.boxes.size(), 1);
    EXPECT_EQ(user.boxes[0].text, u"入力必須項目が空白です。"_s);
    EXPECT_EQ(slipsStored(), 2);
    EXPECT_EQ(storedItem(2), u"品二"_s);
    EXPECT_EQ(storedItem(3), u"品三"_s);
}

// A date that cannot be read is refused behind a real message box: once it is closed, the date
// before is back in the box, selected, with the focus, so that the date typed next replaces it;
// the slip is stored with that date.
TEST_F(SlipNumberBox, AWrongDateIsNoticedAndTheDateTypedNextReplacesIt) {
    enterNumber(u"2"_s);
    auto* date = child<zemko::ui::DateBox>(u"dt日付");
    ASSERT_EQ(date->date(), QDate(2006, 7, 2));
    user.boxes.clear();
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(10, date->height() / 2));
    QApplication::processEvents();
    QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
    type(u"2026/13/40"_s);
    press(Qt::Key_Tab);
    ASSERT_EQ(user.boxes.size(), 1);
    EXPECT_EQ(user.boxes[0].title, u"入力注意"_s);
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(date->date(), QDate(2006, 7, 2));
    EXPECT_EQ(date->selectedText(), date->text());

    type(u"2026/12/24"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(user.boxes.size(), 1); // no further box
    EXPECT_EQ(date->date(), QDate(2026, 12, 24));
    user.boxes.clear();
    click(u"cmd登録");
    ASSERT_EQ(user.boxes.size(), 2); // the question, then the completion
    EXPECT_EQ(data(u"SELECT 日付 FROM 発注書ヘッダ WHERE 伝票番号 = 2"_s),
              Value(QDate(2026, 12, 24)));
}

// The same for a number: behind a real message box the number before comes back selected, and
// the number typed next replaces it.
TEST_F(SlipNumberBox, AWrongAmountIsNoticedAndTheNumberTypedNextReplacesIt) {
    auto* amount = child<zemko::ui::NumberBox>(u"num発注金額");
    amount->setValue(777);
    user.boxes.clear();
    QTest::mouseClick(amount, Qt::LeftButton);
    QApplication::processEvents();
    QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
    type(u"1a2"_s);
    press(Qt::Key_Tab);
    ASSERT_EQ(user.boxes.size(), 1);
    EXPECT_EQ(user.boxes[0].title, u"入力注意"_s);
    EXPECT_TRUE(amount->hasFocus());
    EXPECT_EQ(amount->selectedText(), amount->text());
    type(u"42"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(user.boxes.size(), 1);
    EXPECT_EQ(amount->value(), Value(zemko::Currency::fromInteger(42)));
}

// Every number box of the screen that the user can type into takes the table of entries as the
// number typed or refuses it, never digits joined across a character it cannot take.
class OrderNumberBoxes : public OrderScreen {};

TEST_F(OrderNumberBoxes, EveryNumberBoxTakesOnlyTheNumberTyped) {
    open();
    QStringList typable;
    for (auto* box : screen->findChildren<zemko::ui::NumberBox*>()) {
        if (box->isVisible() && !box->isReadOnly())
            typable << box->objectName();
    }
    EXPECT_EQ(typable, QStringList{u"num発注金額"_s});
    expectNumberBoxEntries(child<zemko::ui::NumberBox>(u"num発注金額"), 777);
}

} // namespace
