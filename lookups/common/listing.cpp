/*
 * Builds an empty row and a Listing that holds only that row.
 */
#include "lookups/common/listing.h"

namespace zemko::lookups {

QList<Value> blankRow(int columns) {
    return QList<Value>(columns);
}

Listing Listing::blank(int columns, bool tooMany) {
    Listing listing;
    listing.rows = {blankRow(columns)};
    listing.tooMany = tooMany;
    return listing;
}

} // namespace zemko::lookups
