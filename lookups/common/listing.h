#pragma once

#include "platform/db/value.h"

#include <QList>
#include <QString>

namespace zemko::lookups {

using GridRows = QList<QList<Value>>;

// The rows a search hands to its dialog's grid: the records found and, always last, one blank
// row. A search that failed hands over the blank row alone and says why, so the dialog never
// shows a stale or a cut list as if it were the answer.
struct [[nodiscard]] Listing {
    enum class Outcome {
        Listed,  // every record found is in rows
        TooMany, // more records than the search may list: nothing is listed
        Refused, // the database refused the query; error holds its text
    };

    GridRows rows;
    Outcome outcome = Outcome::Listed;
    QString error;
    // Listed, but the search found more records than it may list: rows hold the first ones.
    bool cut = false;

    bool listed() const { return outcome == Outcome::Listed; }
    // The records, without the blank row.
    int count() const { return rows.isEmpty() ? 0 : int(rows.size()) - 1; }

    // The blank row alone, for a search that failed.
    static Listing failed(Outcome why, int columns, const QString& error = {});
};

// One row of `columns` empty cells.
QList<Value> blankRow(int columns);

// The failure notice of a search the database refused; shown by the dialogs.
inline constexpr char16_t SearchFailedText[] = u"検索できませんでした。";
// The notice of a search that found more records than it may list.
inline constexpr char16_t TooManyText[] = u"該当するデータが多すぎます。条件を絞ってください。";

} // namespace zemko::lookups
