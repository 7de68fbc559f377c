#pragma once

#include "platform/error/outcome.h"

#include "platform/db/database.h"
#include "platform/db/value.h"

#include <QString>

namespace zemko::shell {

// One row of 印刷情報 (the print-layout settings of one layout code) in memory. Every member is
// Empty until a load fills it.
struct PrnInfoRec {
    zemko::Value 型番;
    zemko::Value タイトル1;
    zemko::Value タイトル2;
    zemko::Value タイトル3;
    zemko::Value LM;
    zemko::Value TM;
    zemko::Value T1;
    zemko::Value T2;
    zemko::Value T3;
    zemko::Value TM1;
    zemko::Value TM2;
    zemko::Value TM3;
    zemko::Value 仕入先名フォント;
    zemko::Value 仕入先名サイズ;
    zemko::Value 仕入先名太字;
    zemko::Value 仕入先情報フォント;
    zemko::Value 仕入先情報サイズ;
    zemko::Value 自社名フォント;
    zemko::Value 自社名サイズ;
    zemko::Value 自社名太字;
    zemko::Value 自社情報フォント;
    zemko::Value 自社情報サイズ;
    zemko::Value 白紙罫線色;
    zemko::Value 予備; // kept for the record's shape; nothing writes or reads it
    zemko::Value 自社情報印刷;

    bool operator==(const PrnInfoRec&) const = default;
};

inline constexpr char16_t PrintInfoReadFailedText[] = u"印刷設定を読み込めませんでした。";

// Loads the 印刷情報 row of a layout code ("HA4", "HA4B", "HA4C", "HB5") of the main database
// `data` into PrnInfo[0], an
// empty column taking its default. Index 0 when the row was loaded, -1 when the table holds no
// row for the code (or cannot be read); PrnInfo[0] then keeps what it held, as does a member
// whose column cannot be read. Does not touch PrnInfoIndex; shows nothing, never throws. Fails
// (with PrintInfoReadFailedText and the database's texts, one a line) when the table or single
// columns could not be read; the index is then handed back as well.
zemko::Outcome<int> Read印刷情報(zemko::db::Database& data, const QString& 型番);

} // namespace zemko::shell
