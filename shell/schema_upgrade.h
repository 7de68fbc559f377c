#pragma once

#include "platform/db/database.h"

#include <QString>
#include <optional>

namespace zemko::shell {

// Brings the tables of the main database (DataDB) up to the field list that the work database's
// テーブル更新情報 describes: adds every listed field a table lacks, never creates a table and
// never changes or removes a field, then stamps Version "2.30" and LastUpdate "2006/07/21" into
// the first 自社情報 row (adding the row when the table is empty). Does nothing when that row
// already holds Version "2.30". Every step passes over its own failure; nothing is shown and
// nothing is thrown.
void CreateNewTable();

// Adds to the main database the indexes that the delivered schema has and a database made by an
// older version lacks: an index only, never a table or a field. Runs at every start, after
// CreateNewTable; an index that exists under its name is left as it is. Returns the database's
// text when an index could not be made (the searches it serves then still work, only slower).
[[nodiscard]] std::optional<QString> CreateMissingIndexes(zemko::db::Database& data);

} // namespace zemko::shell
