#pragma once

#include "platform/db/value.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace zemko::format {

// Formats a date by a display pattern. Pattern letters:
//   yyyy  four-digit year          mm  month, two digits   dd  day, two digits
//   ggg   era name ("平成")         g   era letter ("H")     ee  year of the era, two digits
// Everything else is printed as it stands ("gggee年mm月dd日", "ggg ee年 mm月", "gee/mm/dd",
// "yyyy/mm/dd", "yyyymmdd" ...). The first year of an era prints as 01 ("平成01年01月08日").
// Dates before the first era (1868-09-08) print nothing for the era name and the western year
// as the era year.
QString formatDate(QDate date, QStringView pattern);
// The same for a stored value: Null and Empty print nothing; a date held as text (storage form
// "2006-07-21" or any form parseDate reads) is formatted anew; other text comes back as it
// stands.
QString formatDate(const zemko::Value& value, QStringView pattern);

// Reads back a text that formatDate printed under the pattern, and also plain "yyyy/mm/dd",
// "yyyy-mm-dd" or "yyyymmdd" input; blanks around separators and one-digit numbers are
// accepted. For patterns without a day the first of the month is returned. nullopt when the
// text is no valid date (or an era year that does not exist).
std::optional<QDate> parseDate(QStringView text, QStringView pattern);

// The Japanese eras, oldest first.
struct Era {
    QDate start;  // first day of the era
    QString name; // "平成"
    QChar letter; // 'H'
};
// The era a date falls in; nullptr before 明治.
const Era* eraOf(QDate date);
// The era with the given name or letter (either case); nullptr when there is none.
const Era* eraByName(QStringView nameOrLetter);

} // namespace zemko::format
