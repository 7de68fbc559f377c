/*
 * Picks the reader by format: a detected Jet version opens through the Access reader, anything
 * else read-only.
 */
#include "lookups/common/lookup_database.h"

#include "platform/db/access_reader.h"

namespace zemko::lookups {

db::Database openForReading(const QString& path) {
    if (db::jetVersion(path) != db::JetVersion::None)
        return db::openAccess(path);
    return db::Database::openReadOnly(path);
}

} // namespace zemko::lookups
