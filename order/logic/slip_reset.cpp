/*
 * Runs the database side of the order screen's reset and gathers the lists and slip number the
 * screen applies. Every step runs whatever happened before it. note keeps only the first failure's
 * text, and done() turns a recorded failure into a failed outcome that still carries what was
 * collected, with txtNo emptied. A partial reset stops after clearing w明細.
 */
#include "order/logic/slip_reset.h"

#include "order/logic/line_work_table.h"
#include "order/logic/order_history.h"
#include "order/logic/slip_number.h"
#include "order/logic/supplier_entry.h"
#include "platform/db/error.h"

namespace zemko::order {

namespace {

// Keeps the first failure's text.
void note(std::optional<QString>& first, bool failed, const QString& error) {
    // A later failure never replaces the first one's text.
    if (!failed || first)
        return;
    first = error;
}
void note(std::optional<QString>& first, const zemko::Outcome<>& step) {
    if (!step)
        note(first, true, step.failure()->detail);
}

} // namespace

zemko::Outcome<ResetWork> Clear発注書Work(zemko::db::Database& data, zemko::db::Database& work,
                                          const OrderSettings& settings, bool full) {
    ResetWork r;
    std::optional<QString> error;
    const auto done = [&]() -> zemko::Outcome<ResetWork> {
        if (!error)
            return r;
        r.txtNo.clear();
        return zemko::Outcome<ResetWork>::failed({{}, *error}, r);
    };
    r.full = full;
    note(error, Clear明細ワーク(work));
    if (!full)
        return done();
    note(error, SetDD品名(data, work, settings.商品表示順));
    note(error, Clear履歴(work));
    const zemko::Outcome<DropDownsRebuilt> dd = ReadDD(data, work, u"すべて");
    // A drop-down left unrebuilt counts as a failure; when the outcome itself succeeded, the
    // recorded text is empty.
    r.dd = *dd;
    note(error, !(dd->単位 && dd->備考), dd ? QString() : dd.failure()->detail);
    try {
        r.仕入先名List = AddCmb仕入先名(data);
    } catch (const zemko::db::Error& e) {
        note(error, true, e.message());
    }
    try {
        r.履歴品名List = AddCmb履歴品名(data, settings.商品表示順);
    } catch (const zemko::db::Error& e) {
        note(error, true, e.message());
    }
    try {
        const auto next = Get次伝票番号(data);
        // A counter already at the maximum gives nullopt and an empty txtNo without recording a
        // failure.
        r.txtNo = next ? QString::number(*next) : QString();
    } catch (const zemko::db::Error& e) {
        note(error, true, e.message());
    }
    return done();
}

} // namespace zemko::order
