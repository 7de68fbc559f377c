#pragma once

#include "platform/db/value.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace zemko::format {

// Formats a number by a display pattern in the manner of the reports and number boxes:
//   "#,###"            whole number, grouped; 0 prints nothing
//   "#,##0"            whole number, grouped; 0 prints "0"
//   "#,##0.00"         two decimals, grouped; 0 prints "0.00"
//   "#,###.00"         two decimals, grouped, no digit before the point below one (".50")
//   "standard"         two decimals, grouped, at least one integer digit (the same as "#,##0.00")
//   "##,###,###,###", "#,###,###"  like "#,###"
//   " ###,###,###,##0" a leading blank, then like "#,##0"
//   "####0"            whole number without grouping; 0 prints "0"
// Any other pattern of '#', '0', ',' and '.' is read the same way; literal text may stand
// before and after the digits.
// Negative values get a leading "-" that stands before any literal prefix ("- 1,234" under
// " ###,###,###,##0"); a value that rounds to zero shows no sign. Values are rounded half away
// from zero to the shown decimals: Currency and Int exactly, a Double as its 15 significant
// digits (so 1.005 shows "1.01", as typed). True counts as -1. Null, Empty and an empty text
// print nothing; numeric text is formatted as its number; other text comes back as it stands.
// An empty pattern gives the plain number ("1234.5").
QString formatNumber(const zemko::Value& value, QStringView pattern);

// Reads a number as a number box shows or a user types it: blanks around it, commas grouping
// thousands (groupsThousands), a leading or trailing sign, decimals; full-width digits and signs
// are accepted. nullopt when the text is empty or not a number.
std::optional<double> parseNumber(QStringView text);

// True when the commas of a number's whole part (its digits and commas, as written) only group
// thousands: none, or a first group of one to three digits and then groups of exactly three.
// "1,5" or "1,2345" would otherwise stand for a number the user did not mean.
bool groupsThousands(QStringView wholePart);

} // namespace zemko::format
