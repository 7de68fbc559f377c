#include "order/logic/line_operations.h"

#include "order/logic/line_work_table.h"
#include "platform/db/error.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

using zemko::Currency;
using zemko::Value;
using zemko::db::Database;
using Status = LineOperation::Status;

namespace {

const QString 明細Table = u"w明細"_s;
const QString Sort = u"w明細ソート"_s;

// Copies w明細 into w明細ソート in 行番号 order and returns the copy as read back.
QList<明細Line> copyToSort(Database& work) {
    work.execute(u"DELETE FROM " + Sort);
    for (const 明細Line& line : read明細(work))
        insert明細(work, Sort, line);
    return read明細Table(work, Sort);
}

// Refills w明細 from the rebuilt lines, numbering them 1, 2, … and filling up to 99 with blank
// lines.
void refill(Database& work, const QList<明細Line>& lines) {
    work.execute(u"DELETE FROM " + 明細Table);
    int n = 0;
    for (明細Line line : lines) {
        if (n == 明細行数)
            break;
        line.行番号 = ++n;
        insert明細(work, 明細Table, line);
    }
    while (n < 明細行数)
        insert明細(work, 明細Table, 明細Line::blank(++n));
}

ScreenMessage note(const char16_t* text) {
    return {u"その他"_s, u"注意"_s, QString::fromUtf16(text)};
}

bool hasName(const 明細Line& line) {
    return !line.品名.isNothing() && !line.品名.toString().isEmpty();
}

// The line with 行番号 n, or nullptr.
const 明細Line* lineAt(const QList<明細Line>& lines, int n) {
    for (const 明細Line& line : lines)
        if (!line.行番号.isNothing() && line.行番号.toInt() == n)
            return &line;
    return nullptr;
}

// Why a subtotal line cannot stand at line N, whose line is `current`; nullopt when it can. The
// checks run in this order, the first that holds giving the refusal.
std::optional<ScreenMessage> subtotalRefusal(const QList<明細Line>& lines, const 明細Line& current,
                                             int N) {
    const 明細Line* before = lineAt(lines, N - 1);
    const 明細Line* after = lineAt(lines, N + 1);
    const 明細Line* last = lineAt(lines, 明細行数);
    if (N == 1)
        return note(u"1行目には小計は作成できません。");
    if (current.小計.toBool())
        return note(u"小計行を重ねて計を作成することはできません。");
    if (before && before->小計.toBool())
        return note(u"小計の次行には小計は作成できません。");
    if (!before || !hasName(*before))
        return note(u"直前行が空白行のとき小計は作成できません。");
    if (after && after->小計.toBool())
        return note(u"小計の前行には小計は作成できません。");
    // The line that would be pushed past the last one is lost: refused while it holds anything
    // that a store would keep.
    if (last && last->holdsAnything())
        return ScreenMessage{u"行指定"_s, u"余白なし"_s, QString()};
    return std::nullopt;
}

// The sum of the amounts after the previous subtotal line (walking up from line N; or from the
// first line) and before line N.
Currency subtotalAmount(const QList<明細Line>& sorted, int N) {
    std::int64_t P = 0;
    for (auto it = sorted.crbegin(); it != sorted.crend(); ++it) {
        const std::int64_t n = it->行番号.toInt();
        if (n <= N && it->小計.toBool()) {
            P = n;
            break;
        }
    }
    Currency S;
    for (const 明細Line& line : sorted) {
        const std::int64_t n = line.行番号.toInt();
        if (n > P && n < N && !line.金額.isNothing())
            S += line.金額.toCurrency();
    }
    return S;
}

} // namespace

zemko::Outcome<LineOperation> LineDelete(Database& work, int N) {
    LineOperation r;
    if (N < 1 || N > 明細行数)
        return r;
    try {
        zemko::db::Transaction t(work);
        const QList<明細Line> sorted = copyToSort(work);
        QList<明細Line> rebuilt;
        for (const 明細Line& line : sorted) {
            const std::int64_t n = line.行番号.toInt();
            if (n != N)
                rebuilt << line;
        }
        refill(work, rebuilt);
        t.commit();
        r.status = Status::Done;
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<LineOperation>::failed({{}, e.message()});
    }
    return r;
}

zemko::Outcome<LineOperation> Create小計(Database& work, int N) {
    LineOperation r;
    if (N < 1 || N > 明細行数)
        return r;
    try {
        const QList<明細Line> lines = read明細(work);
        const 明細Line* current = lineAt(lines, N);
        if (!current)
            return r;
        if (const std::optional<ScreenMessage> refusal = subtotalRefusal(lines, *current, N)) {
            r.status = Status::Refused;
            r.refusal = *refusal;
            return r;
        }

        zemko::db::Transaction t(work);
        const QList<明細Line> sorted = copyToSort(work);
        const Currency S = subtotalAmount(sorted, N);
        明細Line subtotal = 明細Line::blank(N);
        subtotal.品名 = QString::fromUtf16(小計品名);
        subtotal.金額 = S;
        subtotal.小計 = true;

        QList<明細Line> rebuilt;
        bool inserted = false;
        for (const 明細Line& line : sorted) {
            if (!inserted && line.行番号.toInt() >= N) {
                rebuilt << subtotal;
                inserted = true;
            }
            rebuilt << line;
        }
        if (!inserted)
            rebuilt << subtotal;
        refill(work, rebuilt);
        t.commit();
        r.status = Status::Done;
        r.subtotal = S;
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<LineOperation>::failed({{}, e.message()});
    }
    return r;
}

} // namespace zemko::order
