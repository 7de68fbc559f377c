#include "shell/shared_routines.h"

#include <cmath>

namespace zemko::shell {

zemko::Currency Calc端数(double value, const zemko::Value& mode) {
    constexpr double Limit = 9999999999.99;
    if (value > Limit || value < -Limit)
        return {};
    // Each step is rounded to double precision before the truncation (volatile keeps the
    // compiler from fusing or widening it).
    volatile double adjusted = value;
    const QString m = mode.kind() == zemko::Value::Kind::Text ? mode.toString() : QString();
    if (mode.kind() == zemko::Value::Kind::Text && m == u"切り捨て") {
        if (value > 0)
            adjusted = value + 0.00000001;
    } else if (mode.kind() == zemko::Value::Kind::Text && m == u"四捨五入") {
        adjusted = value > 0 ? value + 0.5 : value - 0.5;
    } else {
        adjusted = value > 0 ? value + 0.99999 : value - 0.99999;
    }
    return zemko::Currency::fromInteger(static_cast<std::int64_t>(std::trunc(adjusted)));
}

QString Format郵便番号(const QString& code) {
    if (code.isEmpty())
        return {};
    if (code.contains(u'-') || code.size() != 7)
        return code;
    return code.first(3) + u'-' + code.last(4);
}

} // namespace zemko::shell
