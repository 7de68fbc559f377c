#pragma once

#include "platform/db/value.h"

#include <QString>
#include <QStringView>

namespace zemko::format {

// The text of a value under a number or date pattern, as a bound control shows it: Null and
// Empty give "", numbers (and numeric text) take the number pattern, dates the date pattern
// ("yyyy/mm/dd" with the time of day when there is no pattern), anything else its plain text.
// Without a pattern a number is shown plainly, without grouping.
QString formatValue(const zemko::Value& value, QStringView pattern);

} // namespace zemko::format
