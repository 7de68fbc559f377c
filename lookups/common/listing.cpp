#include "lookups/common/listing.h"

namespace zemko::lookups {

QList<Value> blankRow(int columns) {
    return QList<Value>(columns);
}

Listing Listing::failed(Outcome why, int columns, const QString& error) {
    Listing listing;
    listing.rows = {blankRow(columns)};
    listing.outcome = why;
    listing.error = error;
    return listing;
}

} // namespace zemko::lookups
