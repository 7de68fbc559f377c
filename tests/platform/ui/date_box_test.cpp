#include "platform/ui/date_box.h"

#include "platform/format/date_format.h"
#include "platform/ui/message_presenter.h"

#include "focus_window.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QLabel>
#include <QTextCharFormat>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using zemko::Value;
using zemko::test::FocusWindow;
using zemko::ui::DateBox;
using zemko::ui::HolidayList;

TEST(DateBox, NullWhenEmptyAndShownByPattern) {
    struct Case {
        const char16_t* pattern;
        QDate date;
        const char16_t* shown;
    };
    const Case cases[] = {
        {u"gggee年mm月dd日", QDate(2006, 7, 21), u"平成18年07月21日"},
        {u"yyyy年mm月dd日", QDate(2006, 7, 21), u"2006年07月21日"},
        {u"ggg ee年mm月dd日", QDate(2019, 5, 1), u"令和 01年05月01日"},
        {u"yyyy/mm/dd", QDate(1989, 1, 7), u"1989/01/07"},
    };
    for (const Case& c : cases) {
        DateBox box;
        box.setPattern(QString::fromUtf16(c.pattern));
        EXPECT_TRUE(box.value().isNull());
        EXPECT_EQ(box.text(), QString());
        box.setDate(c.date);
        EXPECT_EQ(box.value(), Value(c.date));
        EXPECT_EQ(box.text(), QString::fromUtf16(c.shown));
        box.setDate(QDate());
        EXPECT_TRUE(box.value().isNull());
        EXPECT_EQ(box.text(), QString());
    }
}

TEST(DateBox, TypedDatesAreReadAndOthersRefused) {
    struct Case {
        const char16_t* typed;
        Value expected;
    };
    const Case cases[] = {
        {u"平成18年07月21日", Value(QDate(2006, 7, 21))},
        {u"2006/7/21", Value(QDate(2006, 7, 21))},
        {u"20060721", Value(QDate(2006, 7, 21))},
        {u"", Value::null()},
        {u"2006/02/30", Value(QDate(2000, 1, 1))}, // refused: the date before stays
        {u"あした", Value(QDate(2000, 1, 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        zemko::ui::ScriptedPresenter user;
        zemko::ui::ScopedPresenter scoped(user);
        FocusWindow w;
        auto* box = w.add(new DateBox);
        box->setPattern(u"gggee年mm月dd日"_s);
        box->setDate(QDate(2000, 1, 1));
        FocusWindow::focus(box);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        zemko::test::typeText(box, QString::fromUtf16(c.typed));
        w.leave();
        EXPECT_EQ(box->value(), c.expected);
        // A refusal tells the user and keeps the focus in the box.
        const bool refused = c.expected == Value(QDate(2000, 1, 1));
        EXPECT_EQ(user.boxes().size(), refused ? 1 : 0);
        EXPECT_EQ(box->hasFocus(), refused);
        w.leave();
        EXPECT_EQ(box->text(), zemko::format::formatDate(c.expected, u"gggee年mm月dd日"));
    }
}

// A date pasted as a spreadsheet's cell gives it, with its line break, is taken as the date: the
// line breaks at either end of a paste are left out as it goes in, also into a date half typed.
// One inside the paste stays, and the text is refused as any other that is no date.
TEST(DateBox, LineBreaksAtTheEndsOfAPasteAreLeftOut) {
    struct Case {
        QString typed;
        QString pasted;
        QString shown; // while the box has the focus
        QDate taken;
    };
    const QDate before(2000, 1, 1);
    const Case cases[] = {
        {QString(), u"2026/12/05\n"_s, u"2026/12/05"_s, QDate(2026, 12, 5)},
        {QString(), u"2026/12/05\r\n"_s, u"2026/12/05"_s, QDate(2026, 12, 5)},
        {QString(), u"\r\n2026/12/05\n\n"_s, u"2026/12/05"_s, QDate(2026, 12, 5)},
        {u"2026/12/"_s, u"05\n"_s, u"2026/12/05"_s, QDate(2026, 12, 5)},
        {QString(), u"2026/12\n/05"_s, u"2026/12\n/05"_s, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        zemko::ui::ScriptedPresenter user;
        zemko::ui::ScopedPresenter scoped(user);
        FocusWindow w;
        auto* box = w.add(new DateBox);
        box->setDate(before);
        FocusWindow::focus(box);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        zemko::test::typeText(box, c.typed);
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), c.shown);
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(box->date(), c.taken);
        EXPECT_EQ(user.boxes().size(), c.taken == before ? 1 : 0);
    }
}

// A date that cannot be read, typed or pasted, is refused with the notice the number box gives:
// the earlier date is back, the focus stays in the box with the text selected, and the next date
// typed there is taken. Enter refuses as Tab does.
TEST(DateBox, ADateThatCannotBeReadIsRefusedWithTheNotice) {
    zemko::ui::ScriptedPresenter user;
    zemko::ui::ScopedPresenter scoped(user);
    FocusWindow w;
    auto* box = w.add(new DateBox);
    box->setPattern(u"gggee年mm月dd日"_s);
    box->setEditPattern(u"yyyy/mm/dd"_s);
    box->setDate(QDate(2026, 12, 5));
    for (const Qt::Key leaving : {Qt::Key_Tab, Qt::Key_Return}) {
        SCOPED_TRACE(int(leaving));
        user.reset();
        FocusWindow::focus(box);
        box->selectAll();
        zemko::test::typeText(box, u"2026/13/40"_s);
        QTest::keyClick(box, leaving);
        ASSERT_EQ(user.boxes().size(), 1);
        const zemko::ui::MessageBox notice = user.boxes().front();
        EXPECT_EQ(notice.title, u"入力注意"_s);
        EXPECT_EQ(notice.text,
                  u"存在する日付を「2026/12/05」「20261205」のように入力してください。"_s);
        EXPECT_EQ(notice.icon, zemko::ui::MessageIcon::Exclamation);
        EXPECT_EQ(notice.buttons, zemko::ui::MessageButtons::Ok);
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(box->date(), QDate(2026, 12, 5));
        EXPECT_EQ(box->text(), u"2026/12/05"_s);
        EXPECT_EQ(box->selectedText(), u"2026/12/05"_s);
    }
    zemko::test::typeText(box, u"2026/12/24"_s); // over the selected earlier date
    w.leave();
    EXPECT_EQ(user.boxes().size(), 1);
    EXPECT_EQ(box->date(), QDate(2026, 12, 24));
    EXPECT_EQ(box->text(), u"令和08年12月24日"_s);
    // The notice gives the form the box is edited in first.
    box->setEditPattern(QString());
    EXPECT_EQ(
        box->refusalText(),
        u"存在する日付を「令和08年12月24日」「2026/12/24」「20261224」のように入力してください。"_s);
}

TEST(DateBox, EditPatternWhileFocused) {
    FocusWindow w;
    auto* box = w.add(new DateBox);
    box->setPattern(u"gggee年mm月dd日"_s);
    box->setEditPattern(u"yyyy/mm/dd"_s);
    box->setDate(QDate(2019, 4, 30));
    EXPECT_EQ(box->text(), u"平成31年04月30日"_s);
    FocusWindow::focus(box);
    EXPECT_EQ(box->text(), u"2019/04/30"_s);
    w.leave();
    EXPECT_EQ(box->text(), u"平成31年04月30日"_s);
}

TEST(DateBox, CalendarMarksHolidaysAndPicksADay) {
    FocusWindow w;
    auto* box = w.add(new DateBox);
    box->setCalendarHeadingPattern(u"gggee年mm月"_s);
    box->setHolidays(u"1/1,1/15,2/11,4/29,5/3,5/4,5/5,7/20,9/15,10/10,11/3,11/23,12/23");
    box->setDate(QDate(2024, 1, 10));
    box->showCalendar();
    QCalendarWidget* cal = box->calendar();
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(box->calendarHeading()->text(), u"令和06年01月"_s);
    EXPECT_EQ(cal->dateTextFormat(QDate(2024, 1, 15)).foreground().color(), QColor(Qt::red));
    EXPECT_EQ(cal->dateTextFormat(QDate(2023, 12, 23)).foreground().color(), QColor(Qt::red));
    EXPECT_FALSE(cal->dateTextFormat(QDate(2024, 1, 16)).hasProperty(QTextFormat::ForegroundBrush));

    emit cal->clicked(QDate(2024, 1, 16));
    EXPECT_EQ(box->date(), QDate(2024, 1, 16));
    QApplication::processEvents();
    EXPECT_EQ(box->calendar(), nullptr);
}

TEST(HolidayList, ParsesTheListAndSkipsWhatIsNoDay) {
    const HolidayList list = HolidayList::parse(u" 1/1, 2/29 ,2/30,x,13/1,12/23");
    EXPECT_EQ(list.inYear(2024),
              (QList<QDate>{QDate(2024, 1, 1), QDate(2024, 2, 29), QDate(2024, 12, 23)}));
    EXPECT_EQ(list.inYear(2023), (QList<QDate>{QDate(2023, 1, 1), QDate(2023, 12, 23)}));
    EXPECT_TRUE(list.contains(QDate(1999, 12, 23)));
    EXPECT_FALSE(list.contains(QDate(1999, 12, 24)));
}
