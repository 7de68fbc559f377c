/*
 * Builds the date box on PatternBox. accept, read and textFor convert between values and text
 * through the date patterns, and refused shows examples of the accepted forms. showCalendar makes
 * a new CalendarPopup each time and holds it through a QPointer, which turns null once the popup
 * deletes itself on close. A click or activation on a day calls pick, which sets the date, closes
 * the popup and gives the focus back to the box. showPage redraws the heading and the holiday
 * marks each time the month changes.
 */
#include "platform/ui/date_box.h"

#include "platform/format/date_format.h"
#include "platform/ui/pasted_line_breaks.h"

#include <QAction>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace zemko::ui {

// The drop-down calendar of a date box: a heading by the box's year-and-month pattern between
// two buttons that turn the month, and the month's days with the holidays in red.
class CalendarPopup final : public QFrame {
public:
    // The popup is a child of the box but opens as its own Qt::Popup window, which closes when the
    // user clicks outside it.
    CalendarPopup(DateBox* box, QDate start, const HolidayList& holidays,
                  const QString& headingPattern)
        : QFrame(box, Qt::Popup), m_holidays(holidays), m_headingPattern(headingPattern) {
        // Closing, from pick or from a click outside, also deletes the popup, and that clears the
        // box's m_popup.
        setAttribute(Qt::WA_DeleteOnClose);
        setFrameStyle(QFrame::Box | QFrame::Plain);

        auto* previous = new QToolButton(this);
        previous->setArrowType(Qt::LeftArrow);
        auto* next = new QToolButton(this);
        next->setArrowType(Qt::RightArrow);
        m_heading = new QLabel(this);
        m_heading->setAlignment(Qt::AlignCenter);
        m_calendar = new QCalendarWidget(this);
        m_calendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
        // The built-in bar is hidden because the heading label and the arrow buttons take its
        // place, so the heading follows the box's own pattern.
        m_calendar->setNavigationBarVisible(false);
        m_calendar->setFirstDayOfWeek(Qt::Sunday);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);

        auto* bar = new QHBoxLayout;
        bar->addWidget(previous);
        bar->addWidget(m_heading, 1);
        bar->addWidget(next);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addLayout(bar);
        layout->addWidget(m_calendar);

        connect(previous, &QToolButton::clicked, m_calendar, &QCalendarWidget::showPreviousMonth);
        connect(next, &QToolButton::clicked, m_calendar, &QCalendarWidget::showNextMonth);
        // Every page change, whether by the arrows or by moving the selection into another month,
        // redraws the heading and the holidays.
        connect(m_calendar, &QCalendarWidget::currentPageChanged, this,
                [this](int year, int month) { showPage(year, month); });
        connect(m_calendar, &QCalendarWidget::clicked, box, [box](QDate d) { box->pick(d); });
        // A mouse click arrives as clicked, and Enter or a double click arrives as activated; both
        // put the day into the box.
        connect(m_calendar, &QCalendarWidget::activated, box, [box](QDate d) { box->pick(d); });

        m_calendar->setSelectedDate(start);
        m_calendar->setCurrentPage(start.year(), start.month());
        // The page may already be start's month, and then no currentPageChanged comes, so the
        // first page is drawn here directly.
        showPage(start.year(), start.month());
    }

    QCalendarWidget* calendar() const { return m_calendar; }
    QLabel* heading() const { return m_heading; }

private:
    void showPage(int year, int month) {
        m_heading->setText(format::formatDate(QDate(year, month, 1), m_headingPattern));
        // A page also shows days of the months before and after, which may lie in the
        // neighbouring years.
        m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
        QTextCharFormat holiday;
        holiday.setForeground(Qt::red);
        // Holidays from three years are marked; for example, a January 2025 page also shows the
        // last days of December 2024.
        for (int y = year - 1; y <= year + 1; ++y) {
            for (const QDate& d : m_holidays.inYear(y))
                m_calendar->setDateTextFormat(d, holiday);
        }
    }

    // A copy taken when the popup opens, so setHolidays does not change a calendar that is already
    // open.
    HolidayList m_holidays;
    QString m_headingPattern;
    QLabel* m_heading;
    QCalendarWidget* m_calendar;
};

DateBox::DateBox(QWidget* parent) : PatternBox(parent) {
    setValidator(new PastedLineBreaks(this));
    QAction* drop =
        addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    connect(drop, &QAction::triggered, this, &DateBox::showCalendar);
}

DateBox::~DateBox() = default;

void DateBox::setPattern(const QString& pattern) {
    m_pattern = pattern;
    refresh();
}

void DateBox::setEditPattern(const QString& pattern) {
    m_editPattern = pattern;
    refresh();
}

void DateBox::showCalendar() {
    if (isReadOnly() || !isEnabled())
        return;
    // Only one popup is kept: the old one is closed, and so deleted, before the new one is made.
    if (m_popup)
        m_popup->close();
    const QDate start = date().isValid() ? date() : QDate::currentDate();
    m_popup = new CalendarPopup(this, start, m_holidays, m_headingPattern);
    // Queued, so popupClosed runs from the event loop after the popup has been destroyed, not
    // during its destruction.
    connect(m_popup, &QObject::destroyed, this, &DateBox::popupClosed, Qt::QueuedConnection);
    m_popup->adjustSize();
    // Opens just below the box's bottom-left corner, in screen coordinates.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    // The calendar gets the focus so that the arrow keys and Enter work straight away.
    m_popup->calendar()->setFocus();
}

QCalendarWidget* DateBox::calendar() const {
    return m_popup ? m_popup->calendar() : nullptr;
}

QLabel* DateBox::calendarHeading() const {
    return m_popup ? m_popup->heading() : nullptr;
}

void DateBox::pick(QDate date) {
    // The date is set before the popup closes, and the focus then goes back to the box.
    setDate(date);
    if (m_popup)
        m_popup->close();
    setFocus(Qt::PopupFocusReason);
}

QString DateBox::refusalText() const {
    // Examples of the date held (today's when the box is empty) in the forms the box reads.
    const QDate sample = date().isValid() ? date() : QDate::currentDate();
    QStringList forms;
    // Duplicates are dropped. With the default edit pattern "yyyy/mm/dd" the first two examples
    // are the same, so only two forms are shown.
    for (const QString& pattern : {editPattern(), u"yyyy/mm/dd"_s, u"yyyymmdd"_s}) {
        const QString form = format::formatDate(sample, pattern);
        if (!forms.contains(form))
            forms.append(form);
    }
    // Joining with "」「" puts each example in its own brackets.
    return u"存在する日付を「%1」のように入力してください。"_s.arg(forms.join(u"」「"_s));
}

void DateBox::refused() {
    noticeRefusal(refusalText());
}

zemko::Value DateBox::accept(const zemko::Value& value) const {
    // Nothing and any value that gives no valid date both become Null, so the box holds either
    // Null or a valid date.
    if (value.isNothing())
        return zemko::Value::null();
    const QDate d = value.toDate();
    return d.isValid() ? zemko::Value(d) : zemko::Value::null();
}

QString DateBox::textFor(const zemko::Value& value, bool editing) const {
    // While editing, editPattern() is used, and it falls back to pattern() when it is not set.
    return format::formatDate(value, editing ? editPattern() : m_pattern);
}

std::optional<zemko::Value> DateBox::read(const QString& text) const {
    // Returns nullopt when the text is no date under the edit pattern.
    if (const std::optional<QDate> d = format::parseDate(text, editPattern()))
        return zemko::Value(*d);
    return std::nullopt;
}

void DateBox::keyPressEvent(QKeyEvent* e) {
    // Alt is tested as one bit, so Alt+Shift+Down also opens the calendar.
    if (e->key() == Qt::Key_F4 ||
        (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier))) {
        showCalendar();
        e->accept();
        return;
    }
    PatternBox::keyPressEvent(e);
}

} // namespace zemko::ui
