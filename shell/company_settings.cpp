#include "shell/company_settings.h"

#include "shell/settings_tables.h"
#include "shell/shared_module.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

SkippedSteps Read自社情報(zemko::db::Database& data) {
    SkippedSteps skipped;
    try {
        zemko::db::Query q = data.query(u"SELECT * FROM 自社情報"_s);
        if (!q.next())
            return skipped;
        for (const SettingsColumn& column : SettingsColumns()) {
            try {
                zemko::Value v = q.value(QStringView(column.name));
                // A font size of 0 means "not set".
                if (v.isNothing() || (column.kind == ColumnKind::Size && v.toDouble() == 0.0))
                    v = column.loads;
                CompanySettings.*column.member = v;
            } catch (const zemko::db::Error& e) {
                // A column this database lacks keeps its member as it was.
                skipped.errors << u"自社情報: " + e.message();
            }
        }
    } catch (const zemko::db::Error& e) {
        // The table cannot be read: every member keeps its value.
        skipped.errors << e.message();
    }
    return skipped;
}

} // namespace zemko::shell
