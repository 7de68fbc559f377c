#include "order/logic/slip_reset.h"

#include "order/logic/line_work_table.h"
#include "order/logic/order_history.h"
#include "order/logic/slip_number.h"
#include "order/logic/supplier_entry.h"
#include "platform/db/error.h"

namespace zemko::order {

namespace {

// Keeps the first failure's text.
void note(ResetWork& r, bool failed, const QString& error) {
    if (!failed || !r.ok)
        return;
    r.ok = false;
    r.error = error;
}
void note(ResetWork& r, const StepResult& step) {
    note(r, !step.ok, step.error);
}

} // namespace

ResetWork Clear発注書Work(zemko::db::Database& data, zemko::db::Database& work,
                          const OrderSettings& settings, bool full) {
    ResetWork r;
    r.full = full;
    note(r, Clear明細ワーク(work));
    if (!full)
        return r;
    note(r, SetDD品名(data, work, settings.商品表示順));
    note(r, Clear履歴(work));
    r.dd = ReadDD(data, work, u"すべて");
    note(r, !(r.dd.単位 && r.dd.備考), r.dd.error);
    try {
        r.仕入先名List = AddCmb仕入先名(data);
    } catch (const zemko::db::Error& e) {
        note(r, true, e.message());
    }
    try {
        r.履歴品名List = AddCmb履歴品名(data, settings.商品表示順);
    } catch (const zemko::db::Error& e) {
        note(r, true, e.message());
    }
    try {
        const auto next = Get次伝票番号(data);
        r.txtNo = next ? QString::number(*next) : QString();
    } catch (const zemko::db::Error& e) {
        note(r, true, e.message());
    }
    if (!r.ok)
        r.txtNo.clear();
    return r;
}

} // namespace zemko::order
