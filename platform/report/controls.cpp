/*
 * Stores a field's value and rewrites its text under the field's outputFormat.
 */
#include "platform/report/controls.h"

#include "platform/format/value_format.h"

namespace zemko::report {

void Field::setValue(const zemko::Value& value) {
    m_value = value;
    text = zemko::format::formatValue(value, outputFormat);
}

} // namespace zemko::report
