#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

namespace zemko::ui {

// Fixed holidays given as "month/day" pairs separated by commas, such as
// "1/1,1/15,2/11,4/29,5/3,5/4,5/5,7/20,9/15,10/10,11/3,11/23,12/23"; they fall on the same day
// every year. Blanks around the items are allowed; an item that is no day of a year
// ("2/30", "x") is left out.
class HolidayList {
public:
    HolidayList() = default;
    static HolidayList parse(QStringView list);

    bool contains(QDate date) const;
    bool isEmpty() const { return m_days.isEmpty(); }
    // The holidays of one year, in the order of the list.
    QList<QDate> inYear(int year) const;

private:
    struct MonthDay {
        int month;
        int day;
    };
    QList<MonthDay> m_days;
};

} // namespace zemko::ui
