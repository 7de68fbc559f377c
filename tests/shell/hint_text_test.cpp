/*
 * Tests ReadHintText, StoreHintText and DeleteHintText directly on WorkDB, without any screen. A
 * HintPair of form name and button name keys each row. A store replaces the pair's row, a read
 * returns std::nullopt when there is no row or the text is null, and a delete removes only that
 * pair. When the database refuses an operation, each function throws zemko::db::Error, and a
 * refused store leaves the old row in place.
 */
#include "shell/hint_text.h"
#include "shell/shared_module.h"
#include "shell_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace zemko::shell;
using zemko::Value;

namespace {

class HintTexts : public zemko::test::ShellDatabases {
protected:
    // Counts the pair's rows with bound parameters, so the check also holds for names containing
    // quotes.
    Value count(const HintPair& pair) {
        return WorkDB.scalar(u"SELECT count(*) FROM YoltHint WHERE FormName = ? AND CtlName = ?"_s,
                             {pair.formName, pair.ctlName});
    }
    const HintPair order{u"Zemko"_s, u"cmdHint"_s};
    const HintPair order1{u"Zemko"_s, u"cmdHint1"_s};
};

TEST_F(HintTexts, StoreReplacesThePairsRowAndReadGivesItBack) {
    EXPECT_EQ(ReadHintText(WorkDB, order), std::nullopt);
    StoreHintText(WorkDB, order, u"発注書"_s, u"一回目"_s);
    StoreHintText(WorkDB, order, u"発注書 2"_s, u"二回目"_s);
    StoreHintText(WorkDB, order1, u"発注書"_s, u"別のボタン"_s);
    // Two stores for one pair leave one row holding the second title and text, while the other
    // pair keeps its own row.
    EXPECT_EQ(count(order), Value(1));
    EXPECT_EQ(ReadHintText(WorkDB, order), u"二回目"_s);
    EXPECT_EQ(ReadHintText(WorkDB, order1), u"別のボタン"_s);
    EXPECT_EQ(WorkDB.scalar(u"SELECT FormTitle FROM YoltHint WHERE CtlName = 'cmdHint'"_s),
              Value(u"発注書 2"));

    DeleteHintText(WorkDB, order);
    EXPECT_EQ(count(order), Value(0));
    EXPECT_EQ(ReadHintText(WorkDB, order), std::nullopt);
    EXPECT_EQ(ReadHintText(WorkDB, order1), u"別のボタン"_s);
}

TEST_F(HintTexts, NullTextReadsAsNoneAndNamesAreBoundValues) {
    WorkDB.insertRow(u"YoltHint"_s, {{u"FormName"_s, Value(u"Zemko")},
                                     {u"CtlName"_s, Value(u"cmdHint")},
                                     {u"Contents"_s, Value::null()}});
    EXPECT_EQ(ReadHintText(WorkDB, order), std::nullopt);
    // The quotes would alter the SQL if the names were spliced into it; the final count shows the
    // delete matched only this pair.
    const HintPair quoted{u"Frm'X"_s, u"' OR '1'='1"_s};
    StoreHintText(WorkDB, quoted, QString(), u"引用符"_s);
    EXPECT_EQ(ReadHintText(WorkDB, quoted), u"引用符"_s);
    DeleteHintText(WorkDB, quoted);
    EXPECT_EQ(count(order), Value(1)) << "only the quoted pair was deleted";
}

// A store whose new row is refused keeps the old row and passes the error on.
TEST_F(HintTexts, AFailedStoreKeepsTheOldRow) {
    StoreHintText(WorkDB, order, u"発注書"_s, u"残る"_s);
    WorkDB.execute(u"CREATE TRIGGER refuse BEFORE INSERT ON YoltHint "
                   u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    EXPECT_THROW(StoreHintText(WorkDB, order, u"発注書"_s, u"新しい"_s), zemko::db::Error);
    EXPECT_EQ(ReadHintText(WorkDB, order), u"残る"_s);
    // With the table gone, read and delete also throw rather than returning an empty result.
    WorkDB.execute(u"DROP TABLE YoltHint"_s);
    EXPECT_THROW((void)ReadHintText(WorkDB, order), zemko::db::Error);
    EXPECT_THROW(DeleteHintText(WorkDB, order), zemko::db::Error);
}

} // namespace
