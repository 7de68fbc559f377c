// The order screen sees what the master screens store only when it next reads the masters: at
// its next full reset and at the next look-up of a typed supplier name.
#include "masters/code/logic/code_table.h"
#include "masters/supplier/logic/supplier_detail.h"
#include "zemko_fixture.h"

using namespace zemko::test;
using namespace Qt::Literals::StringLiterals;

namespace {

using MasterChanges = OrderScreen;

QStringList items(QComboBox* combo) {
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

QStringList units(zemko::ui::GridDropDown* dropDown) {
    QStringList list;
    for (int row = 0; row < dropDown->rowCount(); ++row)
        list << dropDown->text(row, 0);
    return list;
}

TEST_F(MasterChanges, SeenAtTheNextFullResetAndTheNextLookUpOfATypedName) {
    using zemko::shell::DataDB;
    using zemko::shell::WorkDB;
    open();
    auto* suppliers = child<zemko::ui::ComboBox>(u"cmb仕入先名");
    auto* unitList = child<zemko::ui::GridDropDown>(u"DD単位参照");

    // What the supplier master's panel and the code master store.
    ASSERT_TRUE(zemko::masters::Entry仕入先詳細(
                    DataDB, {u"福岡商会"_s, u"福岡市"_s, u"ふくおか"_s, u"様"_s})
                    .ok());
    ASSERT_TRUE(zemko::masters::Readコード表(DataDB, WorkDB, u"単位"_s).ok());
    WorkDB.execute(u"UPDATE wコードマスタ SET sname = 'ダース' WHERE code = '01'"_s);
    ASSERT_TRUE(zemko::masters::Entryコード表(DataDB, WorkDB, u"単位"_s).ok());

    // Nothing is pushed to the open screen.
    EXPECT_FALSE(items(suppliers).contains(u"福岡商会"_s));
    EXPECT_FALSE(units(unitList).contains(u"ダース"_s));

    // A typed name is looked up afresh.
    focus(suppliers);
    suppliers->setText(u"福岡商会"_s);
    leave();
    EXPECT_EQ(text(u"txt仕入先情報"), u"福岡市"_s);
    EXPECT_EQ(text(u"cmb敬称"), u"様"_s);

    // The full reset reads the lists again.
    click(u"cmdクリア");
    EXPECT_TRUE(items(suppliers).contains(u"福岡商会"_s));
    EXPECT_TRUE(units(unitList).contains(u"ダース"_s));
}

} // namespace
