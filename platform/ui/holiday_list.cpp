/*
 * Parses comma-separated month/day items into a list of fixed days, kept in list order with any
 * duplicates. It then answers whether a date is one of them and which dates they fall on in a
 * year; both lookups walk the whole list.
 */
#include "platform/ui/holiday_list.h"

namespace zemko::ui {

HolidayList HolidayList::parse(QStringView list) {
    HolidayList result;
    for (QStringView item : list.split(u',')) {
        const auto parts = item.trimmed().split(u'/');
        if (parts.size() != 2)
            continue;
        bool okMonth = false;
        bool okDay = false;
        const int month = parts[0].trimmed().toInt(&okMonth);
        const int day = parts[1].trimmed().toInt(&okDay);
        // 2000 is a leap year, so 2/29 counts as a day of a year.
        if (okMonth && okDay && QDate::isValid(2000, month, day))
            result.m_days.append({month, day});
    }
    return result;
}

bool HolidayList::contains(QDate date) const {
    if (!date.isValid())
        return false;
    for (const MonthDay& md : m_days) {
        if (md.month == date.month() && md.day == date.day())
            return true;
    }
    return false;
}

QList<QDate> HolidayList::inYear(int year) const {
    QList<QDate> dates;
    for (const MonthDay& md : m_days) {
        // In a year that is not leap, 2/29 makes an invalid date here, so that year leaves it out.
        const QDate d(year, md.month, md.day);
        if (d.isValid())
            dates.append(d);
    }
    return dates;
}

} // namespace zemko::ui
