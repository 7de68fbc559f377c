/*
 * Checks that the column descriptions from SettingsColumns and PrintInfoColumns match the tables
 * in the delivered main database, and that settingsColumn and printInfoColumn accept only
 * described names. checkAgainstTable compares each description's kind and text size with the
 * column info DataDB reports. The tests then compare the set of described names with the delivered
 * column names.
 */
#include "platform/db/column_type.h"
#include "shell/settings_tables.h"
#include "shell_fixture.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

using namespace zemko::shell;

namespace {

class SettingsTables : public zemko::test::ShellDatabases {
protected:
    // Every described column matches the delivered table: it is there, holds what its kind says
    // and has the declared text size. Gives the names described.
    template <typename Column>
    QSet<QString> checkAgainstTable(const QString& table, const std::vector<Column>& described) {
        // Delivered columns are indexed by name. A missing name yields a default ColumnInfo from
        // value(), so only the contains check reports that it is missing.
        QHash<QString, zemko::db::ColumnInfo> delivered;
        for (const zemko::db::ColumnInfo& info : DataDB.columns(table))
            delivered.insert(info.name, info);
        QSet<QString> names;
        for (const Column& column : described) {
            const QString name = QString::fromUtf16(column.name);
            names << name;
            // This names the table and column in any failure below.
            SCOPED_TRACE(table.toStdString() + "." + name.toStdString());
            EXPECT_TRUE(delivered.contains(name));
            const zemko::db::ColumnInfo& info = delivered.value(name);
            using DbType = zemko::db::ColumnType;
            switch (column.kind) {
            case ColumnKind::Text: {
                EXPECT_EQ(info.type, DbType::Text);
                // A text size of 0 means a plain TEXT declaration; otherwise size 50 must read
                // TEXT(50). The comparison is uppercased, so letter case in the schema does not
                // matter.
                const QString declared =
                    column.textSize == 0 ? u"TEXT"_s : u"TEXT(%1)"_s.arg(column.textSize);
                EXPECT_EQ(info.declaredType.toUpper(), declared);
                break;
            }
            case ColumnKind::Size:
                // A size may be stored as a whole number or a fraction, such as the 14.5 in the
                // print-info loader test.
                EXPECT_TRUE(info.type == DbType::Integer || info.type == DbType::Double);
                break;
            case ColumnKind::Whole:
            case ColumnKind::Colour:
                EXPECT_EQ(info.type, DbType::Integer);
                break;
            case ColumnKind::Bool:
                EXPECT_EQ(info.type, DbType::Boolean);
                break;
            }
        }
        // A name described twice collapses in the set, so a set smaller than the list reveals the
        // duplicate.
        EXPECT_EQ(names.size(), qsizetype(described.size())) << "a column described twice";
        return names;
    }

    QSet<QString> deliveredColumns(const QString& table) {
        QSet<QString> names;
        for (const zemko::db::ColumnInfo& info : DataDB.columns(table))
            names << info.name;
        return names;
    }
};

TEST_F(SettingsTables, SettingsColumnsAreTheDeliveredOnesBesideTheStampsAndTheCounter) {
    const QSet<QString> described = checkAgainstTable(u"自社情報"_s, SettingsColumns());
    // These are the 自社情報 columns that no settings description covers. The disjointness check below
    // stops a column from being both described and listed here.
    const QSet<QString> others = {u"最大発注書番号"_s, u"Version"_s,          u"LastUpdate"_s,
                                  u"YubinLocalEria"_s, u"YubinLocalEriaSw"_s, u"郵便番号辞書パス"_s,
                                  u"YubinDataPath"_s};
    EXPECT_EQ(described + others, deliveredColumns(u"自社情報"_s));
    EXPECT_FALSE(described.intersects(others));
}

TEST_F(SettingsTables, PrintInfoDescribesEveryDeliveredColumn) {
    const QSet<QString> described = checkAgainstTable(u"印刷情報"_s, PrintInfoColumns());
    EXPECT_EQ(described, deliveredColumns(u"印刷情報"_s));
}

TEST_F(SettingsTables, ANameNotDescribedIsRefused) {
    EXPECT_EQ(QStringView(settingsColumn(u"年号").name), u"年号");
    EXPECT_EQ(QStringView(printInfoColumn(u"白紙罫線色").name), u"白紙罫線色");
    // A name that exists in the delivered table but is not described, such as 最大発注書番号, is refused
    // with std::out_of_range.
    EXPECT_THROW(settingsColumn(u"最大発注書番号"), std::out_of_range);
    EXPECT_THROW(printInfoColumn(u"予備"), std::out_of_range);
}

} // namespace
