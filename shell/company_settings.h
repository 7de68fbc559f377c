#pragma once

#include "platform/db/database.h"
#include "platform/db/value.h"
#include "shell/skipped_steps.h"

namespace zemko::shell {

// The in-memory copy of the settings row of 自社情報, one member per settings column under the
// column's name. A member is Empty (unset) until a load gives it a value, so a reader can tell
// "never loaded" from a stored empty text; after a load that found a row it holds the stored
// value, typed as the database hands it out, or the column's default.
struct CompanySettingsRec {
    zemko::Value 自社名;
    zemko::Value 自社情報;
    zemko::Value 年号;
    zemko::Value 税端数;
    zemko::Value 税区分;
    zemko::Value 商品表示順;
    zemko::Value 仕入先情報表示順;
    zemko::Value 印刷用紙;
    zemko::Value 小数;
    zemko::Value 行端数;
    zemko::Value 仕入先リンクアプリ;
    zemko::Value 仕入先リンクパス;
    zemko::Value 商品リンクアプリ;
    zemko::Value 商品リンクパス;
    zemko::Value 自社名画面サイズ;
    zemko::Value 自社名画面フォント;
    zemko::Value 自社名画面文字色;
    zemko::Value 自社情報画面サイズ;
    zemko::Value 自社情報画面フォント;
    zemko::Value 自社情報画面文字色;

    bool operator==(const CompanySettingsRec&) const = default;
};

// Loads the first row of 自社情報 of the main database `data` into CompanySettings. With no row
// every member keeps its value; a column that cannot be read keeps its member. Shows nothing and
// never throws: the database's text of each read passed over comes back for the caller to show.
SkippedSteps Read自社情報(zemko::db::Database& data);

} // namespace zemko::shell
