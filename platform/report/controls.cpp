#include "platform/report/controls.h"

#include "platform/format/date_format.h"
#include "platform/format/number_format.h"

namespace zemko::report {

QString formatValue(const zemko::Value& value, QStringView outputFormat) {
    using Kind = zemko::Value::Kind;
    switch (value.kind()) {
    case Kind::Empty:
    case Kind::Null:
        return {};
    case Kind::Int:
    case Kind::Double:
    case Kind::Currency:
        return outputFormat.isEmpty() ? value.toString()
                                      : zemko::format::formatNumber(value, outputFormat);
    case Kind::Date: {
        if (!outputFormat.isEmpty())
            return zemko::format::formatDate(value, outputFormat);
        const zemko::DateTime dt = value.toDateTime();
        QString text = zemko::format::formatDate(dt.date, u"yyyy/mm/dd");
        if (dt.hasTime())
            text += u' ' + dt.time.toString(u"HH:mm:ss");
        return text;
    }
    case Kind::Text:
        if (!outputFormat.isEmpty() && zemko::format::parseNumber(value.toString()))
            return zemko::format::formatNumber(value, outputFormat);
        return value.toString();
    case Kind::Bool:
        return value.toString();
    }
    return value.toString();
}

void Field::setValue(const zemko::Value& value) {
    m_value = value;
    text = formatValue(value, outputFormat);
}

} // namespace zemko::report
