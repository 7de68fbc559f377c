#include "order/logic/order_history.h"

#include "order/logic/order_settings.h"
#include "order/logic/slip_failure_texts.h"
#include "order/logic/slip_read.h"
#include "platform/db/error.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

using zemko::Value;
using zemko::db::Database;

namespace {

// Two values of a group key differ; a Null on either side counts as no difference.
bool differs(const Value& a, const Value& b) {
    if (a.isNothing() || b.isNothing())
        return false;
    return !(a == b);
}

void fillHistory(Database& data, Database& work, const HistoryConditions& c) {
    QStringList where;
    zemko::db::Params params;
    if (!c.仕入先名.isEmpty()) {
        where << zemko::db::nameEquals(u"仕入先名");
        params << c.仕入先名;
    }
    if (c.開始.isValid()) {
        where << u"日付 >= ?"_s;
        params << c.開始;
    }
    if (c.終了.isValid()) {
        // Before the next day, so a stored time of day on the last day still counts.
        where << u"日付 < ?"_s;
        params << c.終了.addDays(1);
    }
    if (!c.品名.isEmpty()) {
        where << u"品名 LIKE ?" + QString::fromUtf16(zemko::db::LikeEscapeClause);
        params << zemko::db::containsPattern(c.品名);
    }
    if (c.未納品)
        where << u"済 = 0"_s;
    QString sql = u"SELECT 伝票番号, 日付, 仕入先名, 品名, 済 FROM 発注書"_s;
    if (!where.isEmpty())
        sql += u" WHERE " + where.join(u" AND ");
    // "+伝票番号" keeps SQLite from walking the slip-number index to spare the sort: on a large
    // table that visits every line in index order, where finding the lines (through the supplier
    // index or one scan) and sorting the few found is many times faster.
    sql += u" ORDER BY +伝票番号 DESC, 日付 DESC, 伝票区分, 行番号, rowid"_s;

    zemko::db::Query q = data.query(sql, params);
    Value refNumber, refDate, refSupplier;
    bool first = true;
    while (q.next()) {
        const Value number = q.value(0);
        const Value date = q.value(1);
        const Value supplier = q.value(2);
        const bool startsGroup = first || differs(date, refDate) || differs(number, refNumber) ||
                                 differs(supplier, refSupplier);
        first = false;
        if (startsGroup) {
            refNumber = number;
            refDate = date;
            refSupplier = supplier;
        }
        const Value none = Value::null();
        work.insertRow(u"w履歴リスト"_s, {{u"表示日付"_s, startsGroup ? date : none},
                                          {u"表示伝票番号"_s, startsGroup ? number : none},
                                          {u"表示仕入先名"_s, startsGroup ? supplier : none},
                                          {u"伝票番号"_s, number},
                                          {u"日付"_s, date},
                                          {u"仕入先名"_s, supplier},
                                          {u"品名"_s, q.value(3)},
                                          {u"済"_s, q.value(4).toBool()}});
    }
}

int listedLines(Database& work) {
    return static_cast<int>(
        work.scalar(u"SELECT count(*) FROM w履歴リスト WHERE 仕入先名 IS NOT NULL"_s).toInt());
}

} // namespace

zemko::Outcome<int> Read発注履歴(Database& data, Database& work,
                                 const HistoryConditions& conditions) {
    std::optional<QString> error;
    int 件数 = 0;
    try {
        // The list is a scratch copy, made again by every search: its commit need not wait for
        // the disk.
        const zemko::db::UnsyncedWrites scratch(work);
        zemko::db::Transaction t(work);
        work.execute(u"DELETE FROM w履歴リスト"_s);
        fillHistory(data, work, conditions);
        t.commit();
    } catch (const zemko::db::Error& e) {
        error = e.message();
        (void)Clear履歴(work); // the list is emptied when it can be; the search's error is shown
    }
    try {
        件数 = listedLines(work);
    } catch (const zemko::db::Error& e) {
        error = e.message();
    }
    if (error)
        return zemko::Outcome<int>::failed({{}, *error}, 件数);
    return 件数;
}

zemko::Outcome<> Clear履歴(Database& work) {
    try {
        work.execute(u"DELETE FROM w履歴リスト"_s);
        return {};
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<>::failed({{}, e.message()});
    }
}

std::optional<QStringList> AddCmb履歴品名(Database& data, const Value& 商品表示順) {
    zemko::db::Query q =
        data.query(u"SELECT 品名 FROM 商品マスタ ORDER BY " + productListOrder(商品表示順));
    bool anyRow = false;
    QStringList names;
    while (q.next()) {
        anyRow = true;
        if (!q.value(0).isNothing())
            names << q.value(0).toString();
    }
    if (!anyRow)
        return std::nullopt;
    return names;
}

ScreenMessage Confirm履歴削除Message() {
    return {u"削除"_s, u"指定確認"_s, u"発注書"_s};
}

zemko::Outcome<HistoryDeletion> Delete履歴(Database& data, Database& work) {
    HistoryDeletion r;
    std::optional<zemko::Failure> failure;
    QString listError;
    QList<std::int32_t> ticked;
    try {
        zemko::db::Query q = work.query(
            u"SELECT 伝票番号 FROM w履歴リスト WHERE チェック = 1 AND 伝票番号 IS NOT NULL "
            "ORDER BY rowid"_s);
        while (q.next()) {
            const auto n = static_cast<std::int32_t>(q.value(0).toInt());
            if (!ticked.contains(n))
                ticked << n;
        }
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<HistoryDeletion>::failed(
            {QString::fromUtf16(DeleteFailedText), e.message()});
    }
    r.anyTicked = !ticked.isEmpty();
    for (const std::int32_t number : ticked) {
        const zemko::Outcome<> d = Delete発注書(data, number);
        if (d) {
            r.deleted << number;
            try {
                work.execute(u"DELETE FROM w履歴リスト WHERE チェック = 1 AND 伝票番号 = ?"_s,
                             {number});
            } catch (const zemko::db::Error& e) {
                // The slip is gone; its row stays listed until the next search.
                if (!listError.isEmpty())
                    listError += u'\n';
                listError += e.message();
            }
        } else {
            r.failed << number;
            if (!failure)
                failure = d.failure();
        }
    }
    if (!listError.isEmpty())
        r.listRemoval = zemko::Outcome<>::failed({{}, listError});
    if (failure)
        return zemko::Outcome<HistoryDeletion>::failed(*failure, r);
    return r;
}

} // namespace zemko::order
