#include "shell/print_info.h"

#include "shell/settings_tables.h"
#include "shell/shared_module.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

PrintInfoLoad Read印刷情報(zemko::db::Database& data, const QString& 型番) {
    PrintInfoLoad load;
    try {
        zemko::db::Query q = data.query(u"SELECT * FROM 印刷情報 WHERE 型番 = ?"_s, {型番});
        if (!q.next())
            return load;
        PrnInfoRec& rec = PrnInfo[0];
        // 予備 is no column: it keeps what it holds. A stored size of 0 stays 0.
        for (const PrintInfoColumn& column : PrintInfoColumns()) {
            try {
                const zemko::Value v = q.value(QStringView(column.name));
                rec.*column.member = v.isNothing() ? column.loads : v;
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
