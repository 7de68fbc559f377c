#pragma once

#include "platform/db/database.h"
#include "platform/error/outcome.h"

#include <QString>
#include <cstdint>

namespace zemko::order {

// The number of rows of w明細, in 行番号 order, before the first row that has no item name and
// no amount (Null or 0). A table that cannot be read fails with the database's text, and counts
// the rows read until then.
zemko::Outcome<std::int16_t> GetLineNum請求明細(zemko::db::Database& work);
// The same on the work database of the shell.
zemko::Outcome<std::int16_t> GetLineNum請求明細();

// The notice of a line count that could not read the lines.
inline constexpr char16_t LinesReadFailedText[] = u"明細を読み込めませんでした。";

} // namespace zemko::order
