#include "shell/print_info.h"

#include "shell/settings_tables.h"
#include "shell/shared_module.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

zemko::Outcome<int> Read印刷情報(zemko::db::Database& data, const QString& 型番) {
    const auto failed = [](const QString& error, int index) {
        return zemko::Outcome<int>::failed({QString::fromUtf16(PrintInfoReadFailedText), error},
                                           index);
    };
    try {
        zemko::db::Query q = data.query(u"SELECT * FROM 印刷情報 WHERE 型番 = ?"_s, {型番});
        if (!q.next())
            return -1;
        QString error;
        PrnInfoRec& rec = PrnInfo[0];
        // 予備 is no column: it keeps what it holds. A stored size of 0 stays 0.
        for (const PrintInfoColumn& column : PrintInfoColumns()) {
            try {
                const zemko::Value v = q.value(QStringView(column.name));
                rec.*column.member = v.isNothing() ? column.loads : v;
            } catch (const zemko::db::Error& e) {
                // A column that cannot be read leaves its member as it was.
                if (!error.isEmpty())
                    error += u'\n';
                error += u"印刷情報: " + e.message();
            }
        }
        return error.isEmpty() ? zemko::Outcome<int>(0) : failed(error, 0);
    } catch (const zemko::db::Error& e) {
        // The table cannot be read: the reports keep their own design.
        return failed(e.message(), -1);
    }
}

} // namespace zemko::shell
