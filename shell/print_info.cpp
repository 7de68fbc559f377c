#include "shell/print_info.h"

#include "shell/shared_module.h"

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

namespace {

struct PrintInfoColumn {
    const char16_t* name;
    zemko::Value PrnInfoRec::*member;
    zemko::Value defaultValue;
};

// In the order the loader copies them; 予備 is not a column.
const std::vector<PrintInfoColumn>& printInfoColumns() {
    using R = PrnInfoRec;
    static const std::vector<PrintInfoColumn> columns = {
        {u"型番", &R::型番, u""},
        {u"タイトル1", &R::タイトル1, u""},
        {u"タイトル2", &R::タイトル2, u""},
        {u"タイトル3", &R::タイトル3, u""},
        {u"仕入先名フォント", &R::仕入先名フォント, u""},
        {u"仕入先名サイズ", &R::仕入先名サイズ, 12},
        {u"仕入先名太字", &R::仕入先名太字, false},
        {u"仕入先情報フォント", &R::仕入先情報フォント, u""},
        {u"仕入先情報サイズ", &R::仕入先情報サイズ, 11},
        {u"自社名フォント", &R::自社名フォント, u""},
        {u"自社名サイズ", &R::自社名サイズ, 12},
        {u"自社名太字", &R::自社名太字, false},
        {u"自社情報フォント", &R::自社情報フォント, u""},
        {u"自社情報サイズ", &R::自社情報サイズ, 11},
        {u"LM", &R::LM, 0},
        {u"TM", &R::TM, 0},
        {u"TM1", &R::TM1, 0},
        {u"TM2", &R::TM2, 0},
        {u"TM3", &R::TM3, 0},
        {u"T1", &R::T1, 0},
        {u"T2", &R::T2, 0},
        {u"T3", &R::T3, 0},
        {u"白紙罫線色", &R::白紙罫線色, 0},
        {u"自社情報印刷", &R::自社情報印刷, true},
    };
    return columns;
}

} // namespace

PrintInfoLoad Read印刷情報(zemko::db::Database& data, const QString& 型番) {
    PrintInfoLoad load;
    try {
        zemko::db::Query q = data.query(u"SELECT * FROM 印刷情報 WHERE 型番 = ?"_s, {型番});
        if (!q.next())
            return load;
        PrnInfoRec& rec = PrnInfo[0];
        for (const PrintInfoColumn& column : printInfoColumns()) {
            try {
                const zemko::Value v = q.value(QStringView(column.name));
                rec.*column.member = v.isNothing() ? column.defaultValue : v;
            } catch (const zemko::db::Error& e) {
                // A column that cannot be read leaves its member as it was.
                if (!load.error.isEmpty())
                    load.error += u'\n';
                load.error += u"印刷情報: " + e.message();
            }
        }
        load.index = 0;
        return load;
    } catch (const zemko::db::Error& e) {
        // The table cannot be read: the reports keep their own design.
        load.error = e.message();
        return load;
    }
}

} // namespace zemko::shell
