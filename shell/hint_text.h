#pragma once

// The hint texts of the work database's table YoltHint, one row per pair of screen and hint
// button; the hint screen reads, stores and deletes them through these.

#include "platform/db/database.h"

#include <QString>
#include <optional>

namespace zemko::shell {

// The key of a hint text: the screen's name and its hint button's name.
struct HintPair {
    QString formName;
    QString ctlName;
};

// The stored text of the pair; nothing when the pair has no row or its text is Null. A database
// failure is thrown (zemko::db::Error).
std::optional<QString> ReadHintText(zemko::db::Database& work, const HintPair& pair);

// Replaces the pair's rows by one row holding the text and the screen's caption, in one
// transaction: a failure keeps the old row and is thrown.
void StoreHintText(zemko::db::Database& work, const HintPair& pair, const QString& formTitle,
                   const QString& contents);

// Deletes the pair's rows, in one transaction; a failure keeps them and is thrown.
void DeleteHintText(zemko::db::Database& work, const HintPair& pair);

} // namespace zemko::shell
