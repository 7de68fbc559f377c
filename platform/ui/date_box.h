#pragma once

#include "platform/ui/holiday_list.h"
#include "platform/ui/pattern_box.h"

#include <QDate>
#include <QPointer>

class QCalendarWidget;
class QLabel;

namespace zemko::ui {

using namespace Qt::Literals::StringLiterals;

class CalendarPopup;

// A date box. Its value is Null when the box is empty, otherwise a date (a zemko::Value of
// kind Date, without a time of day).
//
// It shows the date by pattern() when it does not have the focus and by editPattern() (the same
// unless set) while it has (platform/format/date_format.h: "gggee年mm月dd日", "yyyy/mm/dd" ...).
// The user types the date in the form shown, or as "yyyy/mm/dd", "yyyy-mm-dd" or "yyyymmdd";
// line breaks at either end of a paste are left out. Text that is no date when the box loses the
// focus (or on Enter) is refused as the number box refuses a number: the box tells the user what
// it takes ("入力注意"), goes back to the date it held before, and keeps the focus.
//
// F4, Alt+Down or the arrow button opens a calendar whose heading shows the month by
// calendarHeadingPattern() and which marks the holidays; a click on a day puts it into the box.
class DateBox : public PatternBox {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    ~DateBox() override;

    // The date held; an invalid QDate when the box is empty.
    QDate date() const { return value().toDate(); }
    // An invalid date empties the box.
    void setDate(QDate date) {
        setValue(date.isValid() ? zemko::Value(date) : zemko::Value::null());
    }

    QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);
    QString editPattern() const { return m_editPattern.isEmpty() ? m_pattern : m_editPattern; }
    void setEditPattern(const QString& pattern);
    QString calendarHeadingPattern() const { return m_headingPattern; }
    void setCalendarHeadingPattern(const QString& pattern) { m_headingPattern = pattern; }

    const HolidayList& holidays() const { return m_holidays; }
    void setHolidays(const HolidayList& holidays) { m_holidays = holidays; }
    // "1/1,1/15,2/11,..." (see HolidayList).
    void setHolidays(QStringView list) { m_holidays = HolidayList::parse(list); }

    // Opens the calendar on the date held (on today's month when the box is empty).
    void showCalendar();
    // The open calendar, or nullptr.
    QCalendarWidget* calendar() const;
    // The heading of the open calendar, or nullptr.
    QLabel* calendarHeading() const;

    // The text of the notice that refuses a typed text: examples of the forms the box reads.
    QString refusalText() const;

protected:
    zemko::Value accept(const zemko::Value& value) const override;
    QString textFor(const zemko::Value& value, bool editing) const override;
    std::optional<zemko::Value> read(const QString& text) const override;
    void refused() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class CalendarPopup;
    void pick(QDate date);

    QString m_pattern = u"yyyy/mm/dd"_s;
    QString m_editPattern;
    QString m_headingPattern = u"yyyy年mm月"_s;
    HolidayList m_holidays;
    QPointer<CalendarPopup> m_popup;
};

} // namespace zemko::ui
