#pragma once

#include "platform/db/database.h"

#include <QString>
#include <cstdint>

namespace zemko::order {

// The number of rows of w明細, in 行番号 order, before the first row that has no item name and
// no amount (Null or 0). A table that cannot be read counts the rows read until then, and error
// holds the database's text.
struct [[nodiscard]] LineCount {
    std::int16_t count = 0;
    QString error;
};
LineCount GetLineNum請求明細(zemko::db::Database& work);
// The same on the work database of the shell.
LineCount GetLineNum請求明細();

// The notice of a line count that could not read the lines.
inline constexpr char16_t LinesReadFailedText[] = u"明細を読み込めませんでした。";

} // namespace zemko::order
