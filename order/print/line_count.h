#pragma once

#include "platform/db/database.h"
#include "platform/error/outcome.h"

#include <QString>
#include <cstdint>

namespace zemko::order {

// The number of lines the printed order must reach: the 行番号 of the last row of w明細 that holds
// anything (a name, quantity, unit, price, amount or remark), 0 when every row is blank. A table
// that cannot be read fails with the database's text and counts 0.
zemko::Outcome<std::int16_t> GetLineNum請求明細(zemko::db::Database& work);
// The same on the work database of the shell.
zemko::Outcome<std::int16_t> GetLineNum請求明細();

// The notice of a line count that could not read the lines.
inline constexpr char16_t LinesReadFailedText[] = u"明細を読み込めませんでした。";

} // namespace zemko::order
