/*
 * Checks, through EXPLAIN QUERY PLAN, that each search on the postal-code table uses an index:
 * each WHERE clause is planned with bound parameters, and its plan must be one SEARCH step on an
 * index, ending with the expected condition.
 */
#pragma once

#include "platform/db/database.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace zemko::test {

using namespace Qt::Literals::StringLiterals;

// The dictionary's searches by postal code, prefecture and city narrow an index instead of
// reading the whole table (and need no sort step).
inline void expectIndexedDictionarySearches(db::Database& yubin) {
    // Each search: its WHERE and ORDER BY text, how many ? it binds, and the index condition its
    // plan must end with.
    const struct {
        const char16_t* where;
        int params;
        const char16_t* plan;
    } searches[] = {
        {u"番号 = ? ORDER BY 番号", 1, u"(番号=?)"},
        {u"番号 LIKE ? ESCAPE '\\' ORDER BY 番号", 1, u"(番号>? AND 番号<?)"},
        {u"県漢字 = ? ORDER BY 市町村かな", 1, u"(県漢字=?)"},
        {u"県漢字 = ? AND 市町村漢字 = ? ORDER BY 市町村かな, 町名かな", 2,
         u"(県漢字=? AND 市町村漢字=?)"},
        {u"県漢字 = ? AND 市町村漢字 = ? AND 町名漢字 = ? ORDER BY 市町村かな, 町名かな", 3,
         u"(県漢字=? AND 市町村漢字=?)"},
    };
    for (const auto& search : searches) {
        const QString where = QString::fromUtf16(search.where);
        // Every ? gets the same prefix pattern, so the LIKE search can be planned as a range on
        // 番号.
        const db::Params params(search.params, Value(u"100%"_s));
        db::Query q =
            yubin.query(u"EXPLAIN QUERY PLAN SELECT * FROM 郵便番号 WHERE " + where, params);
        QStringList plan;
        while (q.next())
            plan << q.value(3).toString();
        const std::string shown = QString(where + u": " + plan.join(u"; ")).toStdString();
        // A second step, such as a temporary B-tree for ORDER BY, would mean a sort; one step is
        // the index alone.
        EXPECT_EQ(plan.size(), 1) << shown;
        EXPECT_TRUE(plan.value(0).startsWith(u"SEARCH 郵便番号 USING INDEX")) << shown;
        EXPECT_TRUE(plan.value(0).endsWith(QString::fromUtf16(search.plan))) << shown;
    }
}

} // namespace zemko::test
