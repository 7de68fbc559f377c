#pragma once

// The shared routines that need no window: rounding and the postal-code format. Those that act
// on a window (SetImeOpen, KillProcess) are in shell/window_routines.h.

#include "platform/db/currency.h"
#include "platform/db/value.h"

#include <QString>

namespace zemko::shell {

// Rounds an amount to a whole number by a rounding setting (CompanySettings 行端数 or 税端数):
// "切り捨て" truncates toward zero, except that a positive amount short of a whole number by
// less than 1e-8 (1.15 × 100 held as just under 115) counts as that number; "四捨五入" rounds
// halves away from zero; any other mode, unset included ("切り上げ"), rounds away from zero but
// drops a fraction below 0.00001. Amounts beyond ±9999999999.99 give 0.
zemko::Currency Calc端数(double value, const zemko::Value& mode);

// Writes a seven-character postal code as its first three characters, "-", its last four.
// A code that contains "-" or is not seven characters long comes back unchanged.
QString Format郵便番号(const QString& code);

} // namespace zemko::shell
