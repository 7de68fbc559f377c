/*
 * Turns what the user typed into an order-grid line into stored values. It looks a product up in
 * 商品マスタ, cuts and parses entries, checks number ranges, and computes a line's amount from quantity
 * and price as the grid shows them. After明細Update ties these together by the edited column. It
 * returns the changed line plus flags telling the screen which column to go back to and which
 * drop-downs to re-read. Database failures come back as a failed outcome that still carries a
 * filled value, so callers can go on with the not-found defaults.
 */
#include "order/logic/line_editing.h"

#include "order/logic/blanks.h"
#include "order/logic/master_entry.h"
#include "platform/db/error.h"
#include "platform/format/number_format.h"
#include "platform/text/cp932.h"
#include "shell/shared_routines.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

#include <optional>

namespace zemko::order {

using zemko::Value;
using zemko::db::Database;

zemko::Outcome<ProductSeekRec> Seek商品(Database& data, const Value& 品名) {
    // Every member starts at its not-found value and is overwritten only when a row is found, so a
    // failed or empty query returns the same defaults.
    ProductSeekRec r;
    r.品名 = 品名;
    r.ふりがな = Value::null();
    try {
        zemko::db::Query q =
            data.query(u"SELECT 単位, 単価, 非課税, ふりがな FROM 商品マスタ WHERE " +
                           zemko::db::nameEquals(u"品名") + u" ORDER BY rowid LIMIT 1",
                       {品名});
        if (q.next()) {
            r.単位 = q.value(0).toString();
            r.単価 = q.value(1).toCurrency();
            r.非課税 = q.value(2).toBool();
            const Value reading = q.value(3);
            // An Empty reading becomes Null, so callers see a single "no reading" value.
            r.ふりがな = reading.isNothing() ? Value::null() : reading;
        }
    } catch (const zemko::db::Error& e) {
        // The members keep the values of a product that is not in the master.
        return zemko::Outcome<ProductSeekRec>::failed({{}, e.message()}, r);
    }
    return r;
}

QString Cut品名(QStringView text) {
    // The length test comes first so that a fitting text is returned exactly as typed, with no cut
    // applied.
    if (zemko::text::cp932Length(text) <= 品名MaxBytes)
        return text.toString();
    return zemko::text::cutToCp932Bytes(text, 品名MaxBytes);
}

std::optional<double> parse数値(QStringView text) {
    return zemko::format::parseNumber(text);
}

namespace {

// Null and unparsable text both count as in range, leaving their refusal to the entry check. The
// bound is inclusive on both sides: for 数量, 999999.99 passes and 1000000 fails.
bool withinBound(const Value& v, double bound) {
    if (v.isNothing())
        return true;
    double d;
    if (v.kind() == Value::Kind::Text) {
        const auto parsed = parse数値(v.toString());
        if (!parsed)
            return true; // not a number: the entry check refuses it, not the range
        d = *parsed;
    } else {
        d = v.toDouble();
    }
    return d <= bound && d >= -bound;
}

constexpr double 数量Bound = 999999.99;
constexpr double 単価Bound = 99999999.99;
constexpr double 金額Bound = 9999999999.0;
// Calc端数 gives 0 beyond this; such a product is refused instead.
constexpr double ProductBound = 9999999999.99;

// Only a Text setting can turn decimals on. "数量+単価" turns them on for both columns, "数量" or "単価"
// for that column alone, and anything else leaves the "#,###" pattern.
bool showsDecimals(const Value& 小数, bool quantity) {
    if (小数.kind() != Value::Kind::Text)
        return false;
    const QString s = 小数.toString();
    if (s == u"数量+単価")
        return true;
    return quantity ? s == u"数量" : s == u"単価";
}

// The number the grid shows for a cell, as the user sees it; nullopt for an empty cell.
std::optional<double> shownNumber(const Value& v, const QString& pattern) {
    // The value is formatted and parsed back, so the number used is the one displayed. Under
    // "#,###" a 0 formats to an empty text, parses to nullopt, and so yields no amount.
    if (v.isNothing())
        return std::nullopt;
    return parse数値(zemko::format::formatNumber(v, pattern));
}

bool isNumericColumn(明細列 c) {
    return c == 明細列::数量 || c == 明細列::単価 || c == 明細列::金額;
}

} // namespace

bool 数量InRange(const Value& v) {
    return withinBound(v, 数量Bound);
}
bool 単価InRange(const Value& v) {
    return withinBound(v, 単価Bound);
}
bool 金額InRange(const Value& v) {
    return withinBound(v, 金額Bound);
}

CellEntryCheck Check明細Entry(明細列 column, const QString& typed) {
    // A numeric entry that parses is accepted as typed, not as the parsed number.
    if (isNumericColumn(column))
        return {parse数値(typed).has_value(), typed};
    if (column == 明細列::品名)
        return {true, Cut品名(typed)};
    return {true, typed};
}

QString 数量Pattern(const Value& 小数) {
    return showsDecimals(小数, true) ? u"Standard"_s : u"#,###"_s;
}

QString 単価Pattern(const Value& 小数) {
    return showsDecimals(小数, false) ? u"Standard"_s : u"#,###"_s;
}

LineAmount Calc明細金額(const Value& 数量, const Value& 単価, const Value& 行端数,
                        const Value& 小数) {
    const auto q = shownNumber(数量, 数量Pattern(小数));
    const auto p = shownNumber(単価, 単価Pattern(小数));
    // An empty quantity or price gives a Null amount with no overflow.
    if (!q || !p)
        return {Value::null(), false};
    const double product = *p * *q;
    // The negated comparison also sends a NaN product to overflow, and Calc端数 is then never
    // called.
    if (!(product <= ProductBound && product >= -ProductBound))
        return {Value::null(), true};
    return {zemko::shell::Calc端数(product, 行端数), false};
}

zemko::Outcome<LineEdit> After明細Update(明細列 column, const 明細Line& line, Database& data,
                                         Database& work, const OrderSettings& settings) {
    LineEdit r;
    std::optional<zemko::Failure> failure;
    // The caller's line is copied, and all changes go to the copy returned in r.
    r.line = line;
    明細Line& l = r.line;
    auto emptyIfBlank = [](const QString& s) {
        return s.isEmpty() ? Value::null() : Value(s);
    };

    switch (column) {
    case 明細列::品名: {
        // Only half-width blanks are trimmed, and the trimmed name is both looked up and stored.
        const QString name = trimBlanks(l.品名.isNothing() ? QString() : l.品名.toString());
        const zemko::Outcome<ProductSeekRec> seek = Seek商品(data, name);
        if (!seek)
            failure =
                zemko::Failure{QString::fromUtf16(ProductReadFailedText), seek.failure()->detail};
        l.品名 = emptyIfBlank(name);
        l.単位 = emptyIfBlank(seek->単位);
        // A zero price from the master is shown as an empty cell.
        l.単価 = seek->単価 == zemko::Currency() ? Value::null() : Value(seek->単価);
        l.非課税 = seek->非課税;
        l.ふりがな = seek->ふりがな.isNothing() || seek->ふりがな.toString().isEmpty()
                         ? Value::null()
                         : seek->ふりがな;
        break;
    }
    case 明細列::数量:
    case 明細列::単価: {
        Value& edited = l.field(column);
        const bool inRange = column == 明細列::数量 ? 数量InRange(edited) : 単価InRange(edited);
        if (!inRange) {
            edited = Value::null();
            r.returnToColumn = column;
        }
        LineAmount amount = Calc明細金額(l.数量, l.単価, settings.行端数, settings.小数);
        if (amount.overflow) {
            // The edited cell is treated as out of range; with it empty there is no amount.
            edited = Value::null();
            r.returnToColumn = column;
            // The second call sees the emptied cell, so it returns a Null amount without overflow.
            amount = Calc明細金額(l.数量, l.単価, settings.行端数, settings.小数);
        }
        l.金額 = amount.金額;
        r.setLinesEdited = true;
        break;
    }
    // The amount column is only range-checked and never recomputed from 数量 and 単価.
    case 明細列::金額:
        if (!金額InRange(l.金額)) {
            l.金額 = Value::null();
            r.returnToColumn = column;
        }
        r.setLinesEdited = true;
        break;
    case 明細列::単位:
    case 明細列::備考: {
        const Value& text = l.field(column);
        // Null or empty text skips the code-table entry altogether.
        if (!text.isNothing() && !text.toString().isEmpty()) {
            const QString kind = fieldName(column);
            const zemko::Outcome<bool> entry = AutoEntryコードマスタ(data, kind, text);
            if (!entry)
                failure = zemko::Failure{QString::fromUtf16(CodeEntryFailedText),
                                         entry.failure()->detail};
            // The drop-downs are rebuilt only when the entry reports true.
            if (*entry) {
                const zemko::Outcome<DropDownsRebuilt> dd = ReadDD(data, work, kind);
                r.reload単位 = dd->単位;
                r.reload備考 = dd->備考;
                if (!dd)
                    failure =
                        zemko::Failure{QString::fromUtf16(ListNotShownText), dd.failure()->detail};
            }
        }
        break;
    }
    default:
        break;
    }
    // The failure carries r, so the screen still gets the line filled with its defaults.
    if (failure)
        return zemko::Outcome<LineEdit>::failed(*failure, r);
    return r;
}

} // namespace zemko::order
