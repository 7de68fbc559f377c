#include "order/print/line_count.h"

#include "order/logic/line_work_table.h"
#include "platform/db/error.h"
#include "shell/shared_module.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

zemko::Outcome<std::int16_t> GetLineNum請求明細(zemko::db::Database& work) {
    std::int16_t count = 0;
    try {
        // The pages must reach every line that a store keeps, so the count runs to the last line
        // that holds anything, blank lines before it included: a slip whose first line holds
        // only a remark, or whose lines stand after a gap, prints all of them.
        const QList<明細Line> lines = read明細(work);
        for (qsizetype i = 0; i < lines.size() && i < 明細行数; ++i)
            if (lines[i].holdsAnything())
                count = static_cast<std::int16_t>(i + 1);
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<std::int16_t>::failed({{}, e.message()}, count);
    }
    return count;
}

zemko::Outcome<std::int16_t> GetLineNum請求明細() {
    return GetLineNum請求明細(zemko::shell::WorkDB);
}

} // namespace zemko::order
