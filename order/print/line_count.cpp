#include "order/print/line_count.h"

#include "platform/db/error.h"
#include "shell/shared_module.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

zemko::Outcome<std::int16_t> GetLineNum請求明細(zemko::db::Database& work) {
    std::int16_t count = 0;
    try {
        auto q = work.query(u"SELECT 品名, 金額 FROM w明細 ORDER BY 行番号"_s);
        while (q.next()) {
            const zemko::Value name = q.value(0);
            const zemko::Value amount = q.value(1);
            const bool noAmount = amount.isNothing() || amount.toCurrency() == zemko::Currency();
            if (name.isNothing() && noAmount)
                break;
            ++count;
        }
    } catch (const zemko::db::Error& e) {
        // The count carries on past a failure: what was counted stands.
        return zemko::Outcome<std::int16_t>::failed({{}, e.message()}, count);
    }
    return count;
}

zemko::Outcome<std::int16_t> GetLineNum請求明細() {
    return GetLineNum請求明細(zemko::shell::WorkDB);
}

} // namespace zemko::order
