#include "order/logic/slip_reset.h"

#include "order/logic/line_work_table.h"
#include "order/logic/order_history.h"
#include "order/logic/slip_number.h"
#include "order/logic/supplier_entry.h"

namespace zemko::order {

ResetWork Clear発注書Work(zemko::db::Database& data, zemko::db::Database& work,
                          const OrderSettings& settings, bool full) {
    ResetWork r;
    r.full = full;
    Clear明細ワーク(work);
    if (!full)
        return r;
    SetDD品名(data, work, settings.商品表示順);
    Clear履歴(work);
    r.dd = ReadDD(data, work, u"すべて");
    r.仕入先名List = AddCmb仕入先名(data);
    r.履歴品名List = AddCmb履歴品名(data, settings.商品表示順);
    const auto next = Get次伝票番号(data);
    r.txtNo = next ? QString::number(*next) : QString();
    return r;
}

} // namespace zemko::order
