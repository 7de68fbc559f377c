#pragma once

#include "platform/db/value.h"
#include "platform/error/outcome.h"

#include <QList>
#include <QString>

namespace zemko::lookups {

using GridRows = QList<QList<Value>>;

// The rows a search hands to its dialog's grid: the records found and, always last, one blank
// row. A search that listed nothing (too many records, or a query the database refused: the
// search's outcome then fails with its text) hands over the blank row alone and says why, so the
// dialog never shows a stale or a cut list as if it were the answer.
struct Listing {
    GridRows rows;
    // More records than the search may list: nothing is listed.
    bool tooMany = false;
    // Listed, but the search found more records than it may list: rows hold the first ones.
    bool cut = false;

    // Every record found (or the first ones, when cut) is in rows.
    bool listed() const { return !tooMany; }
    // The records, without the blank row.
    int count() const { return rows.isEmpty() ? 0 : int(rows.size()) - 1; }

    // The blank row alone, for a search that listed nothing.
    static Listing blank(int columns, bool tooMany = false);
};

// One row of `columns` empty cells.
QList<Value> blankRow(int columns);

// The failure notice of a search the database refused; shown by the dialogs.
inline constexpr char16_t SearchFailedText[] = u"検索できませんでした。";
// The notice of a search that found more records than it may list.
inline constexpr char16_t TooManyText[] = u"該当するデータが多すぎます。条件を絞ってください。";

} // namespace zemko::lookups
