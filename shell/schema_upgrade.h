#pragma once

#include "platform/db/database.h"
#include "shell/skipped_steps.h"

namespace zemko::shell {

// Brings the tables of the main database `data` up to the field list that the work database's
// (`work`) テーブル更新情報 describes: adds every listed field a table lacks, never creates a table
// and never changes or removes a field, then stamps Version "2.30" and LastUpdate "2006/07/21" into
// the first 自社情報 row (adding the row when the table is empty). Does nothing when that row
// already holds Version "2.30". Every step passes over its own failure and the next one runs;
// nothing is shown and nothing is thrown: the database's text of every step passed over comes
// back for the caller to show.
SkippedSteps CreateNewTable(zemko::db::Database& data, zemko::db::Database& work);

// Adds to the main database the indexes that the delivered schema has and a database made by an
// older version lacks: an index only, never a table or a field. Runs at every start, after
// CreateNewTable; an index that exists under its name is left as it is. An index that cannot be
// made is passed over (the searches it serves still work, only slower) and its database text
// comes back with the others.
SkippedSteps CreateMissingIndexes(zemko::db::Database& data);

} // namespace zemko::shell
