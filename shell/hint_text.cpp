/*
 * Reads, replaces and deletes YoltHint rows keyed by FormName and CtlName. All three share one
 * WHERE clause with the two names bound as parameters.
 */
#include "shell/hint_text.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

namespace {

const QString PairCondition = u"FormName = ? AND CtlName = ?"_s;

} // namespace

std::optional<QString> ReadHintText(zemko::db::Database& work, const HintPair& pair) {
    zemko::db::Query q = work.query(u"SELECT Contents FROM YoltHint WHERE " + PairCondition,
                                    {pair.formName, pair.ctlName});
    if (!q.next())
        return std::nullopt;
    const zemko::Value contents = q.value(0);
    // A Null Contents is reported the same way as a missing row, so the hint box keeps what it
    // shows.
    if (contents.isNothing())
        return std::nullopt;
    return contents.toString();
}

void StoreHintText(zemko::db::Database& work, const HintPair& pair, const QString& formTitle,
                   const QString& contents) {
    zemko::db::Transaction tx(work);
    // Deleting every row of the pair before the insert leaves exactly one row, even when the pair
    // held several. The delete and the insert commit together, and a throw skips the commit.
    work.execute(u"DELETE FROM YoltHint WHERE " + PairCondition, {pair.formName, pair.ctlName});
    work.insertRow(u"YoltHint"_s, {{u"FormName"_s, pair.formName},
                                   {u"CtlName"_s, pair.ctlName},
                                   {u"FormTitle"_s, formTitle},
                                   {u"Contents"_s, contents}});
    tx.commit();
}

void DeleteHintText(zemko::db::Database& work, const HintPair& pair) {
    zemko::db::Transaction tx(work);
    work.execute(u"DELETE FROM YoltHint WHERE " + PairCondition, {pair.formName, pair.ctlName});
    tx.commit();
}

} // namespace zemko::shell
