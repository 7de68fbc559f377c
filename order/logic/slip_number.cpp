/*
 * Checks and steps slip numbers typed as text, and keeps the highest stored order-slip number in
 * the first row of 自社情報. Check伝票番号 parses a number and checks its range, and Next and Previous
 * step a whole number by one. Get次伝票番号 turns the stored counter into the number to offer next, and
 * Set最大発注書番号 only ever raises it. Proc管理 routes "Get" and "Set" on the counter key to those two
 * and turns database errors into failed outcomes.
 */
#include "order/logic/slip_number.h"

#include "platform/db/error.h"
#include "platform/format/number_format.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

using zemko::Value;

namespace {

ScreenMessage inputMessage(const char16_t* kind) {
    return {u"入力"_s, QString::fromUtf16(kind), u"伝票番号"_s};
}

// The whole number the text stands for, as a double (exact for every slip number).
std::optional<double> wholeNumber(QStringView text) {
    const auto n = zemko::format::parseNumber(text);
    // A fraction such as "2.5" gives nullopt. The range is not checked here because clampNumber
    // handles it after the step.
    if (!n || std::trunc(*n) != *n)
        return std::nullopt;
    return *n;
}

// Stepping past either end stays at that end, so Next on 伝票番号Max gives 伝票番号Max again.
std::int32_t clampNumber(double n) {
    if (n < 伝票番号Min)
        return 伝票番号Min;
    if (n > 伝票番号Max)
        return 伝票番号Max;
    return static_cast<std::int32_t>(n);
}

} // namespace

SlipNumberCheck Check伝票番号(QStringView text) {
    SlipNumberCheck c;
    // Empty text hands back the default-constructed check with no message.
    if (text.isEmpty())
        return c;
    const auto n = zemko::format::parseNumber(text);
    if (!n) {
        c.kind = SlipNumberCheck::Kind::Refused;
        c.message = inputMessage(u"数字のみ");
        return c;
    }
    // Text that is no number is refused as 数字のみ. A number that parses but has a fraction or lies
    // out of range, such as "2.5", is refused as 範囲外.
    if (std::trunc(*n) != *n || *n < 伝票番号Min || *n > 伝票番号Max) {
        c.kind = SlipNumberCheck::Kind::Refused;
        c.message = inputMessage(u"範囲外");
        return c;
    }
    c.kind = SlipNumberCheck::Kind::Valid;
    c.number = static_cast<std::int32_t>(*n);
    return c;
}

std::optional<std::int32_t> Next伝票番号(QStringView text) {
    const auto n = wholeNumber(text);
    if (!n)
        return std::nullopt;
    return clampNumber(*n + 1);
}

std::optional<std::int32_t> Previous伝票番号(QStringView text) {
    const auto n = wholeNumber(text);
    if (!n)
        return std::nullopt;
    return clampNumber(*n - 1);
}

namespace {

const QString CounterKey = u"最大発注書番号"_s;

} // namespace

std::optional<std::int32_t> Get次伝票番号(zemko::db::Database& data) {
    zemko::db::Query q =
        data.query(u"SELECT 最大発注書番号 FROM 自社情報 ORDER BY rowid LIMIT 1"_s);
    // With no 自社情報 row, or a Null or empty counter, numbering starts at 1.
    if (!q.next())
        return 1;
    const Value counter = q.value(0);
    if (counter.isNothing() || counter.toString().isEmpty())
        return 1;
    const std::int64_t n = counter.toInt();
    // A counter already at the maximum has no next number. A counter below the minimum yields
    // 伝票番号Min instead of counter + 1.
    if (n >= 伝票番号Max)
        return std::nullopt;
    return n < 伝票番号Min ? 伝票番号Min : static_cast<std::int32_t>(n + 1);
}

void Set最大発注書番号(zemko::db::Database& data, std::int32_t stored) {
    zemko::db::Query q =
        data.query(u"SELECT rowid, 最大発注書番号 FROM 自社情報 ORDER BY rowid LIMIT 1"_s);
    if (!q.next()) {
        data.insertRow(u"自社情報"_s, {{CounterKey, stored}});
        return;
    }
    const Value rowId = q.value(0);
    const Value counter = q.value(1);
    // The counter only rises: with 50 stored, storing slip 30 leaves it at 50.
    if (counter.isNothing() || counter.toInt() < stored)
        data.updateRows(u"自社情報"_s, {{CounterKey, stored}}, u"rowid = ?"_s, {rowId});
}

zemko::Outcome<Value> Proc管理(zemko::db::Database& data, QStringView key, QStringView op,
                               const Value& value) {
    // Any other key does nothing and returns an empty value without failing.
    if (key != CounterKey)
        return Value();
    if (op == u"Get") {
        try {
            const auto next = Get次伝票番号(data);
            return next ? Value(*next) : Value();
        } catch (const zemko::db::Error& e) {
            // An empty number, and the reason for the caller.
            return zemko::Outcome<Value>::failed({{}, e.message()});
        }
    }
    if (op == u"Set") {
        // A value that is not a valid slip number is ignored, and the counter is left as it is.
        const SlipNumberCheck c = Check伝票番号(value.toString());
        if (c.kind != SlipNumberCheck::Kind::Valid)
            return Value();
        try {
            Set最大発注書番号(data, c.number);
        } catch (const zemko::db::Error& e) {
            // The counter stays; the caller shows why.
            return zemko::Outcome<Value>::failed({{}, e.message()});
        }
    }
    return Value();
}

} // namespace zemko::order
